#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <span>
#include <thread>
#include <string>
#include <vector>

#include "platform/threads.h"
#include "support/live_threads.h"

#include <errno.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform_threads_test {

namespace {

using platform::Event;
using platform::NotifyFlagChanged;
using platform::SleepUntilFlagChanges;
using platform::Thread;
using platform::WaitAll;

struct Gate {
    Event go;
    uint32_t code = 0;
};

uint32_t WaitForGate(void* arg) {
    auto* g = static_cast<Gate*>(arg);
    g->go.Wait();
    return g->code;
}

TEST(Threads, WaitAnyReturnsTheFirstFinisher) {
    Gate gates[3];
    for (int i = 0; i < 3; ++i) gates[i].code = 10 + i;
    std::vector<Thread> threads;
    for (auto& g : gates) threads.push_back(Thread::Start(WaitForGate, &g, 1 << 20));
    for (auto& t : threads) ASSERT_TRUE(t.Valid());

    EXPECT_EQ(platform::WaitAny(threads, 0), -1); // a poll: nobody finished
    EXPECT_EQ(platform::WaitAny(threads, 20), -1); // a short time-out runs out
    EXPECT_FALSE(platform::WaitAll(threads, 0));

    gates[2].go.Set();
    EXPECT_EQ(platform::WaitAny(threads, platform::kWaitInfinite), 2);
    EXPECT_EQ(threads[2].ExitCode(), 12u);
    EXPECT_TRUE(threads[2].Done());
    EXPECT_FALSE(threads[0].Done());

    gates[0].go.Set();
    gates[1].go.Set();
    EXPECT_TRUE(platform::WaitAll(threads, 5000));
    EXPECT_EQ(threads[0].ExitCode(), 10u);
    EXPECT_NE(threads[0].Id(), threads[1].Id());
}

TEST(Threads, WaitAnyOverSixtyFourThreads) {
    std::vector<Gate> gates(64);
    std::vector<Thread> threads;
    for (auto& g : gates) threads.push_back(Thread::Start(WaitForGate, &g, 1 << 20, platform::kPriorityBelowNormal));
    gates[37].go.Set();
    EXPECT_EQ(platform::WaitAny(threads, 5000), 37);
    for (auto& g : gates) g.go.Set();
    EXPECT_TRUE(platform::WaitAll(threads, 5000));
}

// Live threads of this process, as the system counts them.
int LiveThreads() { return LiveThreadsOf("self"); }

// Two waits over overlapping sets and one over a single thread sleep at once:
// each is woken by a thread of its own set, with the index of that thread in
// its own span, and the waits that no end concerns run out their time.
TEST(Threads, OverlappingWaitsEachWakeOnTheirOwnSet) {
    Gate gates[4];
    for (int i = 0; i < 4; ++i) gates[i].code = 20 + i;
    std::vector<Thread> all;
    for (auto& g : gates) all.push_back(Thread::Start(WaitForGate, &g, 1 << 20));
    const std::vector<Thread> low{all[0], all[1], all[2]}, high{all[3], all[2]};
    struct TWaits {
        const std::vector<Thread>* set;
        std::atomic<int> index{-2};
    } lowWait{&low}, highWait{&high}, lateWait{&low};
    auto waitAny = [](void* arg) -> uint32_t {
        auto& w = *static_cast<TWaits*>(arg);
        w.index.store(platform::WaitAny(*w.set, 30000));
        return 0;
    };
    Thread a = Thread::Start(waitAny, &lowWait, 1 << 20), b = Thread::Start(waitAny, &highWait, 1 << 20);
    // Not woken by an end outside its set: the third of the low set ends later.
    EXPECT_EQ(platform::WaitAny(std::span(all).subspan(3), 30), -1);
    gates[2].go.Set();
    ASSERT_TRUE(a.Wait(30000));
    ASSERT_TRUE(b.Wait(30000));
    EXPECT_EQ(lowWait.index.load(), 2);
    EXPECT_EQ(highWait.index.load(), 1);
    EXPECT_EQ(all[2].ExitCode(), 22u);
    EXPECT_EQ(all[0].ExitCode(), 0u); // still running: no code yet
    // An ended member answers at once, the lowest index among those ended.
    Thread c = Thread::Start(waitAny, &lateWait, 1 << 20);
    ASSERT_TRUE(c.Wait(30000));
    EXPECT_EQ(lateWait.index.load(), 2);
    gates[0].go.Set();
    ASSERT_TRUE(all[0].Wait(30000));
    EXPECT_EQ(platform::WaitAny(low, 0), 0);
    EXPECT_FALSE(platform::WaitAll(all, 20)); // two still run: the time-out holds
    gates[1].go.Set();
    gates[3].go.Set();
    EXPECT_TRUE(platform::WaitAll(all, 30000));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(all[i].ExitCode(), uint32_t(20 + i));
    // Invalid handles count as ended.
    const std::vector<Thread> none{Thread(), all[0]};
    EXPECT_EQ(platform::WaitAny(none, 0), 0);
    EXPECT_TRUE(platform::WaitAll(none, 0));
}

// A set too large for the watches kept on the stack is waited for the same way.
TEST(Threads, WaitAnyOverMoreThreadsThanTheStackWatches) {
    std::vector<Gate> gates(100);
    std::vector<Thread> threads;
    for (auto& g : gates) threads.push_back(Thread::Start(WaitForGate, &g, 1 << 16));
    std::atomic<bool> asleep{false};
    struct TArgs {
        std::vector<Gate>* gates;
        std::atomic<bool>* asleep;
    } args{&gates, &asleep};
    Thread setter = Thread::Start(
        [](void* arg) -> uint32_t {
            auto& a = *static_cast<TArgs*>(arg);
            while (!a.asleep->load()) std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            (*a.gates)[83].go.Set();
            return 0;
        },
        &args, 1 << 20);
    asleep.store(true);
    EXPECT_EQ(platform::WaitAny(threads, 30000), 83);
    for (auto& g : gates) g.go.Set();
    EXPECT_TRUE(platform::WaitAll(threads, 30000));
    EXPECT_TRUE(setter.Wait(30000));
}

// Threads that ended are gone although their handles are kept: a search keeps
// the handles of its finished workers until it leaves the node.
TEST(Threads, EndedThreadsLeaveNoLiveThreadBehind) {
    const int before = LiveThreads();
    ASSERT_GT(before, 0);
    std::vector<Thread> kept;
    for (int round = 0; round < 10; ++round)
        for (int i = 0; i < 20; ++i) {
            Thread t = Thread::Start([](void*) -> uint32_t { return 7; }, nullptr, 1 << 16);
            ASSERT_TRUE(t.Valid());
            kept.push_back(t);
        }
    ASSERT_TRUE(platform::WaitAll(kept, 30000));
    for (const Thread& t : kept) EXPECT_EQ(t.ExitCode(), 7u);
    // A thread leaves the system's count a moment after its procedure returned.
    int now = LiveThreads();
    for (int i = 0; i < 3000 && now > before; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        now = LiveThreads();
    }
    EXPECT_LE(now, before);
}

// Recurses until the frames below the first one span `target` bytes.
struct DeepCall {
    const char* top = nullptr;
    size_t target = 0;
    size_t reached = 0;
};

__attribute__((noinline)) size_t Recurse(DeepCall& d, int depth) {
    volatile char pad[4096];
    pad[0] = char(depth);
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    size_t used = size_t(d.top - here);
    if (used >= d.target) return used + pad[0] * 0;
    size_t r = Recurse(d, depth + 1);
    return r + (pad[0] & 0);
}

uint32_t DeepRecursion(void* arg) {
    auto* d = static_cast<DeepCall*>(arg);
    d->top = static_cast<const char*>(__builtin_frame_address(0));
    d->reached = Recurse(*d, 0);
    return 1;
}

TEST(Threads, LargeStackHoldsADeepRecursion) {
    DeepCall d;
    d.target = size_t(32) << 20;
    Thread t = Thread::Start(DeepRecursion, &d, size_t(64) << 20);
    ASSERT_TRUE(t.Valid());
    ASSERT_TRUE(t.Wait(10000));
    EXPECT_EQ(t.ExitCode(), 1u);
    EXPECT_GE(d.reached, d.target);
}

TEST(Threads, PriorityHintsAreKeptAndNeverFail) {
    Gate g;
    Thread t = Thread::Start(WaitForGate, &g, 1 << 20, platform::kPriorityIdle);
    ASSERT_TRUE(t.Valid());
    EXPECT_EQ(t.Priority(), platform::kPriorityIdle);
    // A raise may be refused by the system: the thread runs all the same.
    Thread high = Thread::Start(WaitForGate, &g, 1 << 20, platform::kPriorityTimeCritical);
    ASSERT_TRUE(high.Valid());
    EXPECT_EQ(high.Priority(), platform::kPriorityTimeCritical);
    g.go.Set();
    EXPECT_TRUE(t.Wait());
    EXPECT_TRUE(high.Wait());
    EXPECT_LT(platform::NiceOffsetOfPriority(platform::kPriorityHighest), 0);
    EXPECT_EQ(platform::NiceOffsetOfPriority(platform::kPriorityNormal), 0);
    EXPECT_GT(platform::NiceOffsetOfPriority(platform::kPriorityLowest), 0);
    EXPECT_GT(platform::NiceOffsetOfPriority(platform::kPriorityIdle),
              platform::NiceOffsetOfPriority(platform::kPriorityLowest));
}

// A priority hint is relative to the process's level, not to the thread that
// starts the new one: a thread of the lowest priority starting one of normal
// priority does not hand its own lowering down.
TEST(Threads, PriorityHintIsRelativeToTheProcessNotToTheStarter) {
    struct TNested {
        int childNice = 100;
        bool starterLowered = false;
    } nested;
    Thread starter = Thread::Start(
        [](void* arg) -> uint32_t {
            auto& n = *static_cast<TNested*>(arg);
            errno = 0;
            const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
            n.starterLowered = errno == 0 && own > getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
            Thread child = Thread::Start(
                [](void* arg) -> uint32_t {
                    static_cast<TNested*>(arg)->childNice =
                        getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
                    return 0;
                },
                &n, 1 << 20, platform::kPriorityNormal);
            child.Wait();
            return 0;
        },
        &nested, 1 << 20, platform::kPriorityLowest);
    ASSERT_TRUE(starter.Wait(30000));
    if (!nested.starterLowered) GTEST_SKIP() << "the system kept the starter at the process's level";
    const int processNice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    // Going back up needs a right the user may lack; then the new thread stays
    // at its starter's level, which is no failure of the hint.
    rlimit niceLimit{};
    const bool mayRaise = geteuid() == 0 || (getrlimit(RLIMIT_NICE, &niceLimit) == 0 &&
                                             niceLimit.rlim_cur >= rlim_t(20 - processNice));
    if (!mayRaise) GTEST_SKIP() << "raising a thread's priority is not allowed here";
    EXPECT_EQ(nested.childNice, processNice);
}

TEST(Threads, DroppedHandleLetsTheThreadFinish) {
    std::atomic<int> ran{0};
    auto proc = [](void* arg) -> uint32_t {
        static_cast<std::atomic<int>*>(arg)->store(1);
        return 0;
    };
    {
        Thread t = Thread::Start(proc, &ran, 1 << 20);
        ASSERT_TRUE(t.Valid());
    }
    for (int i = 0; i < 5000 && !ran.load(); ++i) platform::Event().Wait(1);
    EXPECT_EQ(ran.load(), 1);
}

TEST(Locks, CriticalSectionIsReentrantAndMutexIsNot) {
    platform::CriticalSection cs(4000);
    cs.lock();
    EXPECT_TRUE(cs.try_lock());
    cs.unlock();
    cs.unlock();

    platform::Mutex m;
    m.lock();
    std::atomic<int> got{-1};
    auto proc = [](void* arg) -> uint32_t {
        auto* p = static_cast<std::pair<platform::Mutex*, std::atomic<int>*>*>(arg);
        p->second->store(p->first->try_lock() ? 1 : 0);
        return 0;
    };
    std::pair<platform::Mutex*, std::atomic<int>*> args{&m, &got};
    Thread t = Thread::Start(proc, &args, 1 << 20);
    ASSERT_TRUE(t.Wait(5000));
    EXPECT_EQ(got.load(), 0); // held by this thread
    m.unlock();
    EXPECT_TRUE(m.try_lock());
    m.unlock();
}

TEST(Events, ManualAndAutoReset) {
    Event manual(true, false);
    EXPECT_FALSE(manual.Wait(0));
    manual.Set();
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0)); // stays set
    manual.Reset();
    EXPECT_FALSE(manual.IsSet());

    Event automatic(false, true);
    EXPECT_TRUE(automatic.Wait(0));
    EXPECT_FALSE(automatic.Wait(0)); // let one waiter through
    EXPECT_FALSE(automatic.Wait(5));
}

