#include "registers/temporary_register.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "registers/board_text.h"
#include "services/options.h"

namespace {

// Long emptying sweeps let the window show progress at most this often.
constexpr uint64_t REPAINT_INTERVAL_MS = 599;
std::atomic<uint64_t> g_nLastRepaintTick{0};

// After every 1,024 buckets: true when the window should be repainted now.
bool RepaintDue(uint32_t bucket, bool noRepaint) {
    if ((bucket & 1023) != 1023 || noRepaint || !platform::HasMainWindow()) return false;
    uint64_t now = platform::TickCount64();
    if (now <= g_nLastRepaintTick.load(std::memory_order_relaxed) + REPAINT_INTERVAL_MS) return false;
    g_nLastRepaintTick.store(now, std::memory_order_relaxed);
    return true;
}

void WriteRecord(uint8_t* out, const uint8_t* board, const TMateCounts& counts) {
    std::memcpy(out, &counts.m_nMate, 2);
    std::memcpy(out + 2, &counts.m_nNoMate, 2);
    std::memcpy(out + 4, board, 64);
}

} // namespace

// ---------------------------------------------------------------- crowded buckets

TCrowdedBucket* TCrowdedBucket::Create(uint32_t room) {
    const size_t bytes = sizeof(TCrowdedBucket) + room * (sizeof(uint16_t) + sizeof(TRegisterBucketEntry));
    TCrowdedBucket* map = new (::operator new(bytes)) TCrowdedBucket;
    map->m_nRoom = room;
    // The scan reads whole groups of eight tags; the unused ones are defined.
    std::memset(map->Tags(), 0, room * sizeof(uint16_t));
    return map;
}

void TCrowdedBucket::Destroy(TCrowdedBucket* map) noexcept { ::operator delete(map); }

uint16_t TCrowdedBucket::Tag(const uint8_t* board) {
    static constexpr uint64_t FACTORS[8] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                                            0xD6E8FEB86659FD93ull, 0xFF51AFD7ED558CCDull, 0xC4CEB9FE1A85EC53ull,
                                            0x94D049BB133111EBull, 0xBF58476D1CE4E5B9ull};
    uint64_t sum = 0;
    for (int i = 0; i < 8; ++i) {
        uint64_t w;
        std::memcpy(&w, board + 8 * i, 8);
        sum += w * FACTORS[i];
    }
    return static_cast<uint16_t>(sum >> 48);
}

TRegisterBucketEntry* TCrowdedBucket::Find(const uint8_t* board, uint16_t tag) {
    const uint16_t* tags = Tags();
    TRegisterBucketEntry* entries = Entries();
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(tag));
    for (uint32_t group = 0; group < m_nCount; group += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tags + group));
        // Two mask bits per tag; the tags past the count are masked off.
        uint32_t hits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(eight, wanted)));
        const uint32_t left = m_nCount - group;
        if (left < 8) hits &= (1u << (2 * left)) - 1;
        while (hits) {
            const uint32_t i = group + static_cast<uint32_t>(std::countr_zero(hits)) / 2;
            if (SameBoard(entries[i].m_Board.m_aBoard, board)) return &entries[i];
            hits &= hits - 1;
            hits &= hits - 1;
        }
    }
#else
    for (uint32_t i = 0; i < m_nCount; ++i)
        if (tags[i] == tag && SameBoard(entries[i].m_Board.m_aBoard, board)) return &entries[i];
#endif
    return nullptr;
}

TCrowdedBucket* TCrowdedBucket::Append(TCrowdedBucket* map, const uint8_t* board, uint16_t tag, TMateCounts counts) {
    if (map->m_nCount == map->m_nRoom) {
        TCrowdedBucket* grown = Create(2 * map->m_nRoom);
        std::memcpy(grown->Tags(), map->Tags(), map->m_nCount * sizeof(uint16_t));
        std::memcpy(grown->Entries(), map->Entries(), map->m_nCount * sizeof(TRegisterBucketEntry));
        grown->m_nCount = map->m_nCount;
        Destroy(map);
        map = grown;
    }
    const uint32_t i = map->m_nCount++;
    map->Tags()[i] = tag;
    TRegisterBucketEntry& e = map->Entries()[i];
    std::memcpy(e.m_Board.m_aBoard, board, 64);
    e.m_Counts = counts;
    return map;
}

// ---------------------------------------------------------------- buckets

