// The files of a generation: after every level the table and the number of
// the level are saved so that a stopped or crashed generation resumes; at
// the end the work files take their final names and are compressed.
#pragma once
#include <cstdint>
#include <string>

class TGlobalRegister;
class TGlobalRegisterUse;
struct TChessboard;

struct TGenerationFiles {
    std::string m_sData;     // the table (".precalc")
    std::string m_sDetails;  // the values of the bit form (".details")
    std::string m_sIter;     // the last saved level, 4 bytes
    std::string m_sMarker;   // exists while a level is being saved
    std::string m_sStatus;   // the status bits of a finished bit form (".BIT_DATA")
    std::string m_sLz4;      // the compressed copy of a finished byte form
    std::string m_sPackedLzw; // the random-access packed copy
};

// Why a file operation of a generation failed, for the errno it left: the
// program's own sentence in the user's language where it has one, else the
// system's words; empty for 0.
std::string FileFailureReason(int error);

// The file names of the target's type.
TGenerationFiles MakeGenerationFiles(const TGlobalRegister& target);

// The flag byte of index 0: bit 0 pawns over 48 squares, bit 1 like men as
// combinations, bit 2 two-byte entries.
uint8_t GenerationFlagByte(const TGlobalRegister& reg);

// Saves a completed level from the working register's table: the marker
// first, then the table, the level number last; the marker goes only when
// everything is written, so a failed save leaves it and the next run stops
// before it could resume from a level whose data are missing or short.
bool SaveGenerationLevel(TGlobalRegister& working, uint16_t level, const TGenerationFiles& files,
                         uint64_t tableBytes, bool bitForm);

// Rewrites a details file with two-byte entries; the one-byte file stays
// under the backup name. False leaves the one-byte file under its own name.
bool WidenDetailsFile(const std::string& name, const std::string& backupName);

// The end of a generation: the compressed copy, the final names of the bit
// form, the packed copy from five men on. 1 done, 0 when a rename failed
// (the work files then keep their names and nothing reads as finished).
// `workingUse` holds the working register when it came from the list; it is
// given back before the register is released.
int8_t FinishGeneration(TGlobalRegister& working, TGlobalRegisterUse& workingUse, TChessboard& root,
                        bool allDecidedEnded, const TGenerationFiles& files, uint8_t pieces, bool bitForm,
                        bool fixedSquares);