// A held thread wakes when its flag changes, long before its poll step, and a
// flag that nobody changes lets it sleep out the step.
TEST(FlagWaits, ChangeWakesTheSleeperAndNoChangeSleepsOutTheStep) {
    using Clock = std::chrono::steady_clock;
    struct TSleeper {
        std::atomic<uint8_t> held{1};
        std::atomic<bool> asleep{false};
        std::atomic<int64_t> sleptMs{-1};
    } s;
    std::atomic<uint8_t>& held = s.held;
    Thread sleeper = Thread::Start(
        [](void* arg) -> uint32_t {
            auto& me = *static_cast<TSleeper*>(arg);
            const auto t0 = Clock::now();
            me.asleep.store(true);
            while (me.held.load() == 1)
                SleepUntilFlagChanges(me.held, 1, 60000);
            me.sleptMs.store(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
            return 0;
        },
        &s, 1 << 20);
    while (!s.asleep.load())
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    held = 0;
    NotifyFlagChanged(held);
    ASSERT_TRUE(sleeper.Wait(30000)); // a missed wake-up would sleep the full minute
    EXPECT_GE(s.sleptMs.load(), 15);

    // Already changed: no sleep at all. Unchanged: the whole step.
    const auto t0 = Clock::now();
    SleepUntilFlagChanges(held, 1, 60000);
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(30));
    const auto t1 = Clock::now();
    SleepUntilFlagChanges(held, 0, 30);
    EXPECT_GE(Clock::now() - t1, std::chrono::milliseconds(29));
    NotifyFlagChanged(); // nobody sleeps: returns at once
}