TRegisterCombinedMap::TBucketArray* TRegisterCombinedMap::TBucketArray::Create(uint32_t room) {
    const size_t bytes = sizeof(TBucketArray) + room * sizeof(TRegisterBucketEntry);
    auto* array = static_cast<TBucketArray*>(::operator new(bytes));
    array->m_nCount = 0;
    array->m_nRoom = static_cast<uint16_t>(room);
    return array;
}

void TRegisterCombinedMap::TBucketArray::Destroy(TBucketArray* array) noexcept { ::operator delete(array); }

TRegisterCombinedMap::TBucketArray* TRegisterCombinedMap::TBucketArray::Grow(TBucketArray* array) {
    if (array->m_nCount < array->m_nRoom) return array;
    TBucketArray* grown = Create(std::min<uint32_t>(2 * array->m_nRoom, BUCKET_ARRAY_ROOM));
    std::memcpy(grown->Entries(), array->Entries(), array->m_nCount * sizeof(TRegisterBucketEntry));
    grown->m_nCount = array->m_nCount;
    Destroy(array);
    return grown;
}

TMateCounts* TRegisterCombinedMap::Lookup(const uint8_t* board, uint32_t hash) {
    return Lookup(board, hash, TCrowdedBucket::Tag(board));
}

TMateCounts* TRegisterCombinedMap::Lookup(const uint8_t* board, uint32_t hash, uint16_t tag) {
    const TBucketSlot& slot = BucketOf(hash);
    if (!(slot.m_nFilter & FilterBit(tag))) return nullptr;
    const uintptr_t word = slot.m_nWord;
    if (!word) return nullptr;
    if (IsMap(word)) {
        TRegisterBucketEntry* e = AsMap(word)->Find(board, tag);
        return e ? &e->m_Counts : nullptr;
    }
    TBucketArray* array = AsArray(word);
    for (uint32_t i = 0; i < array->m_nCount; ++i) {
        TRegisterBucketEntry& e = array->Entries()[i];
        if (SameBoard(e.m_Board.m_aBoard, board)) return &e.m_Counts;
    }
    return nullptr;
}

uint64_t TRegisterCombinedMap::FilterOf(uintptr_t word) {
    uint64_t filter = 0;
    if (word && IsMap(word)) {
        TBucketMap* map = AsMap(word);
        for (uint32_t i = 0; i < map->size(); ++i) filter |= FilterBit(map->TagAt(i));
    } else if (word) {
        TBucketArray* array = AsArray(word);
        for (uint32_t i = 0; i < array->m_nCount; ++i) filter |= FilterBit(TCrowdedBucket::Tag(array->Entries()[i].m_Board.m_aBoard));
    }
    return filter;
}

size_t TRegisterCombinedMap::BucketSize(uintptr_t word) {
    if (!word) return 0;
    return IsMap(word) ? AsMap(word)->size() : AsArray(word)->m_nCount;
}

size_t TRegisterCombinedMap::EmptyBucket(TBucketSlot& slot) {
    uintptr_t& word = slot.m_nWord;
    // An empty slot stays unwritten: clearing a store that held few boards
    // reads its table without dirtying every line of it.
    if (!word) {
        if (slot.m_nFilter) slot.m_nFilter = 0;
        return 0;
    }
    slot.m_nFilter = 0;
    size_t n = BucketSize(word);
    if (word) {
        if (IsMap(word))
            TCrowdedBucket::Destroy(AsMap(word));
        else
            TBucketArray::Destroy(AsArray(word));
    }
    word = 0;
    return n;
}

void TRegisterCombinedMap::ConvertBucketToMap(uintptr_t& word) {
    TBucketArray* array = AsArray(word);
    TBucketMap* map = nullptr;
    try {
        map = TCrowdedBucket::Create(TCrowdedBucket::FIRST_ROOM);
    } catch (...) {
        TBucketArray::Destroy(array);
        word = 0;
        throw;
    }
    // The boards of an array are distinct, and the room is enough for them.
    for (uint32_t i = 0; i < array->m_nCount; ++i) {
        const TRegisterBucketEntry& e = array->Entries()[i];
        map = TCrowdedBucket::Append(map, e.m_Board.m_aBoard, TCrowdedBucket::Tag(e.m_Board.m_aBoard), e.m_Counts);
    }
    TBucketArray::Destroy(array);
    word = reinterpret_cast<uintptr_t>(map) | 1;
}

