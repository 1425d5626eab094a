// A packed table with LZW-coded blocks, held whole in memory or read block by
// block from its file (disk mode). Entries are read by decoding their block
// in one of a fixed number of decoding slots; the dictionaries of every slot
// exist from construction, so a read allocates nothing.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "globalreg/files/lzw_coding.h"
#include "globalreg/files/packed_buffer.h"

namespace RandomAccessLZWBuffer {

// TElement: uint8_t or uint16_t entries; B entries per block; S decoding
// slots; ThreadSafe: shared by all solving threads (locks on).
template <class TElement, uint32_t B, uint32_t S, bool ThreadSafe>
class CRandomAccessLZWBuffer : public CRandomAccessPackedBufferBase {
  public:
    // Blocks start from the plain seed, or from the extended seed with the
    // all-ones fill value.
    explicit CRandomAccessLZWBuffer(bool plainSeed = true);
    ~CRandomAccessLZWBuffer() override;
    CRandomAccessLZWBuffer(const CRandomAccessLZWBuffer&) = delete;
    CRandomAccessLZWBuffer& operator=(const CRandomAccessLZWBuffer&) = delete;

    bool LoadFromFile(const std::string& name, bool diskBased) override;
    bool SaveToFile(const std::string& name, bool callBeforeSave, uint16_t flags) override;
    uint16_t Get(uint64_t index, bool wholeBlock) override;
    bool Update(uint64_t index, uint16_t value) override;
    TUnpackedTable UnpackAll() override;
    uint16_t FindMaxValueIndexes(std::set<uint64_t>& indexes, uint32_t maxCount) override;
    bool Pack(uint64_t count, const void* entries, bool shrinkToFit, uint32_t minimumBytesPerBlock,
              uint32_t spareBytes, uint32_t repetitions) override;
    uint64_t GetPackedSize() const override;
    uint64_t GetMemoryUse() const override;
    void BeforeSave() override {}
    void ClearCache() override;
    void SetHeaderValue(uint32_t value) override;
    uint32_t GetHeaderValue() const override;
    uint32_t GetEntriesPerBlock() const override { return B; }
    bool IsDiskBased() const override { return m_pFile != nullptr; }
    bool CompressFile(const std::string& name, std::FILE* source, uint64_t count, uint16_t flags) override;
    uint32_t GetElementSize() const override { return sizeof(TElement); }

    // CompressFile with chunks of `chunkEntries` entries (a multiple of B)
    // in place of 2^29.
    bool CompressFileInChunks(const std::string& name, std::FILE* source, uint64_t count, uint16_t flags,
                              uint64_t chunkEntries);

    bool UsesPlainSeed() const { return m_bPlainSeed; }
    uint64_t GetEntryCount() const { return m_nEntries; }
    uint32_t GetBlockCount() const { return m_nBlocks; }

    static constexpr uint64_t COMPRESS_CHUNK_ENTRIES = uint64_t(1) << 29;

  private:
    static constexpr uint32_t FREE_SLOT = 0xFFFFFFFF;
    struct TSlot {
        explicit TSlot(const CLZWDictionary<TElement>& seed) : m_Dictionary(seed), m_aEntries(B) {}
        std::atomic<uint32_t> m_nBlock{FREE_SLOT};
        CLZWDictionary<TElement> m_Dictionary;
        std::vector<TElement> m_aEntries;
        std::vector<uint8_t> m_aReadBuffer;
    };
    // Frees its slot however the read ends.
    struct TSlotHold {
        TSlot* m_pSlot;
        ~TSlotHold() { m_pSlot->m_nBlock.store(FREE_SLOT, std::memory_order_release); }
    };

    void BuildSeed();
    void Reset();
    TPackedTableHeader Header() const;
    void StoreHeader(const TPackedTableHeader& header);
    uint64_t BlockOffset(uint32_t block) const;
    uint64_t StreamEnd(uint32_t block) const;
    uint32_t EntriesInBlock(uint32_t block) const;
    TSlot& AcquireSlot(uint32_t block);
    // Decodes the block up to `stop` entries into the slot; throws when the
    // block is damaged.
    void LoadBlock(uint32_t block, uint32_t stop, TSlot& slot);

    std::vector<uint8_t> m_Image; // the whole image, or header and offsets in disk mode
    std::FILE* m_pFile = nullptr;
    uint64_t m_nEntries = 0;
    uint64_t m_nPackedSize = 0;
    uint32_t m_nBlocks = 0;
    bool m_bPlainSeed;
    std::unique_ptr<CLZWDictionary<TElement>> m_pSeed;
    std::unique_ptr<CLZWDictionary<TElement>> m_pEncoder;
    std::vector<std::unique_ptr<TSlot>> m_aSlots;
    std::mutex m_csBuffer, m_csSlots, m_csCache;
};

// The loader's instances, shared by the solving threads.
using CLZWBuffer8x8192 = CRandomAccessLZWBuffer<uint8_t, 8192, 8, true>;
using CLZWBuffer8x16384 = CRandomAccessLZWBuffer<uint8_t, 16384, 8, true>;
using CLZWBuffer16x8192 = CRandomAccessLZWBuffer<uint16_t, 8192, 8, true>;
using CLZWBuffer16x16384 = CRandomAccessLZWBuffer<uint16_t, 16384, 8, true>;
// The writers' single-slot instances (recompression and the generator).
using CLZWWriter8 = CRandomAccessLZWBuffer<uint8_t, 16384, 1, false>;
using CLZWWriter16 = CRandomAccessLZWBuffer<uint16_t, 16384, 1, false>;

extern template class CRandomAccessLZWBuffer<uint8_t, 8192, 8, true>;
extern template class CRandomAccessLZWBuffer<uint8_t, 16384, 8, true>;
extern template class CRandomAccessLZWBuffer<uint16_t, 8192, 8, true>;
extern template class CRandomAccessLZWBuffer<uint16_t, 16384, 8, true>;
extern template class CRandomAccessLZWBuffer<uint8_t, 16384, 1, false>;
extern template class CRandomAccessLZWBuffer<uint16_t, 16384, 1, false>;

} // namespace RandomAccessLZWBuffer
