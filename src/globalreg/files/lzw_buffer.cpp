#include "globalreg/files/lzw_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/system.h"

namespace RandomAccessLZWBuffer {

namespace {

// Disk reads of every packed table in the process go one at a time.
std::mutex g_csPackedFileRead;

[[noreturn]] void ThrowDamaged() {
    throw NotationError(PickText("Uszkodzony blok spakowanej tablicy.", "Damaged block in a packed table.",
                                 "Пошкоджений блок стиснутої таблиці."));
}

uint64_t ReadU64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

} // namespace

template <class E, uint32_t B, uint32_t S, bool T>
CRandomAccessLZWBuffer<E, B, S, T>::CRandomAccessLZWBuffer(bool plainSeed) : m_bPlainSeed(plainSeed) {
    BuildSeed();
}

template <class E, uint32_t B, uint32_t S, bool T> CRandomAccessLZWBuffer<E, B, S, T>::~CRandomAccessLZWBuffer() {
    if (m_pFile) std::fclose(m_pFile);
}

template <class E, uint32_t B, uint32_t S, bool T> void CRandomAccessLZWBuffer<E, B, S, T>::BuildSeed() {
    m_pSeed = std::make_unique<CLZWDictionary<E>>(B);
    if (m_bPlainSeed)
        m_pSeed->SeedPlain();
    else
        m_pSeed->SeedExtended(E(~E(0)));
    m_pEncoder.reset();
    m_aSlots.clear();
    for (uint32_t k = 0; k < S; ++k) m_aSlots.push_back(std::make_unique<TSlot>(*m_pSeed));
}

template <class E, uint32_t B, uint32_t S, bool T> void CRandomAccessLZWBuffer<E, B, S, T>::Reset() {
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
    m_Image = std::vector<uint8_t>();
    m_nEntries = m_nPackedSize = 0;
    m_nBlocks = 0;
}

template <class E, uint32_t B, uint32_t S, bool T>
TPackedTableHeader CRandomAccessLZWBuffer<E, B, S, T>::Header() const {
    TPackedTableHeader header{};
    if (m_Image.size() >= sizeof header) std::memcpy(&header, m_Image.data(), sizeof header);
    return header;
}

template <class E, uint32_t B, uint32_t S, bool T>
void CRandomAccessLZWBuffer<E, B, S, T>::StoreHeader(const TPackedTableHeader& header) {
    std::memcpy(m_Image.data(), &header, sizeof header);
}

template <class E, uint32_t B, uint32_t S, bool T>
uint64_t CRandomAccessLZWBuffer<E, B, S, T>::BlockOffset(uint32_t block) const {
    return ReadU64(m_Image.data() + sizeof(TPackedTableHeader) + 8 * uint64_t(block));
}

template <class E, uint32_t B, uint32_t S, bool T>
uint64_t CRandomAccessLZWBuffer<E, B, S, T>::StreamEnd(uint32_t block) const {
    return block + 1 < m_nBlocks ? BlockOffset(block + 1) : m_nPackedSize;
}

template <class E, uint32_t B, uint32_t S, bool T>
uint32_t CRandomAccessLZWBuffer<E, B, S, T>::EntriesInBlock(uint32_t block) const {
    if (block + 1 == m_nBlocks && m_nEntries % B) return uint32_t(m_nEntries % B);
    return B;
}

template <class E, uint32_t B, uint32_t S, bool T>
typename CRandomAccessLZWBuffer<E, B, S, T>::TSlot& CRandomAccessLZWBuffer<E, B, S, T>::AcquireSlot(uint32_t block) {
    std::unique_lock<std::mutex> lock(m_csSlots, std::defer_lock);
    if constexpr (T) lock.lock();
    // Only acquirers take a free slot, one at a time; holders free theirs
    // with a plain store.
    for (;;) {
        for (auto& slot : m_aSlots) {
            if (slot->m_nBlock.load(std::memory_order_acquire) == FREE_SLOT) {
                slot->m_nBlock.store(block, std::memory_order_relaxed);
                return *slot;
            }
        }
        platform::YieldThread();
    }
}

template <class E, uint32_t B, uint32_t S, bool T>
void CRandomAccessLZWBuffer<E, B, S, T>::LoadBlock(uint32_t block, uint32_t stop, TSlot& slot) {
    const uint64_t offset = BlockOffset(block);
    const uint64_t length = StreamEnd(block) - offset;
    const uint8_t* stream;
    if (m_pFile) {
        std::lock_guard<std::mutex> read(g_csPackedFileRead);
        if (std::fseek(m_pFile, long(offset), SEEK_SET) != 0 ||
            std::fread(slot.m_aReadBuffer.data(), 1, length, m_pFile) != length)
            ThrowDamaged();
        stream = slot.m_aReadBuffer.data();
    } else {
        stream = m_Image.data() + offset;
    }
    if (!DecodeBlock(slot.m_Dictionary, stream, length, stop, slot.m_aEntries.data(), EntriesInBlock(block)))
        ThrowDamaged();
}

template <class E, uint32_t B, uint32_t S, bool T>
uint16_t CRandomAccessLZWBuffer<E, B, S, T>::Get(uint64_t index, bool wholeBlock) {
    if (index >= m_nEntries) throw NotationError("Index beyond the end of a packed table");
    const uint32_t block = uint32_t(index / B), at = uint32_t(index % B);
    TSlot& slot = AcquireSlot(block);
    TSlotHold hold{&slot};
    LoadBlock(block, wholeBlock ? EntriesInBlock(block) : at + 1, slot);
    return slot.m_aEntries[at];
}

template <class E, uint32_t B, uint32_t S, bool T>
bool CRandomAccessLZWBuffer<E, B, S, T>::Update(uint64_t, uint16_t) {
    throw NotationError("Call to Update for non-update'able instance of CRandomAccessLZWBuffer.");
}

template <class E, uint32_t B, uint32_t S, bool T> TUnpackedTable CRandomAccessLZWBuffer<E, B, S, T>::UnpackAll() {
    std::unique_lock<std::mutex> lock(m_csBuffer, std::defer_lock);
    if constexpr (T) lock.lock();
    TUnpackedTable table;
    const uint64_t bytes = m_nEntries * sizeof(E);
    table.m_pData.reset(new (std::nothrow) uint8_t[bytes ? bytes : 1]);
    if (!table.m_pData) return {};
    uint64_t appended = 0;
    try {
        for (uint32_t block = 0; block < m_nBlocks; ++block) {
            TSlot& slot = AcquireSlot(block);
            TSlotHold hold{&slot};
            const uint32_t n = EntriesInBlock(block);
            LoadBlock(block, n, slot);
            std::memcpy(table.m_pData.get() + appended, slot.m_aEntries.data(), n * sizeof(E));
            appended += n * sizeof(E);
        }
    } catch (const ChessException&) {
    }
    if (appended != bytes) {
        // The box waits for the window thread, which may need this buffer.
        if (lock.owns_lock()) lock.unlock();
        // The caption is English in every language; the text Polish or English.
        platform::ShowMessageBox("Error",
                                 LanguageId() == 0 ? "Błąd podczas rozpakowywania danych LZW do pamięci"
                                                   : "Error unpacking LZW data",
                                 platform::MessageKind::Error);
        return {};
    }
    table.m_nBytes = bytes;
    return table;
}

template <class E, uint32_t B, uint32_t S, bool T>
uint16_t CRandomAccessLZWBuffer<E, B, S, T>::FindMaxValueIndexes(std::set<uint64_t>& indexes, uint32_t maxCount) {
    std::unique_lock<std::mutex> lock(m_csBuffer, std::defer_lock);
    if constexpr (T) lock.lock();
    const E allOnes = E(~E(0));
    E largest = 0;
    for (uint32_t block = 0; block < m_nBlocks; ++block) {
        TSlot& slot = AcquireSlot(block);
        TSlotHold hold{&slot};
        const uint32_t n = EntriesInBlock(block);
        LoadBlock(block, n, slot);
        for (uint32_t k = block == 0 ? 1 : 0; k < n; ++k) {
            E value = slot.m_aEntries[k];
            if (value == allOnes || value < largest) continue;
            if (value > largest) {
                indexes.clear();
                largest = value;
            }
            if (indexes.size() < maxCount) indexes.insert(uint64_t(block) * B + k);
        }
    }
    return largest;
}

template <class E, uint32_t B, uint32_t S, bool T>
bool CRandomAccessLZWBuffer<E, B, S, T>::Pack(uint64_t count, const void* entries, bool shrinkToFit,
                                              uint32_t minimumBytesPerBlock, uint32_t spareBytes, uint32_t repetitions) {
    Reset();
    const uint64_t n = count * std::max<uint32_t>(repetitions, 1);
    const uint64_t blocks = BlockCount(n, B);
    if (blocks >= FREE_SLOT || (n && !entries)) return false;
    const uint64_t table = sizeof(TPackedTableHeader) + 8 * blocks;
    const uint64_t streamRoom = blocks * (std::max<uint64_t>(minimumBytesPerBlock, B) + 8) + 32;
    try {
        m_Image.assign(table + streamRoom, 0);
    } catch (const std::bad_alloc&) {
        Reset();
        return false;
    }
    if (!m_pEncoder) m_pEncoder = std::make_unique<CLZWDictionary<E>>(*m_pSeed);
    const E* source = static_cast<const E*>(entries);
    std::vector<E> repeated;
    uint64_t end = table, room = streamRoom;
    for (uint64_t block = 0; block < blocks; ++block) {
        const uint64_t first = block * B;
        const uint32_t inBlock = uint32_t(std::min<uint64_t>(B, n - first));
        const E* symbols = source + first;
        if (n != count) {
            repeated.resize(inBlock);
            for (uint32_t k = 0; k < inBlock; ++k) repeated[k] = source[(first + k) % count];
            symbols = repeated.data();
        }
        std::memcpy(m_Image.data() + sizeof(TPackedTableHeader) + 8 * block, &end, 8);
        uint32_t length = EncodeBlock(*m_pEncoder, symbols, inBlock, m_Image.data() + end, room);
        if (!length) {
            Reset();
            return false;
        }
        const uint64_t advance = std::max<uint64_t>(length, minimumBytesPerBlock);
        end += advance;
        room -= std::min(advance, room);
    }
    TPackedTableHeader header{};
    header.m_nPackedSize = std::min<uint64_t>(end + spareBytes, m_Image.size());
    header.m_nEntryCount = n;
    header.m_nEntriesPerBlock = B;
    StoreHeader(header);
    m_nEntries = n;
    m_nBlocks = uint32_t(blocks);
    m_nPackedSize = end;
    if (shrinkToFit) {
        m_Image.resize(header.m_nPackedSize);
        m_Image.shrink_to_fit();
    }
    return true;
}

template <class E, uint32_t B, uint32_t S, bool T>
bool CRandomAccessLZWBuffer<E, B, S, T>::LoadFromFile(const std::string& name, bool diskBased) {
    ClearCache();
    Reset();
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file) return false;
    auto fail = [&] {
        if (file) std::fclose(file);
        file = nullptr;
        Reset();
        return false;
    };
    TPackedTableHeader header;
    if (std::fread(&header, sizeof header, 1, file) != 1) return fail();
    const bool plain = (header.m_nPackedSize & PACKED_PLAIN_SEED_BIT) != 0;
    const uint64_t packedSize = header.m_nPackedSize & ~PACKED_PLAIN_SEED_BIT;
    if (header.m_nEntriesPerBlock != B) return fail();
    const uint64_t blocks = BlockCount(header.m_nEntryCount, B);
    const long long fileSize = platform::FileSize(name);
    // The image must fit its file, and the offset table its image.
    if (blocks >= FREE_SLOT || fileSize < 0 || packedSize > uint64_t(fileSize)) return fail();
    const uint64_t table = sizeof header + 8 * blocks;
    if (packedSize < table) return fail();
    bool disk = diskBased;
    if (!disk) {
        try {
            m_Image.resize(packedSize);
        } catch (const std::bad_alloc&) {
            disk = true;
        }
    }
    if (disk) m_Image.assign(table, 0);
    // The image holds the size without the seed mark, as a packed image does:
    // a later save of it writes the mark again from m_bPlainSeed.
    header.m_nPackedSize = packedSize;
    std::memcpy(m_Image.data(), &header, sizeof header);
    const uint64_t rest = (disk ? table : packedSize) - sizeof header;
    if (rest && std::fread(m_Image.data() + sizeof header, 1, rest, file) != rest) return fail();
    m_nEntries = header.m_nEntryCount;
    m_nPackedSize = packedSize;
    m_nBlocks = uint32_t(blocks);
    // Offsets run forward inside the image.
    uint64_t longest = 0;
    for (uint32_t block = 0; block < m_nBlocks; ++block) {
        const uint64_t offset = BlockOffset(block), end = StreamEnd(block);
        if (offset < table || end < offset || end > packedSize) return fail();
        longest = std::max(longest, end - offset);
    }
    if (plain != m_bPlainSeed) {
        m_bPlainSeed = plain;
        BuildSeed();
    }
    if (disk) {
        try {
            for (auto& slot : m_aSlots) slot->m_aReadBuffer.assign(std::max<uint64_t>(longest, B + B / 10), 0);
        } catch (const std::bad_alloc&) {
            return fail();
        }
        m_pFile = file;
    } else {
        std::fclose(file);
    }
    return true;
}