size_t TRegisterCombinedMap::FreeAll() {
    size_t dropped = 0;
    for (uint32_t b = 0; b < m_nBucketCount; ++b) {
        dropped += EmptyBucket(m_pBuckets[b]);
        if (RepaintDue(b, false)) platform::RepaintMainWindow();
    }
    FreeEmptiedArray();
    return dropped;
}

void TRegisterCombinedMap::FreeEmptiedArray() {
    platform::FreeTable(m_pBuckets, size_t(m_nBucketCount) * sizeof(TBucketSlot));
    m_pBuckets = nullptr;
    m_nBucketCount = 0;
}

size_t TRegisterCombinedMap::Resize(uint32_t count, bool keep) {
    count = std::bit_ceil(std::max<uint32_t>(count, 1));
    if (!m_pBuckets || count != m_nBucketCount) {
        size_t dropped = FreeAll();
        // The slots are read at random over megabytes: a table of huge pages.
        m_pBuckets = static_cast<TBucketSlot*>(platform::AllocateTable(size_t(count) * sizeof(TBucketSlot)));
        m_nBucketCount = count;
        m_nCleanupCursor = std::min(m_nCleanupCursor, count - 1);
        return dropped;
    }
    if (keep) return 0;
    size_t dropped = 0;
    for (uint32_t b = 0; b < m_nBucketCount; ++b) {
        dropped += EmptyBucket(m_pBuckets[b]);
        if (RepaintDue(b, false)) platform::RepaintMainWindow();
    }
    return dropped;
}

// ---------------------------------------------------------------- store

template <int N> TTemporaryChessboardRegister<N>::TTemporaryChessboardRegister() { m_bTemporary = 1; }

template <int N> TTemporaryChessboardRegister<N>::~TTemporaryChessboardRegister() = default;

template <int N> uint8_t TTemporaryChessboardRegister<N>::Find(uint16_t plies, const uint8_t* board, uint32_t hash) {
    auto hold = ShareStore();
    return FindInSteadyStore(plies, board, hash);
}

template <int N>
uint8_t TTemporaryChessboardRegister<N>::FindInSteadyStore(uint16_t plies, const uint8_t* board, uint32_t hash) {
    if (!m_Store.m_pBuckets) return REG_UNKNOWN;
    m_Store.PrefetchBucket(hash);
    auto shardHold = ShareShard(hash);
    const TMateCounts* c = m_Store.Lookup(board, hash);
    if (!c) return REG_UNKNOWN;
    if (c->m_nNoMate != 0 && plies <= c->m_nNoMate) return REG_NO_MATE;
    if constexpr (N == 0) {
        if (c->m_nMate != 0 && plies >= c->m_nMate) return REG_MATE;
    }
    return REG_UNKNOWN;
}

template <int N>
uint8_t TTemporaryChessboardRegister<N>::FindBounded(uint16_t plies, uint16_t bound, const uint8_t* board, uint32_t hash) {
    auto hold = ShareStore();
    return FindBoundedInSteadyStore(plies, bound, board, hash);
}

template <int N>
uint8_t TTemporaryChessboardRegister<N>::FindBoundedInSteadyStore(uint16_t plies, uint16_t bound, const uint8_t* board,
                                                                 uint32_t hash) {
    if (!m_Store.m_pBuckets) return REG_UNKNOWN;
    m_Store.PrefetchBucket(hash);
    auto shardHold = ShareShard(hash);
    const TMateCounts* c = m_Store.Lookup(board, hash);
    if (!c) return REG_UNKNOWN;
    if (c->m_nNoMate != 0 && plies <= c->m_nNoMate) return REG_NO_MATE;
    if constexpr (N == 0) {
        if (c->m_nMate == 0) return REG_UNKNOWN;
        if (plies >= c->m_nMate) return REG_MATE;
        return plies >= bound ? REG_MATE_LONGER : REG_UNKNOWN;
    } else {
        return (c->m_nMate != 0 && c->m_nMate >= bound) ? REG_MATE : REG_NO_MATE;
    }
}

template <int N> bool TTemporaryChessboardRegister<N>::GetCounts(const uint8_t* board, TMateCounts& counts) {
    auto hold = ShareStore();
    if (!m_Store.m_pBuckets) return false;
    const uint32_t hash = GetChessboardHash(board);
    auto shardHold = ShareShard(hash);
    const TMateCounts* c = m_Store.Lookup(board, hash);
    if (c) counts = *c;
    return c != nullptr;
}

