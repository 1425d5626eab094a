// The node counters of a problem. Every search thread of a solve adds to the
// same count; each thread also keeps a tally of its own additions, so that a
// search which must not leave its nodes counted (a quicker-mate trial, the
// moves of the best-defence analysis that did not mate) takes back only what
// its own thread counted and never the nodes of the other threads.
//
// Each search node adds one, from every thread of a solve: a single shared
// word would bounce its cache line between the cores at every node (and with
// it the solve-control flags beside it). So a thread adds to one of a few
// shards, each on a cache line of its own, and a reading sums them; readings
// are rare (a result line, a progress refresh, a measured reply).
#pragma once
#include <atomic>
#include <cstdint>
#include <new>

// Kind 0 is the solve's node count, kind 1 the second count (best-defence
// analysis); each kind has its own per-thread tally.
template <int Kind> class TNodeCounter {
  public:
    static constexpr unsigned kShards = 16;

    TNodeCounter() = default;
    explicit TNodeCounter(uint64_t value) : m_nBase(value) {}
    TNodeCounter(const TNodeCounter&) = delete;
    TNodeCounter& operator=(const TNodeCounter&) = delete;
    ~TNodeCounter() { delete[] m_pShards.load(std::memory_order_acquire); }

    // Counts n nodes of the calling thread. The order is accepted for the
    // callers' sake: a count orders nothing, every access is relaxed.
    void fetch_add(uint64_t n, std::memory_order = std::memory_order_relaxed) {
        t_nOwn += n;
        Own().fetch_add(n, std::memory_order_relaxed);
    }
    // The count: what every thread has added so far (exact once the counting
    // threads have been joined, as at the end of a solve).
    uint64_t load(std::memory_order = std::memory_order_seq_cst) const {
        uint64_t sum = m_nBase.load(std::memory_order_relaxed);
        if (const TShard* s = m_pShards.load(std::memory_order_acquire))
            for (unsigned i = 0; i < kShards; ++i) sum += s[i].n.load(std::memory_order_relaxed);
        return sum;
    }
    operator uint64_t() const { return load(); }
    // Sets the count (a new solve or analysis starts, no thread counts); the
    // tallies, which are only ever compared with earlier readings, stay.
    uint64_t exchange(uint64_t value) {
        const uint64_t old = load();
        Set(value);
        return old;
    }
    TNodeCounter& operator=(uint64_t value) {
        Set(value);
        return *this;
    }

    // Folds the shards into the base word and frees them, so that an idle
    // problem keeps one word again; the next count makes them anew. Only
    // while no thread counts (the problem is idle).
    void ReleaseShards() {
        TShard* s = m_pShards.exchange(nullptr, std::memory_order_acq_rel);
        if (!s) return;
        uint64_t sum = 0;
        for (unsigned i = 0; i < kShards; ++i) sum += s[i].n.load(std::memory_order_relaxed);
        m_nBase.fetch_add(sum, std::memory_order_relaxed);
        delete[] s;
    }

    // What the calling thread has counted so far (of every problem; only the
    // difference between two readings means anything).
    static uint64_t OwnCount() { return t_nOwn; }
    // Takes back the nodes the calling thread counted after its tally read
    // `since`; the tally reads `since` again.
    void DiscountOwnSince(uint64_t since) { Discount(t_nOwn - since); }
    // Takes back the nodes the calling thread counted between its tally
    // readings `from` and `to` (the ones counted since stay).
    void DiscountOwnBetween(uint64_t from, uint64_t to) { Discount(to - from); }

  private:
    struct alignas(64) TShard {
        std::atomic<uint64_t> n{0};
    };

    // Unsigned arithmetic wraps, so a reading pair in either order adds up
    // right, and a shard that took back more than it added sums right too.
    void Discount(uint64_t n) {
        t_nOwn -= n;
        Own().fetch_sub(n, std::memory_order_relaxed);
    }
    void Set(uint64_t value) {
        m_nBase.store(value, std::memory_order_relaxed);
        if (TShard* s = m_pShards.load(std::memory_order_acquire))
            for (unsigned i = 0; i < kShards; ++i) s[i].n.store(0, std::memory_order_relaxed);
    }
    // The calling thread's shard; the shards are made by the first count (an
    // idle problem keeps only the base word), and without memory for them
    // the count stays in the base word.
    std::atomic<uint64_t>& Own() {
        TShard* s = m_pShards.load(std::memory_order_acquire);
        if (!s) [[unlikely]] {
            TShard* fresh = new (std::nothrow) TShard[kShards];
            if (!fresh) return m_nBase;
            if (m_pShards.compare_exchange_strong(s, fresh, std::memory_order_acq_rel))
                s = fresh;
            else
                delete[] fresh;
        }
        return s[ShardIndex()].n;
    }
    // Threads take the shards in turn as they first count, so the threads of
    // one solve seldom share one.
    static unsigned ShardIndex() {
        if (t_nShard < 0) [[unlikely]]
            t_nShard = int(s_nNextShard.fetch_add(1, std::memory_order_relaxed) % kShards);
        return unsigned(t_nShard);
    }

    std::atomic<uint64_t> m_nBase{0};
    std::atomic<TShard*> m_pShards{nullptr};
    static inline constinit thread_local uint64_t t_nOwn = 0;
    static inline constinit thread_local int t_nShard = -1;
    static inline std::atomic<unsigned> s_nNextShard{0};
};