// Many sleepers and changers at once: every change reaches its sleeper.
TEST(FlagWaits, NoWakeUpIsLostAmongManyThreads) {
    constexpr int kPairs = 8, kRounds = 200;
    struct TPair {
        std::atomic<uint8_t> flag{0};
        std::atomic<int> seen{0};
    };
    std::vector<TPair> pairs(kPairs);
    std::vector<Thread> threads;
    for (TPair& pair : pairs)
        threads.push_back(Thread::Start(
            [](void* arg) -> uint32_t {
                auto& p = *static_cast<TPair*>(arg);
                for (int r = 0; r < kRounds; ++r) {
                    const uint8_t want = uint8_t(r % 2 ? 0 : 1);
                    while (p.flag.load() != want)
                        SleepUntilFlagChanges(p.flag, uint8_t(1 - want), 60000);
                    p.seen.store(r + 1);
                }
                return 0;
            },
            &pair, 1 << 20));
    // Half the changes wake the flag's own sleepers, half every sleeper.
    for (int r = 0; r < kRounds; ++r)
        for (TPair& pair : pairs) {
            pair.flag = uint8_t(r % 2 ? 0 : 1);
            if (&pair - pairs.data() < kPairs / 2)
                NotifyFlagChanged(pair.flag);
            else
                NotifyFlagChanged();
            while (pair.seen.load() != r + 1)
                std::this_thread::yield();
        }
    EXPECT_TRUE(WaitAll(threads, 30000));
}