template <int N>
bool TTemporaryChessboardRegister<N>::InsertCore(uint16_t plies, const uint8_t* board, uint32_t hash, bool isMate,
                                                 TCoherence coherence, std::string* message) {
    auto hold = ShareStore();
    if (!m_Store.m_pBuckets) return false;
    m_Store.PrefetchBucket(hash);
    auto shardHold = ShardLock(hash).Lock();
    m_pShardReaders->WaitForReaders(ShardOf(hash));
    TRegisterCombinedMap::TBucketSlot& slot = m_Store.BucketOf(hash);
    uintptr_t& word = slot.m_nWord;
    // The board's tag is computed once, for the look-up, the filter and a
    // crowded bucket's insertion.
    const uint16_t tag = TCrowdedBucket::Tag(board);
    const bool arrayFull = word && !TRegisterCombinedMap::IsMap(word) &&
                           TRegisterCombinedMap::AsArray(word)->m_nCount >= BUCKET_ARRAY_ROOM;
    TMateCounts* c = m_Store.Lookup(board, hash, tag);
    if (c) {
        if (isMate) {
            if constexpr (N == 0) {
                if (c->m_nMate == 0 || plies < c->m_nMate) c->m_nMate = plies;
            } else {
                if (plies > c->m_nMate) c->m_nMate = plies;
            }
        } else if (plies > c->m_nNoMate) {
            c->m_nNoMate = plies;
        }
        // A mate within m plies contradicts no mate within n >= m plies.
        if (c->m_nMate != 0 && c->m_nNoMate >= c->m_nMate) {
            if (coherence == TCoherence::Repair) {
                c->m_nNoMate = c->m_nMate > 1 ? uint16_t(c->m_nMate - 2) : 0;
            } else if (coherence == TCoherence::Report && message) {
                *message = PlacementText(board) + "\n\nnMoves=" + std::to_string(plies) +
                           ", bThereIsMate=" + (isMate ? "1" : "0") + "\nMovesMate=" + std::to_string(c->m_nMate) +
                           ", MovesNoMate=" + std::to_string(c->m_nNoMate);
            }
        }
        return false;
    }
    TMateCounts fresh = isMate ? TMateCounts{plies, 0} : TMateCounts{0, plies};
    if (arrayFull) {
        size_t held = TRegisterCombinedMap::BucketSize(word);
        try {
            TRegisterCombinedMap::ConvertBucketToMap(word);
        } catch (...) {
            m_nItems.fetch_sub(static_cast<uint32_t>(held), std::memory_order_relaxed);
            throw;
        }
    }
    if (!word) word = reinterpret_cast<uintptr_t>(TRegisterCombinedMap::TBucketArray::Create(1));
    if (TRegisterCombinedMap::IsMap(word)) {
        TCrowdedBucket* map = TCrowdedBucket::Append(TRegisterCombinedMap::AsMap(word), board, tag, fresh);
        word = reinterpret_cast<uintptr_t>(map) | 1;
    } else {
        auto* array = TRegisterCombinedMap::TBucketArray::Grow(TRegisterCombinedMap::AsArray(word));
        word = reinterpret_cast<uintptr_t>(array);
        TRegisterBucketEntry& e = array->Entries()[array->m_nCount++];
        std::memcpy(e.m_Board.m_aBoard, board, 64);
        e.m_Counts = fresh;
    }
    slot.m_nFilter |= TRegisterCombinedMap::FilterBit(tag);
    m_nItems.fetch_add(1, std::memory_order_relaxed);
    return true;
}

template <int N> void TTemporaryChessboardRegister<N>::Insert(uint16_t plies, const TChessboard& node, bool isMate) {
    Insert(plies, node, isMate, GetChessboardHash(node.m_aBoard));
}

template <int N>
void TTemporaryChessboardRegister<N>::Insert(uint16_t plies, const TChessboard& node, bool isMate, uint32_t hash) {
    static_assert(N == 0 || N == 1);
    if (!m_bStoreShortResults.load(std::memory_order_relaxed) && plies <= 3) return;
    const bool safeMode = node.m_pProblem && node.m_pProblem->m_bSafeMode.load(std::memory_order_relaxed);
    const bool repair = node.m_nRelaxStage < 2 && !safeMode;
    const TCoherence coherence =
        repair ? TCoherence::Repair
               : (CheckTempRegCoherency.load(std::memory_order_relaxed) ? TCoherence::Report
                                                                                              : TCoherence::Keep);
    std::string message;
    try {
        InsertCore(plies, node.m_aBoard, hash, isMate, coherence, &message);
    } catch (const std::bad_alloc&) {
        LogRegisterEvent("Exception caught in method TChessboardRegister::Insert", 0);
        (m_pOwner ? m_pOwner : this)->EmptySomeDataWhenRegisterFull(false);
        return;
    }
    // Shown only now that the store lock is released.
    if (!message.empty())
        platform::ShowMessageBox(PickText("Błąd", "Error", "Помилка"), message, platform::MessageKind::Error);
}