template <class E, uint32_t B, uint32_t S, bool T>
bool CRandomAccessLZWBuffer<E, B, S, T>::SaveToFile(const std::string& name, bool callBeforeSave, uint16_t flags) {
    if (callBeforeSave) BeforeSave();
    if (m_Image.size() < sizeof(TPackedTableHeader) || m_pFile) return false;
    TPackedTableHeader header = Header();
    header.m_nFlags = flags;
    header.m_nReserved = 0;
    header.m_nCodec = 0;
    StoreHeader(header);
    const uint64_t size = header.m_nPackedSize;
    if (m_bPlainSeed) header.m_nPackedSize |= PACKED_PLAIN_SEED_BIT;
    platform::AtomicFile file(name);
    if (!file.Write(&header, sizeof header) ||
        !file.Write(m_Image.data() + sizeof header, size - sizeof header))
        return false;
    return file.Commit();
}

template <class E, uint32_t B, uint32_t S, bool T>
bool CRandomAccessLZWBuffer<E, B, S, T>::CompressFile(const std::string& name, std::FILE* source, uint64_t count,
                                                      uint16_t flags) {
    return CompressFileInChunks(name, source, count, flags, COMPRESS_CHUNK_ENTRIES);
}

template <class E, uint32_t B, uint32_t S, bool T>
bool CRandomAccessLZWBuffer<E, B, S, T>::CompressFileInChunks(const std::string& name, std::FILE* source,
                                                              uint64_t count, uint16_t flags, uint64_t chunkEntries) {
    const uint32_t entrySize = (flags & PACKED_FLAG_TWO_BYTE_ENTRIES) ? 2 : 1;
    if (entrySize != sizeof(E) || chunkEntries == 0 || chunkEntries % B) return false;
    const uint64_t blocks = BlockCount(count, B);
    if (blocks >= FREE_SLOT) return false;
    std::vector<E> chunk;
    try {
        chunk.resize(std::max<uint64_t>(1, std::min(count, chunkEntries)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Written under a temporary name, so a failed run leaves no partial
    // table under the final one.
    platform::AtomicFile out(name);
    if (!out.IsOpen()) return false;
    const uint64_t table = sizeof(TPackedTableHeader) + 8 * blocks;
    const std::vector<uint8_t> zeros(64 * 1024, 0);
    for (uint64_t left = table; left;) {
        uint64_t n = std::min<uint64_t>(left, zeros.size());
        if (!out.Write(zeros.data(), n)) return false;
        left -= n;
    }
    std::vector<uint64_t> offsets(blocks);
    uint64_t written = table, firstBlock = 0;
    // A run that fails keeps no chunk's image either.
    auto fail = [this] {
        Reset();
        return false;
    };
    for (uint64_t done = 0; done < count;) {
        const uint64_t n = std::min(chunkEntries, count - done);
        if (std::fread(chunk.data(), sizeof(E), n, source) != n) return fail();
        if (!Pack(n, chunk.data(), false, 0, 0, 1)) return fail();
        const uint64_t chunkTable = sizeof(TPackedTableHeader) + 8 * uint64_t(m_nBlocks);
        if (!out.Write(m_Image.data() + chunkTable, m_nPackedSize - chunkTable) || !out.Write(zeros.data(), 8))
            return fail();
        for (uint32_t b = 0; b < m_nBlocks; ++b) offsets[firstBlock + b] = BlockOffset(b) - chunkTable + written;
        written += m_nPackedSize - chunkTable + 8;
        firstBlock += m_nBlocks;
        done += n;
    }
    Reset();
    TPackedTableHeader header{};
    header.m_nPackedSize = written | (m_bPlainSeed ? PACKED_PLAIN_SEED_BIT : 0);
    header.m_nEntryCount = count;
    header.m_nEntriesPerBlock = B;
    header.m_nFlags = flags;
    if (std::fseek(out.Get(), 0, SEEK_SET) != 0 || !out.Write(&header, sizeof header) ||
        !out.Write(offsets.data(), 8 * blocks))
        return false;
    return out.Commit();
}

template <class E, uint32_t B, uint32_t S, bool T> uint64_t CRandomAccessLZWBuffer<E, B, S, T>::GetPackedSize() const {
    if (m_Image.size() < sizeof(TPackedTableHeader)) return 8;
    return (Header().m_nPackedSize & ~PACKED_PLAIN_SEED_BIT) + 8;
}

template <class E, uint32_t B, uint32_t S, bool T> uint64_t CRandomAccessLZWBuffer<E, B, S, T>::GetMemoryUse() const {
    return m_pFile ? 8 * uint64_t(m_nBlocks) + 40 : GetPackedSize();
}

template <class E, uint32_t B, uint32_t S, bool T> void CRandomAccessLZWBuffer<E, B, S, T>::ClearCache() {
    if constexpr (T) std::lock_guard<std::mutex> lock(m_csCache);
}

template <class E, uint32_t B, uint32_t S, bool T>
void CRandomAccessLZWBuffer<E, B, S, T>::SetHeaderValue(uint32_t value) {
    if (m_Image.size() < sizeof(TPackedTableHeader)) return;
    TPackedTableHeader header = Header();
    header.m_nHeaderValue = value;
    StoreHeader(header);
}

template <class E, uint32_t B, uint32_t S, bool T> uint32_t CRandomAccessLZWBuffer<E, B, S, T>::GetHeaderValue() const {
    return Header().m_nHeaderValue;
}

template class CRandomAccessLZWBuffer<uint8_t, 8192, 8, true>;
template class CRandomAccessLZWBuffer<uint8_t, 16384, 8, true>;
template class CRandomAccessLZWBuffer<uint16_t, 8192, 8, true>;
template class CRandomAccessLZWBuffer<uint16_t, 16384, 8, true>;
template class CRandomAccessLZWBuffer<uint8_t, 16384, 1, false>;
template class CRandomAccessLZWBuffer<uint16_t, 16384, 1, false>;

} // namespace RandomAccessLZWBuffer
