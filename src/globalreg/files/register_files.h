// Names and folders of the global-register data files. A type's files live
// under the start-up folder in "Precalc" (in a sub-folder such as
// "5pieces-pawns" when that exists), custom types in "CustomPrecalc", or
// under the PrecalcPath option; the max-mate caches in "MaxMateIndexesCache".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Suffixes behind ".precalc" by file kind: 0 plain, 1 ".lz4" (compressed
// whole), 2 ".packed.lzw", 3 ".packed.lz4".
enum : int {
    REGISTER_FILE_PLAIN = 0,
    REGISTER_FILE_LZ4 = 1,
    REGISTER_FILE_PACKED_LZW = 2,
    REGISTER_FILE_PACKED_LZ4 = 3,
};
const char* RegisterFileSuffix(int kind);

// The folder the program started in (captured on first use); the data
// folders are found below it.
std::string RegisterStartupFolder();
// Points the data folders at another folder and forgets the folder tests.
void SetRegisterStartupFolder(const std::string& folder);
// Whether the folder exists, tested once per folder for the life of the
// process (a folder made later is not seen).
bool RegisterFolderExists(const std::string& folder);
void ClearRegisterFolderCache();

// The type text with "_" behind each lower-case letter outside parentheses
// (and behind the letter right after a '+'): "Qrp" -> "Qr_p_".
std::string GetRegisterFileBaseName(const std::string& typeText);
// The packed name of a data file: a path holding ".LZ4" loses its last
// extension; ".packed.lzw" or ".packed.lz4" is appended. False without a '.'.
bool ChangePackedSuffix(const std::string& path, bool lzw, std::string& out);

// Reads a file written by WriteCompressedFile (one compressed block, or a
// container) back into bytes; false when it is missing or damaged.
bool ReadCompressedFile(const std::string& path, std::vector<uint8_t>& out);
// Compresses the bytes into one "LZ4e" block and writes it; a short write
// leaves no file behind.
bool WriteCompressedFile(const uint8_t* data, uint64_t size, const std::string& path);
