// The node counters of a problem. Every search thread of a solve adds to the
// same shared count; each thread also keeps a tally of its own additions, so
// that a search which must not leave its nodes counted (a quicker-mate trial,
// the moves of the best-defence analysis that did not mate) takes back only
// what its own thread counted and never the nodes of the other threads.
#pragma once
#include <atomic>
#include <cstdint>

// Kind 0 is the solve's node count, kind 1 the second count (best-defence
// analysis); each kind has its own per-thread tally.
template <int Kind> class TNodeCounter {
  public:
    TNodeCounter() = default;
    explicit TNodeCounter(uint64_t value) : m_nCount(value) {}
    TNodeCounter(const TNodeCounter&) = delete;
    TNodeCounter& operator=(const TNodeCounter&) = delete;

    // Counts n nodes of the calling thread.
    uint64_t fetch_add(uint64_t n, std::memory_order order = std::memory_order_seq_cst) {
        t_nOwn += n;
        return m_nCount.fetch_add(n, order);
    }
    uint64_t load(std::memory_order order = std::memory_order_seq_cst) const { return m_nCount.load(order); }
    operator uint64_t() const { return load(); }
    // Sets the shared count (a new solve or analysis starts); the tallies,
    // which are only ever compared with earlier readings, stay.
    uint64_t exchange(uint64_t value) { return m_nCount.exchange(value); }
    TNodeCounter& operator=(uint64_t value) {
        m_nCount.store(value);
        return *this;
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
    // Unsigned arithmetic wraps, so a reading pair in either order adds up right.
    void Discount(uint64_t n) {
        t_nOwn -= n;
        m_nCount.fetch_sub(n, std::memory_order_relaxed);
    }

    std::atomic<uint64_t> m_nCount{0};
    static inline constinit thread_local uint64_t t_nOwn = 0;
};
