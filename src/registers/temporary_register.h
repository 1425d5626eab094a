// The hash-bucket position store of a solve: for each board, the least ply
// count known to mate (m) and the greatest known not to mate (n). Buckets of
// up to eight boards are arrays; a ninth board turns a bucket into a map, a
// growing array whose boards carry a 16-bit tag that a look-up scans first.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "registers/chessboard_register.h"
#include "registers/prefetch.h"

struct TChessboard;

// Sum of board[i] * (i + 1)^2 in 32-bit arithmetic.
inline uint32_t GetChessboardHash(const uint8_t* board) {
    uint32_t hash = 0;
    for (uint32_t i = 0; i < 64; ++i) hash += uint32_t(board[i]) * (i + 1) * (i + 1);
    return hash;
}

// Temporary-register size of a solve by the plies at its root: 16,384
// buckets below 15 plies, else 524,288.
constexpr uint32_t TemporaryRegisterCapacity(unsigned rootPlies) { return rootPlies < 15 ? 0x4000u : 0x80000u; }

// Temporary-register answers.
enum : uint8_t {
    REG_NO_MATE = 0,
    REG_MATE = 1,
    REG_MATE_LONGER = 2,  // a mate is known, but in more plies than asked
    REG_UNKNOWN = 0xFE,
    REG_DOUBTFUL = 0xFF,  // no mate under this heuristics setting only
};

// The counts of one board.
struct TMateCounts {
    uint16_t m_nMate;    // m: least count proven to mate (greatest in a sub-register); 0 none
    uint16_t m_nNoMate;  // n: greatest count proven not to mate; 0 none
};

struct TRegisterBucketEntry {
    TChessboardRegisterItem m_Board;
    TMateCounts m_Counts;
};
static_assert(sizeof(TRegisterBucketEntry) == 68);

constexpr uint32_t BUCKET_ARRAY_ROOM = 8;

// The form of a crowded bucket. The bucket index takes few bits of a weak
// hash, so a bucket may hold hundreds of boards; a tree of them costs a
// cache miss per level, where a tag per board (from all its bytes) lets a
// look-up scan a line or two of tags and compare only the boards whose tag
// agrees. One block: the header, the tags, then the entries, in the order
// of insertion; the room grows by doubling and stays a multiple of eight.
class TCrowdedBucket {
  public:
    static constexpr uint32_t FIRST_ROOM = 2 * BUCKET_ARRAY_ROOM;

    // A block with room for `room` entries (a multiple of eight); throws
    // std::bad_alloc.
    static TCrowdedBucket* Create(uint32_t room);
    static void Destroy(TCrowdedBucket* map) noexcept;
    // The tag of a board: the high bits of a sum of its words each times its
    // own odd constant, so that any change of any square may change it.
    static uint16_t Tag(const uint8_t* board);

    uint32_t size() const { return m_nCount; }
    uint32_t room() const { return m_nRoom; }
    TRegisterBucketEntry& Entry(uint32_t i) { return Entries()[i]; }
    uint16_t TagAt(uint32_t i) { return Tags()[i]; }
    // The entry of a board whose tag is given, or null.
    TRegisterBucketEntry* Find(const uint8_t* board, uint16_t tag);
    // Appends a board that is not in the map; a full map is moved into a
    // block of twice the room, which is returned (the old one is freed). On
    // std::bad_alloc the map is left as it was.
    static TCrowdedBucket* Append(TCrowdedBucket* map, const uint8_t* board, uint16_t tag, TMateCounts counts);
    // Removes the entries for which doomed(counts) holds, keeping the order
    // of the rest; returns how many went.
    template <class Doomed> uint32_t RemoveIf(Doomed&& doomed);

  private:
    TCrowdedBucket() = default;
    uint16_t* Tags() { return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(this) + sizeof(TCrowdedBucket)); }
    TRegisterBucketEntry* Entries() {
        return reinterpret_cast<TRegisterBucketEntry*>(reinterpret_cast<uint8_t*>(this) + sizeof(TCrowdedBucket) +
                                                       m_nRoom * sizeof(uint16_t));
    }

    uint32_t m_nCount = 0;
    uint32_t m_nRoom = 0;
};
static_assert(alignof(TRegisterBucketEntry) <= 2 && sizeof(TCrowdedBucket) == 8);