TEST(ParallelFor, EveryIndexOnceWithOneStateEachWorker) {
    constexpr uint64_t kCount = 10000;
    std::vector<std::atomic<int>> hits(kCount);
    // A worker number belongs to one thread: its slot is never shared.
    std::vector<std::atomic<int>> busy(64);
    std::atomic<int> clashes{0}, waits{0};
    platform::ParallelFor(
        kCount, 4, platform::kPriorityBelowNormal,
        [&](uint64_t i, unsigned worker) {
            if (busy[worker].fetch_add(1) != 0) ++clashes;
            ++hits[i];
            busy[worker].fetch_sub(1);
        },
        [&] { ++waits; }, 1);
    for (const auto& h : hits)
        EXPECT_EQ(h.load(), 1);
    EXPECT_EQ(clashes.load(), 0);
    platform::ParallelFor(0, 4, 0, [&](uint64_t, unsigned) { ADD_FAILURE(); });
}

TEST(ParallelFor, FirstExceptionStopsTheLoopAndReachesTheCaller) {
    std::atomic<uint64_t> calls{0};
    EXPECT_THROW(platform::ParallelFor(1000000, 2, 0,
                                       [&](uint64_t i, unsigned) {
                                           ++calls;
                                           if (i == 10) throw std::string("Break loop");
                                       }),
                 std::string);
    EXPECT_LT(calls.load(), 1000000u);
}

} // namespace

}  // namespace platform_threads_test
