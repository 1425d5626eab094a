#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "registers/spin_lock.h"

namespace registers_spin_lock_test {

namespace {

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

TEST(SpinLock, RecursiveHoldNeedsAsManyReleases) {
    TSpinLock lock;
    lock.Acquire();
    lock.Acquire();
    lock.Acquire();
    std::atomic<bool> other{false};
    std::thread rival([&] {
        auto hold = lock.Lock();
        other = true;
    });
    lock.Unlock();
    lock.Unlock();
    Pause();
    EXPECT_EQ(lock.m_nLocked.load(), 1);
    EXPECT_FALSE(other.load()) << "another thread got the lock before the third release";
    lock.Unlock();
    rival.join();
    EXPECT_TRUE(other.load());
    EXPECT_EQ(lock.m_nLocked.load(), 0);
    EXPECT_EQ(lock.m_nOwnerThreadId.load(), 0);
}

TEST(SpinLock, ExclusiveHolderTakesItSharedAtOnce) {
    TSpinLock lock;
    auto exclusive = lock.Lock();
    {
        auto shared = lock.LockShared();
        EXPECT_EQ(lock.m_nSharedHolders.load(), 1);
    }
    EXPECT_EQ(lock.m_nSharedHolders.load(), 0);
    exclusive.Release();
    EXPECT_EQ(lock.m_nLocked.load(), 0);
}

TEST(SpinLock, ReadersWaitForTheWriterAndShareAmongThemselves) {
    TSpinLock lock;
    auto a = lock.LockShared();
    auto b = lock.LockShared();
    EXPECT_EQ(lock.m_nSharedHolders.load(), 2);
    std::atomic<bool> written{false}, readLater{false};
    std::thread writer([&] {
        auto hold = lock.Lock();
        written = true;
    });
    Pause();
    EXPECT_FALSE(written.load()) << "the writer must wait for the shared holders";
    a.Release();
    b.Release();
    writer.join();
    EXPECT_TRUE(written.load());

    auto exclusive = lock.Lock();
    std::thread reader([&] {
        auto hold = lock.LockShared();
        readLater = true;
    });
    Pause();
    EXPECT_FALSE(readLater.load()) << "a reader must wait while the writer holds the lock";
    exclusive.Release();
    reader.join();
    EXPECT_TRUE(readLater.load());
}

TEST(SpinLock, CountsStayExactUnderContention) {
    TSpinLock lock;
    long counter = 0;
    std::atomic<long> reads{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                if ((i + t) % 3 == 0) {
                    auto hold = lock.LockShared();
                    reads += counter >= 0;
                } else {
                    auto hold = lock.Lock();
                    ++counter;
                }
            }
        });
    for (auto& th : threads) th.join();
    long writes = 0;
    for (int t = 0; t < 6; ++t)
        for (int i = 0; i < 2000; ++i) writes += (i + t) % 3 != 0;
    EXPECT_EQ(counter, writes);
    EXPECT_EQ(lock.m_nSharedHolders.load(), 0);
    EXPECT_EQ(lock.m_nWaitingWriters.load(), 0);
}

// Readers on many threads must never see a writer's two words half written,
// and a writer must never wait for ever on the readers' counts.
TEST(SpinLock, ManyReadersNeverSeeAHalfWrite) {
    TSpinLock lock;
    long first = 0, second = 0;
    std::atomic<long> torn{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20000; ++i) {
                if (i % 50 == t) {
                    auto hold = lock.Lock();
                    ++first;
                    ++second;
                } else {
                    auto hold = lock.LockShared();
                    if (first != second) ++torn;
                }
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(first, 8 * 400);
    EXPECT_EQ(second, first);
    EXPECT_EQ(lock.m_nSharedHolders.load(), 0);
}

// The same through reader slots: readers counted in their slots must never
// overlap a writer that holds the lock and waited for them, and readers that
// come while the writer holds it must take the lock itself. The words are
// written and read with a gap between them to widen any overlap; readers
// and a writer also take the lock recursively and shared as its holder.
TEST(SpinLock, ReaderSlotsNeverOverlapAWriter) {
    TSpinLock lock;
    TSpinLockReaders readers;
    std::atomic<long> first{0}, second{0};
    std::atomic<long> torn{0};
    auto gap = [] {
        for (int k = 0; k < 20; ++k) std::atomic_signal_fence(std::memory_order_seq_cst);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40000; ++i) {
                if (i % 64 == t) {
                    auto hold = lock.Lock();
                    readers.WaitForReaders();
                    first.store(first.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
                    gap();
                    {
                        // The holder's own look-up goes through the lock.
                        auto own = TSpinLockReaders::LockShared(&readers, lock);
                        gap();
                    }
                    second.store(second.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
                } else {
                    auto hold = TSpinLockReaders::LockShared(i % 97 == 0 ? nullptr : &readers, lock);
                    long a = second.load(std::memory_order_relaxed);
                    gap();
                    long b = first.load(std::memory_order_relaxed);
                    if (a != b) ++torn;
                }
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(first.load(), 8 * 625);
    EXPECT_EQ(second.load(), first.load());
    EXPECT_EQ(lock.m_nSharedHolders.load(), 0);
    EXPECT_EQ(lock.m_nLocked.load(), 0);
}

// One reader table for several locks (a store's shards): a reader of one
// lock never overlaps that lock's writer, and the locks' counters, side by
// side on one line of a slot, do not stand in for one another (a writer
// that waited for the wrong lock's readers would let a reader tear).
TEST(SpinLock, ReaderTableKeepsEachLockApart) {
    constexpr uint32_t LOCKS = 40;  // more than one line of counters
    TSpinLock locks[LOCKS];
    TSpinLockReaders readers(LOCKS);
    std::atomic<long> first[LOCKS], second[LOCKS];
    for (uint32_t k = 0; k < LOCKS; ++k) first[k] = second[k] = 0;
    std::atomic<long> torn{0}, written{0};
    auto gap = [] {
        for (int k = 0; k < 20; ++k) std::atomic_signal_fence(std::memory_order_seq_cst);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            uint32_t x = 977u * uint32_t(t + 1);
            for (int i = 0; i < 40000; ++i) {
                x = x * 1103515245u + 12345u;
                // Few locks most of the time, so that readers and writers meet.
                const uint32_t k = (x >> 16) % (i % 4 == 0 ? LOCKS : 3);
                if (i % 16 == t) {
                    auto hold = locks[k].Lock();
                    readers.WaitForReaders(k);
                    first[k].store(first[k].load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
                    gap();
                    second[k].store(second[k].load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
                    ++written;
                } else {
                    auto hold = TSpinLockReaders::LockShared(&readers, locks[k], k);
                    long a = second[k].load(std::memory_order_relaxed);
                    gap();
                    long b = first[k].load(std::memory_order_relaxed);
                    if (a != b) ++torn;
                }
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(written.load(), 8 * 2500);
    for (uint32_t k = 0; k < LOCKS; ++k) {
        EXPECT_EQ(second[k].load(), first[k].load()) << k;
        EXPECT_EQ(locks[k].m_nSharedHolders.load(), 0) << k;
        EXPECT_EQ(locks[k].m_nLocked.load(), 0) << k;
    }
}

} // namespace

}  // namespace registers_spin_lock_test
