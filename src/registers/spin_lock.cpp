#include "registers/spin_lock.h"

#include "platform/system.h"

namespace {

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Spins while `busy` holds: SPINS_BEFORE_YIELD reads back to back, then a
// yield of the time slice between reads.
template <class Busy> void WaitWhile(Busy busy) {
    for (int i = 0; i < TSpinLock::SPINS_BEFORE_YIELD; ++i) {
        if (!busy()) return;
        CpuRelax();
    }
    while (busy()) platform::YieldThread();
}

} // namespace

bool TSpinLock::TryAcquire(int32_t self) {
    if (m_nLocked.load(std::memory_order_relaxed) == 0 && m_nLocked.exchange(1, std::memory_order_seq_cst) == 0) {
        m_nOwnerThreadId.store(self, std::memory_order_relaxed);
        return true;
    }
    if (m_nOwnerThreadId.load(std::memory_order_relaxed) == self) {
        m_nRecursion.store(m_nRecursion.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return true;
    }
    return false;
}

void TSpinLock::Acquire() {
    const int32_t self = static_cast<int32_t>(platform::CurrentThreadOrdinal());
    bool won = false;
    for (int i = 0; i <= SPINS_BEFORE_YIELD && !won; ++i) {
        won = TryAcquire(self);
        if (!won) CpuRelax();
    }
    // The second series: the failed try that ended the first is followed by
    // SPINS_BEFORE_YIELD immediate re-tries, then a yield before each further
    // one (128,001 tries in all before the first yield).
    for (int retries = 0; !won;) {
        if (retries < SPINS_BEFORE_YIELD) {
            ++retries;
            CpuRelax();
        } else {
            platform::YieldThread();
        }
        won = TryAcquire(self);
    }
    // Wait for the shared holders to leave; new ones hold back meanwhile.
    m_nWaitingWriters.fetch_add(1, std::memory_order_seq_cst);
    WaitWhile([this] { return m_nSharedHolders.load(std::memory_order_seq_cst) > 0; });
    m_nWaitingWriters.fetch_sub(1, std::memory_order_seq_cst);
}

void TSpinLock::Unlock() {
    int32_t recursion = m_nRecursion.load(std::memory_order_relaxed);
    if (recursion != 0) {
        m_nRecursion.store(recursion - 1, std::memory_order_relaxed);
        return;
    }
    m_nOwnerThreadId.store(0, std::memory_order_relaxed);
    m_nLocked.exchange(0, std::memory_order_release);
}

void TSpinLock::AcquireShared() {
    const int32_t self = static_cast<int32_t>(platform::CurrentThreadOrdinal());
    if (!(m_nLocked.load(std::memory_order_acquire) != 0 && m_nOwnerThreadId.load(std::memory_order_relaxed) == self)) {
        WaitWhile([this] { return m_nWaitingWriters.load(std::memory_order_relaxed) > 0; });
        WaitWhile([this] { return m_nLocked.load(std::memory_order_relaxed) > 0; });
    }
    for (;;) {
        m_nSharedHolders.fetch_add(1, std::memory_order_seq_cst);
        if (m_nLocked.load(std::memory_order_seq_cst) <= 0 || m_nOwnerThreadId.load(std::memory_order_relaxed) == self)
            return;
        m_nSharedHolders.fetch_sub(1, std::memory_order_seq_cst);
        while (m_nLocked.load(std::memory_order_relaxed) > 0) platform::YieldThread();
    }
}

TSpinLockReaders::TSpinLockReaders(uint32_t locks)
    : m_nLocks(locks), m_nLinesPerSlot((locks + COUNTERS_PER_LINE - 1) / COUNTERS_PER_LINE),
      m_pLines(std::make_unique<TLine[]>(size_t(SLOTS) * m_nLinesPerSlot)) {}

TSpinLockReaders::TGuard TSpinLockReaders::LockShared(TSpinLockReaders* readers, TSpinLock& lock, uint32_t index) {
    if (readers) {
        std::atomic<int32_t>& slot = readers->Counter(platform::CurrentThreadOrdinal() % SLOTS, index);
        // Counted first, then the lock read: an exclusive acquirer exchanges
        // the lock word first, then reads the slots, so one of the two sees
        // the other (both sequentially consistent).
        slot.fetch_add(1, std::memory_order_seq_cst);
        if (lock.m_nLocked.load(std::memory_order_seq_cst) == 0) return TGuard(&slot, nullptr);
        slot.fetch_sub(1, std::memory_order_release);
    }
    lock.AcquireShared();
    return TGuard(nullptr, &lock);
}

void TSpinLockReaders::WaitForReaders(uint32_t index) {
    for (uint32_t slot = 0; slot < SLOTS; ++slot) {
        std::atomic<int32_t>& counter = Counter(slot, index);
        WaitWhile([&counter] { return counter.load(std::memory_order_seq_cst) > 0; });
    }
}

void TSpinLockReaders::WaitForReaders() {
    for (uint32_t index = 0; index < m_nLocks; ++index) WaitForReaders(index);
}