template <int N> bool TTemporaryChessboardRegister<N>::InsertBoard(uint16_t plies, const uint8_t* board, bool isMate) {
    return InsertBoard(plies, board, isMate, GetChessboardHash(board));
}

template <int N>
bool TTemporaryChessboardRegister<N>::InsertBoard(uint16_t plies, const uint8_t* board, bool isMate, uint32_t hash) {
    if (!m_bStoreShortResults.load(std::memory_order_relaxed) && plies <= 3) return false;
    try {
        return InsertCore(plies, board, hash, isMate, N == 0 ? TCoherence::Repair : TCoherence::Keep, nullptr);
    } catch (const std::bad_alloc&) {
        LogRegisterEvent("Exception caught in method TChessboardRegister::Insert", 0);
        (m_pOwner ? m_pOwner : this)->EmptySomeDataWhenRegisterFull(false);
    }
    return false;
}

template <int N> uint32_t TTemporaryChessboardRegister<N>::RemoveNMovers(uint16_t maxMate, uint16_t maxNoMate) {
    uint32_t removed = 0;
    const uint32_t count = m_Store.m_nBucketCount;
    auto doomed = [&](uint16_t m, uint16_t n) { return m <= maxMate && n <= maxNoMate; };
    for (uint32_t k = 0; k < count; ++k) {
        TRegisterCombinedMap::TBucketSlot& slot = m_Store.m_pBuckets[(m_Store.m_nCleanupCursor + k) & (count - 1)];
        const uintptr_t word = slot.m_nWord;
        if (!word) continue;
        const uint32_t before = removed;
        if (TRegisterCombinedMap::IsMap(word)) {
            removed += TRegisterCombinedMap::AsMap(word)->RemoveIf(
                [&](const TMateCounts& c) { return doomed(c.m_nMate, c.m_nNoMate); });
        } else {
            auto* array = TRegisterCombinedMap::AsArray(word);
            for (uint32_t i = 0; i < array->m_nCount;) {
                TRegisterBucketEntry& e = array->Entries()[i];
                if (doomed(e.m_Counts.m_nMate, e.m_Counts.m_nNoMate)) {
                    std::memmove(&array->Entries()[i], &array->Entries()[i + 1],
                                 (array->m_nCount - i - 1) * sizeof(TRegisterBucketEntry));
                    --array->m_nCount;
                    ++removed;
                } else {
                    ++i;
                }
            }
        }
        if (removed != before) slot.m_nFilter = TRegisterCombinedMap::FilterOf(word);
    }
    return removed;
}

template <int N> void TTemporaryChessboardRegister<N>::Resize(uint32_t count, bool keep) {
    auto hold = LockStore();
    bool emptied = !m_Store.m_pBuckets || std::bit_ceil(std::max<uint32_t>(count, 1)) != m_Store.m_nBucketCount || !keep;
    if (!m_pShardLocks) m_pShardLocks = std::make_unique<TShardLock[]>(STORE_SHARDS);
    if (!m_pShardReaders) m_pShardReaders = std::make_unique<TSpinLockReaders>(STORE_SHARDS);
    EnsureStoreReaders();
    m_Store.Resize(count, keep);
    if (emptied) m_nItems.store(0, std::memory_order_relaxed);
}

template <int N> void TTemporaryChessboardRegister<N>::EnsureStoreReaders() {
    if (m_pStoreReadersOwner) return;
    // Published under the exclusive hold: a look-up that sees the slots and
    // counts in them sees the lock taken and waits for it.
    m_pStoreReadersOwner = std::make_unique<TSpinLockReaders>(1);
    m_pStoreReaders.store(m_pStoreReadersOwner.get(), std::memory_order_release);
}

template <int N> void TTemporaryChessboardRegister<N>::ReleaseStoreReaders() {
    auto hold = LockStore();
    if (m_Store.m_pBuckets) return;
    m_pStoreReaders.store(nullptr, std::memory_order_release);
    m_pStoreReadersOwner.reset();
}

