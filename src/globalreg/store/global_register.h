// The global register of one position type: the program's own endgame table,
// one stored value per index of the type's index space. A value v > 0 means
// that White, to move, mates in 2v-1 plies; 0 no mate; in one-byte data 255
// means not generated. The data live in one of several forms: read from the
// open data file (disk based), a plain array in memory, 2-bit generation
// states with the values in a separate value file, run-coded blocks, or a
// random-access packed buffer. One object exists per type in the process;
// every solving thread reads it without a lock of its own.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "globalreg/files/packed_buffer.h"
#include "globalreg/types/combination_index.h"
#include "platform/threads.h"

using RandomAccessLZWBuffer::CRandomAccessPackedBufferBase;

// The mate look-up's answer when the data do not tell.
constexpr uint16_t kRegisterUnknown = 0xFFFF;
// An index that no position of the type has (a board that does not hold the
// type's men, a run of like men out of order).
constexpr uint64_t kNoPositionIndex = ~uint64_t(0);

// Flag byte of the data files (entry 0): pawns over 48 squares, runs of like
// men as combinations, two-byte entries.
enum : uint8_t {
    REGISTER_FLAG_PAWNS48 = 1,
    REGISTER_FLAG_COMBINATIONS = 2,
    REGISTER_FLAG_TWO_BYTE = 4,
};

// Storage kinds of the in-memory data.
enum : uint8_t {
    REGISTER_PLAIN_ARRAY = 0,
    REGISTER_RUN_CODED = 1,
    REGISTER_PACKED = 2,
};

// Entries per block of the run-coded form.
constexpr uint64_t kRunCodedBlockEntries = 2048;

class TGlobalRegister {
  public:
    // The type of a plain key (its text from the key's digits).
    explicit TGlobalRegister(uint64_t key);
    // A custom (blockade) type: the type text is the board's with these fixed
    // squares; `plainPawns` (the short analysis of unblocked black pawns
    // refused) names its free black pawns without their start squares.
    TGlobalRegister(uint64_t key, const TChessboard& board, const std::set<uint8_t>& fixedSquares,
                    bool plainPawns = false);
    ~TGlobalRegister();
    TGlobalRegister(const TGlobalRegister&) = delete;
    TGlobalRegister& operator=(const TGlobalRegister&) = delete;

    // ---- mate look-up
    // Plies to mate, 0 no mate, kRegisterUnknown when the data do not tell;
    // in 2-bit mode the raw generation state 0..3.
    uint16_t IsMateByIndex(const TChessboard& board);
    // The stored value of an index as IsMateByIndex decodes it.
    uint16_t ReadValueOfIndex(uint64_t index);
    // Stores a value (2-bit mode: ORs the state bits); throws NotationError
    // when a packed buffer refuses the update.
    void SetMateByIndex(uint64_t index, uint16_t value);
    // Queues a value for the value file of 2-bit mode; false when writing
    // the queue failed.
    bool SetBitData(uint64_t index, uint16_t value);
    // Writes the pending (false) or the flush lists (true) into the value file.
    bool WritePendingValues(bool flushLists);
    // Opens the value file for update, creating it with `size` zero bytes.
    std::FILE* OpenValueFile(const std::string& path, uint64_t size);

    // ---- type
    // One byte per letter before the first '+': 1 for P or p; their number.
    uint8_t CountPawnsInType(uint8_t* flags) const;
    uint8_t GetNumberOfMen() const;
    uint64_t CountPositionsOfType() const;
    bool IsCustomType() const { return !m_setFixedSquares.empty(); }
    // Some letter of the type text occurs more than once.
    bool HasRepeatedLetter() const;
    // Reads the fixed men of a custom type text into the board and the list;
    // false without a '+' or with a square named twice.
    bool ParseFixedPiecesOfType(TChessboard& board, SquareList23& squares) const;