template <class Doomed> uint32_t TCrowdedBucket::RemoveIf(Doomed&& doomed) {
    uint16_t* tags = Tags();
    TRegisterBucketEntry* entries = Entries();
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_nCount; ++i) {
        if (doomed(entries[i].m_Counts)) continue;
        if (kept != i) {
            tags[kept] = tags[i];
            entries[kept] = entries[i];
        }
        ++kept;
    }
    const uint32_t removed = m_nCount - kept;
    m_nCount = kept;
    return removed;
}

// The buckets. A bucket word is null (empty), the address of an array of up
// to eight entries, or the address of a map with the low bit set. Beside each
// word lies a filter: one bit per board held (chosen by the board's tag), so
// that most look-ups of an absent board end at the bucket word's own cache
// line instead of reading the bucket's block, a second miss.
class TRegisterCombinedMap {
  public:
    using TBucketMap = TCrowdedBucket;
    // Most buckets of a long solve hold one board, and nearly every look-up
    // that passes the filter reads its bucket's block at random: a block
    // sized to its boards (room 1, 2, 4, then 8) keeps the blocks dense, so
    // that fewer pages and lines cover them. Only the first m_nRoom entries
    // exist; they follow the header.
    struct TBucketArray {
        uint16_t m_nCount;
        uint16_t m_nRoom;

        TRegisterBucketEntry* Entries() {
            return reinterpret_cast<TRegisterBucketEntry*>(reinterpret_cast<uint8_t*>(this) + sizeof(TBucketArray));
        }

        // A block with room for `room` entries (1 to 8), none held; throws
        // std::bad_alloc.
        static TBucketArray* Create(uint32_t room);
        static void Destroy(TBucketArray* array) noexcept;
        // The block with room for one more entry: this one, or a copy in a
        // block of twice the room (this one freed). On std::bad_alloc the
        // array is left as it was.
        static TBucketArray* Grow(TBucketArray* array);
    };
    // A filter may hold bits of boards no longer in the bucket (it is only
    // narrowed by removals); a board whose bit is clear is surely absent.
    struct TBucketSlot {
        uintptr_t m_nWord;
        uint64_t m_nFilter;
    };
    static uint64_t FilterBit(uint16_t tag) { return uint64_t(1) << (tag >> 10); }

    TRegisterCombinedMap() = default;
    ~TRegisterCombinedMap() { FreeAll(); }
    TRegisterCombinedMap(const TRegisterCombinedMap&) = delete;
    TRegisterCombinedMap& operator=(const TRegisterCombinedMap&) = delete;

    static bool IsMap(uintptr_t word) { return (word & 1) != 0; }
    static TBucketMap* AsMap(uintptr_t word) { return reinterpret_cast<TBucketMap*>(word & ~uintptr_t(1)); }
    static TBucketArray* AsArray(uintptr_t word) { return reinterpret_cast<TBucketArray*>(word); }

    TBucketSlot& BucketOf(uint32_t hash) { return m_pBuckets[hash & (m_nBucketCount - 1)]; }
    // Starts the read of a bucket word (rarely in cache: the array spans
    // megabytes) so that it overlaps the shard lock's own cache miss.
    void PrefetchBucket(uint32_t hash) const { BRENVOLT_PREFETCH(&m_pBuckets[hash & (m_nBucketCount - 1)]); }
    // The counts stored for a board, or null.
    TMateCounts* Lookup(const uint8_t* board, uint32_t hash);
    // The same for a board whose tag (TCrowdedBucket::Tag) is known.
    TMateCounts* Lookup(const uint8_t* board, uint32_t hash, uint16_t tag);
    // Entries in one bucket.
    static size_t BucketSize(uintptr_t word);
    // Frees one bucket and returns how many entries it held.
    static size_t EmptyBucket(TBucketSlot& slot);
    // The filter of the boards a bucket holds now.
    static uint64_t FilterOf(uintptr_t word);
    // Turns a full array bucket into a map; on failure the bucket is left
    // empty and the failure passes on.
    static void ConvertBucketToMap(uintptr_t& word);
    // Calls visit(board, counts) for every entry of one bucket, in its order.
    template <class Visit> static void ForEachInBucket(uintptr_t word, Visit&& visit);

