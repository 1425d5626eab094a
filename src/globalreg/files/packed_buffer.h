// Packed tables of 8-bit or 16-bit entries, held in blocks that can each be
// decoded alone, so that one entry is read without unpacking the table. The
// interface through which the global register and its generator read, build
// and save them, and the header of their files.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace RandomAccessLZWBuffer {

// The 32-byte header of a packed table file (".packed.lzw", and the LZ4e
// bucket file), followed by one 64-bit offset per block and the streams.
struct TPackedTableHeader {
    uint64_t m_nPackedSize;      // bytes of the image; bit 63: every block starts from the plain seed
    uint64_t m_nEntryCount;
    uint32_t m_nEntriesPerBlock;
    uint32_t m_nHeaderValue;     // kept for the owner (the generator's last completed level)
    uint16_t m_nFlags;           // PACKED_FLAG_* of the register
    uint16_t m_nReserved;
    uint32_t m_nCodec;           // 0 for LZW blocks, "LZ4e" in the bucket file
};
static_assert(sizeof(TPackedTableHeader) == 32);

constexpr uint64_t PACKED_PLAIN_SEED_BIT = uint64_t(1) << 63;
constexpr uint16_t PACKED_FLAG_COMBINATION = 2;
constexpr uint16_t PACKED_FLAG_TWO_BYTE_ENTRIES = 4;

// Number of blocks of `entries` entries cut into blocks of `perBlock`.
constexpr uint64_t BlockCount(uint64_t entries, uint64_t perBlock) {
    return entries / perBlock + (entries % perBlock ? 1 : 0);
}

// All entries unpacked into one heap block that the caller owns.
struct TUnpackedTable {
    std::unique_ptr<uint8_t[]> m_pData;
    uint64_t m_nBytes = 0;
};

class CRandomAccessPackedBufferBase {
  public:
    virtual ~CRandomAccessPackedBufferBase() = default;
    // Disk-based keeps only the header and offsets in memory and reads
    // blocks from the file held open.
    virtual bool LoadFromFile(const std::string& name, bool diskBased) = 0;
    virtual bool SaveToFile(const std::string& name, bool callBeforeSave, uint16_t flags) = 0;
    // The entry at index (below the entry count); wholeBlock decodes the
    // entire block, otherwise decoding stops after the entry.
    virtual uint16_t Get(uint64_t index, bool wholeBlock) = 0;
    virtual bool Update(uint64_t index, uint16_t value) = 0;
    virtual TUnpackedTable UnpackAll() = 0;
    // The largest entry (entry 0 and the all-ones value excluded); `indexes`
    // receives up to maxCount of the lowest indexes holding it.
    virtual uint16_t FindMaxValueIndexes(std::set<uint64_t>& indexes, uint32_t maxCount) = 0;
    virtual bool Pack(uint64_t count, const void* entries, bool shrinkToFit, uint32_t minimumBytesPerBlock,
                      uint32_t spareBytes, uint32_t repetitions) = 0;
    virtual uint64_t GetPackedSize() const = 0;
    virtual uint64_t GetMemoryUse() const = 0;
    virtual void BeforeSave() = 0;
    virtual void ClearCache() = 0;
    virtual void SetHeaderValue(uint32_t value) = 0;
    virtual uint32_t GetHeaderValue() const = 0;
    virtual uint32_t GetEntriesPerBlock() const = 0;
    virtual bool IsDiskBased() const = 0;
    // Packs `count` raw entries read from `source` into a packed table file
    // without holding the whole table in memory.
    virtual bool CompressFile(const std::string& name, std::FILE* source, uint64_t count, uint16_t flags) = 0;
    virtual uint32_t GetElementSize() const = 0;
};

} // namespace RandomAccessLZWBuffer
