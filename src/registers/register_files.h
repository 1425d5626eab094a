// Temporary-register files: levels of 12-byte markers and 68-byte entry
// records, written raw or compressed whole with the block compressor, and
// the log of a load.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "registers/aggregated_register.h"

constexpr uint32_t REGISTER_MARKER_SIZE = 12;
constexpr uint32_t REGISTER_RECORD_SIZE = 68;

// Writes the levels top, top - 2, ... down to 1; false with failedLevel set
// when the size limit stopped the save.
bool SaveLevels(TAggregatedTemporaryChessboardRegister& reg, std::FILE* file, uint64_t limit, uint64_t& written,
                uint16_t top, uint16_t& failedLevel);
// The same stream into a memory buffer of `size` bytes.
bool SerializeLevels(TAggregatedTemporaryChessboardRegister& reg, uint8_t* buffer, uint64_t size, uint64_t& written,
                     uint16_t top, uint16_t& failedLevel);

// Appends one entry to "TmpRegLoad.log" in the current folder.
void LogTmpRegLoad(uint16_t mate, uint16_t noMate, uint32_t lo, uint32_t hi, const uint8_t* board);

struct TTmpRegSaveResult {
    bool m_bWritten = false;     // false: it could not be opened (a failed write throws)
    bool m_bComplete = false;    // every level fitted in the limit
    uint16_t m_nFailedLevel = 0; // where the limit stopped the save
    uint64_t m_nBytes = 0;       // bytes of the file
};

// The memory a compressed save serializes into: min(5 x limit MiB, 1 GiB).
uint64_t CompressedSaveBufferBytes(uint32_t limitMiB);

// The save of a ".tmpReg" file: with compression the stream is serialized
// into min(5 x limit MiB, 1 GiB) bytes and compressed (raw when that memory
// cannot be had); otherwise written raw with the limit in bytes. The file is
// written under a temporary name and renamed only when complete, so a failed
// save never leaves a partial file under the final name. Write errors throw.
TTmpRegSaveResult SaveTemporaryRegisterFile(TAggregatedTemporaryChessboardRegister& reg, const std::string& path,
                                            uint32_t limitMiB, bool compress, uint16_t top);
// Opens a ".tmpReg" file and loads it into the register; errors throw (a
// file with a record of no position is refused whole, nothing stored).
void LoadTemporaryRegisterFile(TAggregatedTemporaryChessboardRegister& reg, const std::string& path,
                               uint32_t bucketCount, bool logging);