    // ---- index schemes
    // Builds the mappings of the type's runs of like men; true when one was built.
    bool InitCombinationMappings();
    // Strides per letter, then the black king's, then the white king's.
    void ComputeStrides();
    // The index of the board (pawn scheme with pawns, else pawnless);
    // kNoPositionIndex when the board cannot be a position of the type.
    uint64_t GetIndexOfPosition(const TChessboard& board) const;
    uint64_t GetIndexOfPositionWithPawns(const TChessboard& board) const;
    uint64_t GetIndexOfPositionWithoutPawns(const TChessboard& board) const;
    uint64_t GetIndexOfCustomPosition(const TChessboard& board) const;
    // The white king's digit, the last of a plain type's index (stride
    // m_anStride[letters + 1]): with pawns 4 x rank + file on files a-d,
    // without pawns the square's place in the triangle a1-d1-d4 (a1 0, b1 1,
    // c1 2, d1 3, b2 4, c2 5, d2 6, c3 7, d3 8, d4 9); 255 outside that area,
    // where the index first maps the board into it by a symmetry.
    uint8_t WhiteKingDigit(int square) const;
    // The square of the man that the letter at `position` stands for; 255 when missing.
    uint8_t GetSquareOfTypeLetter(const TChessboard& board, size_t position) const;
    // The position of an index on a work board; false when the index is no
    // position. `recordSlots` records the white piece-square slots.
    bool SetPositionFromIndexWithPawns(uint64_t index, TChessboard& board, bool recordSlots = true) const;
    bool SetPositionFromIndexWithoutPawns(uint64_t index, TChessboard& board, bool recordSlots = true) const;
    // The custom-type forms: the fixed men from the type text, then the free
    // men from the index (no collision test among them).
    bool SetCustomPositionFromIndex(uint64_t index, TChessboard& board) const;
    // The form the longest-mate browsing uses: custom or plain by the type.
    bool SetPositionFromIndexAnyType(uint64_t index, TChessboard& board) const;

    // ---- storage
    uint8_t GetStatusByte() const { return m_bLoaded; }
    bool IsDiskBased() const {
        return m_pDiskFile != nullptr || (m_pPackedBuffer && m_pPackedBuffer->IsDiskBased());
    }
    CRandomAccessPackedBufferBase* GetPackedBuffer() const { return m_pPackedBuffer.get(); }
    bool IsPacked() const { return m_nBufferKind != REGISTER_PLAIN_ARRAY; }
    // The data are a complete plain table in memory: no data file open, no
    // packing, not the 2-bit states of a generation.
    bool IsPlainArrayInMemory() const {
        return GetStatusByte() && !m_pDiskFile && m_nBufferKind == REGISTER_PLAIN_ARRAY && !m_bBitMode && m_pData;
    }
    // Bytes of memory that the data take (0 for a register read from disk).
    uint64_t GetRegisterDataSize() const;
    // Takes run-coded data (total size, block count, offsets, stream) as
    // buffer kind 1 after checking that every block decodes to its length.
    bool AttachRunCodedData(std::vector<uint8_t> data);
    // Takes a plain table of `bytes` bytes as the in-memory array (the flag
    // byte in entry 0 as the data file has it).
    void AttachPlainData(std::unique_ptr<uint8_t[]> data, uint64_t bytes);
    // Releases the data, the packed buffer and the files.
    void Unload();

    // ---- files
    // kind 0 plain, 1 ".lz4", 2 ".packed.lzw", 3 ".packed.lz4"; "" when
    // `underPrecalcPath` is asked and no PrecalcPath is set.
    std::string GetRegisterFileName(int kind, bool details, bool underPrecalcPath) const;
    std::string GetMaxMateIndexesCacheFileName() const;