    // Sets the bucket count; returns the entries dropped. Entries are not rehashed.
    size_t Resize(uint32_t count, bool keep);
    // Frees every bucket and the array; returns the entries dropped.
    size_t FreeAll();
    // Frees the array of a map whose buckets have all been emptied already.
    void FreeEmptiedArray();

    TBucketSlot* m_pBuckets = nullptr;
    uint32_t m_nBucketCount = 0;
    uint32_t m_nCleanupCursor = 0;
};

template <class Visit> void TRegisterCombinedMap::ForEachInBucket(uintptr_t word, Visit&& visit) {
    if (!word) return;
    if (IsMap(word)) {
        TBucketMap* map = AsMap(word);
        for (uint32_t i = 0; i < map->size(); ++i) visit(map->Entry(i).m_Board.m_aBoard, map->Entry(i).m_Counts);
    } else {
        TRegisterBucketEntry* entries = AsArray(word)->Entries();
        for (uint32_t i = 0; i < AsArray(word)->m_nCount; ++i) visit(entries[i].m_Board.m_aBoard, entries[i].m_Counts);
    }
}

// N = 0: the main store of a temporary register (proofs). N = 1: a
// sub-register of one heuristics setting (doubtful results and the mates
// found under that setting).
template <int N> class TTemporaryChessboardRegister : public TChessboardRegister<bool> {
  public:
    TTemporaryChessboardRegister();
    ~TTemporaryChessboardRegister() override;

    uint32_t GetElementsIn() const override { return m_nItems.load(std::memory_order_relaxed); }
    uint32_t GetDoubtfulElementsIn() const override { return TChessboardRegister<bool>::GetDoubtfulElementsIn(); }
    uint32_t RemoveUnreferencedDoubtful() override { return 0; }

    // Look-ups of this store alone; the caller gives the board's hash.
    uint8_t Find(uint16_t plies, const uint8_t* board, uint32_t hash);
    uint8_t FindBounded(uint16_t plies, uint16_t bound, const uint8_t* board, uint32_t hash);
    // The same look-ups for a caller that holds the owning temporary
    // register's lock shared: every change of the bucket array other than an
    // insertion holds that lock exclusively, so only the shard lock is taken.
    uint8_t FindInSteadyStore(uint16_t plies, const uint8_t* board, uint32_t hash);
    uint8_t FindBoundedInSteadyStore(uint16_t plies, uint16_t bound, const uint8_t* board, uint32_t hash);
    // The searches' insertion (main store): the node gives the board, the
    // relaxation stage and the problem.
    void Insert(uint16_t plies, const TChessboard& node, bool isMate);
    void Insert(uint16_t plies, const TChessboard& node, bool isMate, uint32_t hash);
    // A bare board: the file loader (main store) and the sub-registers. True
    // when the board took a new entry (false when it was there already, or
    // when it could not be stored).
    bool InsertBoard(uint16_t plies, const uint8_t* board, bool isMate);
    bool InsertBoard(uint16_t plies, const uint8_t* board, bool isMate, uint32_t hash);
    // Removes every entry with m <= maxMate and n <= maxNoMate; the caller
    // holds the store lock and adjusts the counters.
    uint32_t RemoveNMovers(uint16_t maxMate, uint16_t maxNoMate);
    void Resize(uint32_t count, bool keep);
    void ClearStore(bool keepArray, std::atomic<uint32_t>* extra = nullptr, bool noRepaint = false);

    // The counts of a board (for tests and the file writer), or false.
    bool GetCounts(const uint8_t* board, TMateCounts& counts);

    // Writes the entries of one level (the greater count equals it); false
    // when the running count reached the limit.
    bool SaveExact(std::FILE* file, uint64_t limit, uint64_t& written, uint16_t level);
    bool SerializeExact(uint8_t* buffer, uint64_t size, uint64_t& written, uint16_t level);

    void SwapStore(TTemporaryChessboardRegister& other);

    // Look-ups and insertions hold the store lock shared and the lock of the
    // board's shard (a function of its bucket index) shared or exclusively,
    // so that a store stalls only the probes of its own shard; sizing,
    // clearing and walks of the whole store hold the store lock exclusively
    // and so exclude them all. Sizing, clearing and removal also run under
    // the owner's register lock held exclusively, which lets the owner's
    // look-ups skip the store lock (FindInSteadyStore).
    static constexpr uint32_t STORE_SHARD_BITS = 8;
    static constexpr uint32_t STORE_SHARDS = 1u << STORE_SHARD_BITS;
    // The shard of a bucket index. The board hash's low bits depend on few
    // men (the piece codes are multiples of four but for kings and pawns),
    // so the index is mixed by a multiplication and its high bits chosen:
    // the boards met in one search spread over all shards.
    static uint32_t ShardOfBucket(uint32_t bucket) { return (bucket * 0x9E3779B1u) >> (32 - STORE_SHARD_BITS); }
    // One lock per cache line: a reader's count does not disturb the
    // readers of the neighbouring shards.
    struct alignas(64) TShardLock {
        TSpinLock m_Lock;
    };

    // What every look-up reads, changed only under the exclusive holds: a
    // cache line apart from the counters that every insertion writes, so
    // that one thread's insertions do not take the line from the look-ups
    // of the others.
    alignas(64) TRegisterCombinedMap m_Store;
    // Allocated with the first bucket array and freed with it, so that an idle store costs nothing.
    std::unique_ptr<TShardLock[]> m_pShardLocks;
    // The look-ups' shared holds of the shard locks, counted per thread so
    // that a look-up writes no line that other threads read: the shard
    // lock's line stays in every core's cache until an insertion takes it.
    std::unique_ptr<TSpinLockReaders> m_pShardReaders;
    // The store lock's shared holds, counted per thread: the insertions of
    // many threads do not pass the lock's line back and forth. Made with the
    // first bucket array and published under the exclusive hold; until then a
    // look-up takes the lock itself. Only an idle store gives them back
    // (ReleaseStoreReaders), so that a loaded problem that is not being
    // solved holds none.
    std::unique_ptr<TSpinLockReaders> m_pStoreReadersOwner;
    std::atomic<TSpinLockReaders*> m_pStoreReaders{nullptr};
    alignas(64) std::atomic<uint32_t> m_nItems{0};
    TSpinLock m_StoreLock;

    // The store lock's holds. Every exclusive hold goes through LockStore,
    // which waits for the shared holders counted in the slots.
    [[nodiscard]] TSpinLockReaders::TGuard ShareStore() {
        return TSpinLockReaders::LockShared(m_pStoreReaders.load(std::memory_order_acquire), m_StoreLock);
    }
    [[nodiscard]] TSpinLock::TExclusiveGuard LockStore() {
        auto hold = m_StoreLock.Lock();
        if (TSpinLockReaders* readers = m_pStoreReaders.load(std::memory_order_relaxed))
            readers->WaitForReaders(0);
        return hold;
    }
    // Frees the store lock's reader counts of a store without a bucket array.
    // Only for a store nobody looks up meanwhile (its problem is idle): a
    // look-up that read the pointer counts in the slots before it looks at the lock.
    void ReleaseStoreReaders();

  private:
    // Makes the store lock's reader counts; the caller holds the store lock exclusively.
    void EnsureStoreReaders();
    // The bucket count is steady while the store lock is held.
    uint32_t ShardOf(uint32_t hash) const { return ShardOfBucket(hash & (m_Store.m_nBucketCount - 1)); }
    TSpinLock& ShardLock(uint32_t hash) { return m_pShardLocks[ShardOf(hash)].m_Lock; }
    // A look-up's shared hold of the board's shard.
    [[nodiscard]] TSpinLockReaders::TGuard ShareShard(uint32_t hash) {
        const uint32_t shard = ShardOf(hash);
        return TSpinLockReaders::LockShared(m_pShardReaders.get(), m_pShardLocks[shard].m_Lock, shard);
    }
    enum class TCoherence { Repair, Report, Keep };
    // Inserts or merges; a message for the user (Report) comes back in
    // `message`. True when the board took a new entry.
    bool InsertCore(uint16_t plies, const uint8_t* board, uint32_t hash, bool isMate, TCoherence coherence,
                    std::string* message);
};

extern template class TTemporaryChessboardRegister<0>;
extern template class TTemporaryChessboardRegister<1>;
