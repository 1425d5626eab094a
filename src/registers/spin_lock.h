// The reader/writer spin lock of the position stores: recursive for its
// exclusive holder, which may also take it shared; shared acquirers wait
// while a writer has announced itself. It never blocks in the kernel: a
// waiter spins and, after a fixed number of tries, yields between tries.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

class TSpinLock {
  public:
    static constexpr int SPINS_BEFORE_YIELD = 64000;

    // Scoped holds: the destructor releases unless Release() came first.
    class TExclusiveGuard {
      public:
        explicit TExclusiveGuard(TSpinLock* lock) : m_pLock(lock) {}
        TExclusiveGuard(TExclusiveGuard&& other) noexcept : m_pLock(other.m_pLock) { other.m_pLock = nullptr; }
        TExclusiveGuard(const TExclusiveGuard&) = delete;
        TExclusiveGuard& operator=(const TExclusiveGuard&) = delete;
        ~TExclusiveGuard() { Release(); }
        void Release() {
            if (m_pLock) m_pLock->Unlock();
            m_pLock = nullptr;
        }

      private:
        TSpinLock* m_pLock;
    };
    class TSharedGuard {
      public:
        explicit TSharedGuard(TSpinLock* lock) : m_pLock(lock) {}
        TSharedGuard(TSharedGuard&& other) noexcept : m_pLock(other.m_pLock) { other.m_pLock = nullptr; }
        TSharedGuard(const TSharedGuard&) = delete;
        TSharedGuard& operator=(const TSharedGuard&) = delete;
        ~TSharedGuard() { Release(); }
        void Release() {
            if (m_pLock) m_pLock->UnlockShared();
            m_pLock = nullptr;
        }

      private:
        TSpinLock* m_pLock;
    };

    TSpinLock() = default;
    TSpinLock(const TSpinLock&) = delete;
    TSpinLock& operator=(const TSpinLock&) = delete;

    [[nodiscard]] TExclusiveGuard Lock() {
        Acquire();
        return TExclusiveGuard(this);
    }
    [[nodiscard]] TSharedGuard LockShared() {
        AcquireShared();
        return TSharedGuard(this);
    }
    void Acquire();
    void Unlock();
    void AcquireShared();
    void UnlockShared() { m_nSharedHolders.fetch_sub(1, std::memory_order_release); }

    // All five are zero when the lock is free.
    std::atomic<int32_t> m_nLocked{0};
    std::atomic<int32_t> m_nRecursion{0};       // written by the exclusive holder only
    std::atomic<int32_t> m_nWaitingWriters{0};
    std::atomic<int32_t> m_nSharedHolders{0};
    std::atomic<int32_t> m_nOwnerThreadId{0};

  private:
    bool TryAcquire(int32_t self);
};

// Shared holds of TSpinLocks counted apart from their words, in slots on
// cache lines of their own chosen by the thread, so that the look-ups of many
// threads do not pass one line back and forth. One object serves a table of
// locks (a store's shards): a slot holds a counter per lock, side by side, so
// that a thread's counters share its own lines. A reader counts itself in its
// slot and goes on while the lock has no exclusive holder; otherwise it
// takes the lock shared as usual. Every exclusive holder of a lock must call
// WaitForReaders for it after its acquire, before it changes what the
// readers read.
class TSpinLockReaders {
  public:
    static constexpr uint32_t SLOTS = 16;

    // A shared hold: in a slot, or of the lock itself.
    class TGuard {
      public:
        TGuard(std::atomic<int32_t>* slot, TSpinLock* lock) : m_pSlot(slot), m_pLock(lock) {}
        TGuard(TGuard&& other) noexcept : m_pSlot(other.m_pSlot), m_pLock(other.m_pLock) {
            other.m_pSlot = nullptr;
            other.m_pLock = nullptr;
        }
        TGuard(const TGuard&) = delete;
        TGuard& operator=(const TGuard&) = delete;
        ~TGuard() {
            if (m_pSlot) m_pSlot->fetch_sub(1, std::memory_order_release);
            if (m_pLock) m_pLock->UnlockShared();
        }

      private:
        std::atomic<int32_t>* m_pSlot;
        TSpinLock* m_pLock;
    };

    // Counters for `locks` locks, numbered from 0.
    explicit TSpinLockReaders(uint32_t locks = 1);
    TSpinLockReaders(const TSpinLockReaders&) = delete;
    TSpinLockReaders& operator=(const TSpinLockReaders&) = delete;

    // Holds `lock`, the lock numbered `index`, shared; without slots (null)
    // it takes the lock itself.
    [[nodiscard]] static TGuard LockShared(TSpinLockReaders* readers, TSpinLock& lock, uint32_t index = 0);
    // Waits until no reader of the lock numbered `index` is counted in a
    // slot; the caller holds that lock exclusively, so that the readers who
    // come now take the lock itself.
    void WaitForReaders(uint32_t index);
    // The same for every lock of the table.
    void WaitForReaders();

  private:
    static constexpr uint32_t COUNTERS_PER_LINE = 16;
    struct alignas(64) TLine {
        std::atomic<int32_t> m_aCounters[COUNTERS_PER_LINE]{};
    };
    std::atomic<int32_t>& Counter(uint32_t slot, uint32_t index) {
        return m_pLines[slot * m_nLinesPerSlot + index / COUNTERS_PER_LINE].m_aCounters[index % COUNTERS_PER_LINE];
    }

    uint32_t m_nLocks;
    uint32_t m_nLinesPerSlot;
    std::unique_ptr<TLine[]> m_pLines;
};