    // ---- loading
    bool LoadRegister(bool generating, bool force);
    // The rules of a data file's flag byte (-1: none): combination numbering
    // for plain types of six men or more (building the mappings), and the
    // entry size (two bytes only for plain types of four letters or more).
    // False when the mappings cannot be built.
    bool ApplyDataFileFlag(int flag);
    bool DecompressRegisterFile(const std::string& path);
    bool LoadPackedRegister(const std::string& path, bool diskBased, bool force);
    void RecompressRegister(const std::string& path, int level);
    bool PackSimpleRandomAccess(const std::string& path);

    // ---- longest mates
    uint16_t GetMaxMateIndexes(std::set<uint64_t>& indexes, uint32_t maxCount, bool useCache);
    uint16_t ReadMaxMateCache(std::set<uint64_t>& indexes) const;
    bool WriteMaxMateCache(uint16_t value, const std::set<uint64_t>& indexes) const;
    // The longest stored mate of the types a promotion of the first white
    // pawn or of the first black pawn leads to.
    uint16_t GetLongestPromotionMate(const TChessboard& board);
    uint16_t GetMaxMateOfSuccessorTypes(const TChessboard& board);
    uint16_t GetMaxMateOverRemovals(const TChessboard& board, const SquareList23& fixedSquares);

    // ---- members
    std::string m_wsFileName; // explicit file name below the start-up folder; empty: named by the type
    std::string m_sPosType;
    uint64_t m_nKey = 0;
    uint8_t m_bNoShortPawnAnalysis = 0;
    uint8_t m_abPawn[8] = {};
    std::array<uint64_t, 9> m_anStride{};
    uint8_t m_bLoaded = 0;
    uint8_t m_bHasPawns = 0;
    uint8_t m_bPawns48 = 1;
    uint8_t m_bHasPlaceholder = 0;
    uint8_t m_bCombinations = 0;
    std::vector<std::unique_ptr<CMappingCombinationIndexIntoSetBase>> m_apMapping;
    std::vector<uint8_t> m_anGroupSize;
    std::vector<uint64_t> m_anGroupCount;
    std::FILE* m_pDiskFile = nullptr;
    uint8_t m_bBitMode = 0;
    std::FILE* m_pValueFile = nullptr;
    platform::CriticalSection m_csPending{2000};
    std::vector<uint64_t> m_anPendingIndex;
    std::vector<uint16_t> m_anPendingValue;
    std::vector<uint64_t> m_anFlushIndex;
    std::vector<uint16_t> m_anFlushValue;
    platform::CriticalSection m_csFlush;
    uint64_t m_nValueFilePos = 0;
    uint8_t m_nEntrySize = 1;
    uint8_t m_nBufferKind = REGISTER_PLAIN_ARRAY;
    uint32_t m_nSimpleSize = 0;
    std::unique_ptr<CRandomAccessPackedBufferBase> m_pPackedBuffer;
    std::unique_ptr<uint8_t[]> m_pData;
    std::set<uint8_t> m_setFixedSquares;
    std::array<uint8_t, 64> m_pSquareRemap{};

    // Where the data end, for the range checks of every read: bytes of
    // m_pData, bytes of the open data file, entries of the packed buffer.
    uint64_t m_nDataBytes = 0;
    uint64_t m_nDiskFileBytes = 0;
    uint64_t m_nPackedEntries = 0;

  private:
    void CommonSetUp();
    // The stored value of an index in the current storage mode; false when
    // the data cannot tell (past their end, a failed read, a damaged block).
    bool ReadStoredValue(uint64_t index, uint16_t& value);
    bool ReadRunCodedValue(uint64_t index, uint16_t& value) const;
    bool LoadPlainFile(const std::string& path, bool generating, bool& tight);
    bool ServeFromDisk(const std::string& path);
    bool ScanMaxMateFromDisk(std::set<uint64_t>& candidates, uint64_t limit, uint16_t& largest);
};

// The stored value v as plies: 0 no mate, 2v-1, kRegisterUnknown for a
// one-byte 255.
uint16_t StoredValueToPlies(uint16_t v, uint8_t entrySize);

// The one lock under which every register reads its data file.
platform::CriticalSection& RegisterDiskReadLock();