template <int N>
void TTemporaryChessboardRegister<N>::ClearStore(bool keepArray, std::atomic<uint32_t>* extra, bool noRepaint) {
    auto hold = LockStore();
    uint32_t sinceRepaint = 0;
    for (uint32_t b = 0; b < m_Store.m_nBucketCount; ++b) {
        sinceRepaint += static_cast<uint32_t>(TRegisterCombinedMap::EmptyBucket(m_Store.m_pBuckets[b]));
        if (RepaintDue(b, noRepaint)) {
            m_nItems.fetch_sub(std::min(sinceRepaint, m_nItems.load(std::memory_order_relaxed)),
                               std::memory_order_relaxed);
            if (extra) extra->fetch_sub(std::min(sinceRepaint, extra->load(std::memory_order_relaxed)),
                                        std::memory_order_relaxed);
            sinceRepaint = 0;
            platform::RepaintMainWindow();
        }
    }
    if (!keepArray) {
        // The shard locks go with the bucket array: an idle store costs nothing,
        // and a long run over many problems does not keep them for each one.
        // The walk above has emptied every bucket: no second walk is needed.
        m_Store.FreeEmptiedArray();
        m_pShardLocks.reset();
        m_pShardReaders.reset();
    }
    TChessboardRegister<bool>::Clear();
    m_nItems.store(0, std::memory_order_relaxed);
}

template <int N>
bool TTemporaryChessboardRegister<N>::SaveExact(std::FILE* file, uint64_t limit, uint64_t& written, uint16_t level) {
    auto hold = LockStore();
    for (uint32_t b = 0; b < m_Store.m_nBucketCount; ++b) {
        bool full = false;
        auto visit = [&](const uint8_t* board, const TMateCounts& c) {
            if (full || std::max(c.m_nMate, c.m_nNoMate) != level) return;
            uint8_t record[68];
            WriteRecord(record, board, c);
            if (std::fwrite(record, sizeof record, 1, file) != 1)
                throw NotationError("Cannot write to file in TRegisterCombinedMap::SaveExact");
            written += sizeof record;
            if (written + 67 >= limit) full = true;
        };
        TRegisterCombinedMap::ForEachInBucket(m_Store.m_pBuckets[b].m_nWord, visit);
        if (full) return false;
    }
    return true;
}

template <int N>
bool TTemporaryChessboardRegister<N>::SerializeExact(uint8_t* buffer, uint64_t size, uint64_t& written, uint16_t level) {
    auto hold = LockStore();
    bool stop = false;
    for (uint32_t b = 0; b < m_Store.m_nBucketCount && !stop; ++b) {
        auto visit = [&](const uint8_t* board, const TMateCounts& c) {
            if (stop || std::max(c.m_nMate, c.m_nNoMate) != level) return;
            if (written + 68 > size) {
                stop = true;
                return;
            }
            WriteRecord(buffer + written, board, c);
            written += 68;
            if (written + 67 >= size) stop = true;
        };
        TRegisterCombinedMap::ForEachInBucket(m_Store.m_pBuckets[b].m_nWord, visit);
    }
    return !stop;
}

template <int N> void TTemporaryChessboardRegister<N>::SwapStore(TTemporaryChessboardRegister& other) {
    std::swap(m_Store.m_pBuckets, other.m_Store.m_pBuckets);
    std::swap(m_Store.m_nBucketCount, other.m_Store.m_nBucketCount);
    std::swap(m_Store.m_nCleanupCursor, other.m_Store.m_nCleanupCursor);
    std::swap(m_pShardLocks, other.m_pShardLocks);
    std::swap(m_pShardReaders, other.m_pShardReaders);
    uint32_t items = m_nItems.load(std::memory_order_relaxed);
    m_nItems.store(other.m_nItems.load(std::memory_order_relaxed), std::memory_order_relaxed);
    other.m_nItems.store(items, std::memory_order_relaxed);
    // The reader counts belong to the lock and stay; a store that took over a
    // bucket array gets its own, as a resize would have made them.
    for (TTemporaryChessboardRegister* store : {this, &other}) {
        if (!store->m_Store.m_pBuckets) continue;
        auto hold = store->LockStore();
        store->EnsureStoreReaders();
    }
}

template class TTemporaryChessboardRegister<0>;
template class TTemporaryChessboardRegister<1>;
