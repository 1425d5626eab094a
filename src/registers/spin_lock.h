// The reader/writer spin lock of the position stores: recursive for its
// exclusive holder, which may also take it shared; shared acquirers wait
// while a writer has announced itself. It never blocks in the kernel: a
// waiter spins and, after a fixed number of tries, yields between tries.
#pragma once
#include <atomic>
#include <cstdint>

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
