#include "platform/threads.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <new>
#include <thread>
#include <vector>

#include <errno.h>
#include <linux/futex.h>
#include <time.h>
#include <limits.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/system.h"

namespace platform {

namespace {

std::atomic<uint32_t> g_nNextThreadId{1};

using Clock = std::chrono::steady_clock;

Clock::time_point DeadlineOf(uint32_t timeoutMs) {
    return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

long CurrentTid() { return static_cast<long>(syscall(SYS_gettid)); }

// The futex word of an atomic: the kernel compares and sleeps on its 32 bits.
uint32_t* FutexAddress(const std::atomic<uint32_t>& word) {
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
    return reinterpret_cast<uint32_t*>(const_cast<std::atomic<uint32_t>*>(&word));
}

// Sleeps while `word` holds `expected`, until a wake or the deadline (none
// when kWaitInfinite). It may return early; the callers test again.
void FutexWaitUntil(const std::atomic<uint32_t>& word, uint32_t expected, bool infinite, Clock::time_point deadline) {
    if (infinite) {
        syscall(SYS_futex, FutexAddress(word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
        return;
    }
    // The steady clock is CLOCK_MONOTONIC, the clock of an absolute bitset wait.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
    if (ns <= 0) return;
    timespec at{};
    at.tv_sec = time_t(ns / 1000000000);
    at.tv_nsec = long(ns % 1000000000);
    syscall(SYS_futex, FutexAddress(word), FUTEX_WAIT_BITSET_PRIVATE, expected, &at, nullptr, FUTEX_BITSET_MATCH_ANY);
}

// Wakes the sleepers of `word`; never blocks.
void FutexWake(const std::atomic<uint32_t>& word, int count = INT_MAX) {
    syscall(SYS_futex, FutexAddress(word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}

} // namespace

// The signal of one wait over a set of threads: the first of them to end sets
// and wakes it. It lives on the waiter's stack, linked into each thread it
// waits for through one entry per thread.
struct SetSignal {
    std::atomic<uint32_t> m_nFired{0};
};

struct SetWatch {
    SetSignal* m_pSignal = nullptr;
    SetWatch* m_pPrev = nullptr;
    SetWatch* m_pNext = nullptr;
    Thread::State* m_pState = nullptr; // the thread it is linked into; null when not linked
};

struct Thread::State {
    ThreadProc m_pProc = nullptr;
    void* m_pArg = nullptr;
    uint32_t m_nId = 0;
    int m_nBaseNice = 0;
    // 1 once the procedure returned: the futex word its own waiters sleep on.
    std::atomic<uint32_t> m_nDone{0};
    std::atomic<uint32_t> m_nExitCode{0};
    std::atomic<long> m_nTid{0};
    std::atomic<int32_t> m_nPriority{kPriorityNormal};
    // The set waits watching this thread. The lock is this thread's own, held
    // for a few pointer moves only: an ending thread never waits for the
    // waiters of other threads.
    std::mutex m_WatchMutex;
    SetWatch* m_pWatches = nullptr;

    void ApplyPriority() {
        long tid = m_nTid.load();
        if (tid == 0) return; // the thread applies it itself when it starts
        int nice = m_nBaseNice + NiceOffsetOfPriority(m_nPriority.load());
        if (nice > 19) nice = 19;
        if (nice < -20) nice = -20;
        (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice); // a refusal is no error
    }

    bool IsDone() const { return m_nDone.load(std::memory_order_acquire) != 0; }

    // Links the watch; false (nothing linked) when the thread has already ended.
    bool Link(SetWatch& watch) {
        std::lock_guard lock(m_WatchMutex);
        if (IsDone()) return false;
        watch.m_pState = this;
        watch.m_pPrev = nullptr;
        watch.m_pNext = m_pWatches;
        if (m_pWatches) m_pWatches->m_pPrev = &watch;
        m_pWatches = &watch;
        return true;
    }

    void Unlink(SetWatch& watch) {
        std::lock_guard lock(m_WatchMutex);
        if (watch.m_pPrev)
            watch.m_pPrev->m_pNext = watch.m_pNext;
        else
            m_pWatches = watch.m_pNext;
        if (watch.m_pNext) watch.m_pNext->m_pPrev = watch.m_pPrev;
        watch.m_pState = nullptr;
    }

    // The end of the thread: the exit code, then the done flag, then the
    // wakes. A set wait unlinks under the same lock before its signal goes,
    // so the signals woken here are still alive.
    void Finish(uint32_t code) {
        m_nExitCode.store(code, std::memory_order_relaxed);
        {
            std::lock_guard lock(m_WatchMutex);
            m_nDone.store(1, std::memory_order_release);
            for (SetWatch* w = m_pWatches; w; w = w->m_pNext) {
                w->m_pSignal->m_nFired.store(1, std::memory_order_release);
                FutexWake(w->m_pSignal->m_nFired, 1);
            }
        }
        FutexWake(m_nDone);
    }

    // Waits for this thread alone until the deadline; true when it ended.
    bool WaitUntil(bool infinite, Clock::time_point deadline) const {
        while (!IsDone()) {
            if (!infinite && Clock::now() >= deadline) return false;
            FutexWaitUntil(m_nDone, 0, infinite, deadline);
        }
        return true;
    }
};

namespace {

void* ThreadTrampoline(void* raw) {
    auto* holder = static_cast<std::shared_ptr<Thread::State>*>(raw);
    std::shared_ptr<Thread::State> state = std::move(*holder);
    delete holder;
    state->m_nTid.store(CurrentTid());
    state->ApplyPriority();
    state->Finish(state->m_pProc(state->m_pArg));
    return nullptr;
}

} // namespace

int NiceOffsetOfPriority(int32_t priority) {
    if (priority >= kPriorityTimeCritical) return -10;
    if (priority >= kPriorityHighest) return -5;
    if (priority >= kPriorityAboveNormal) return -2;
    if (priority >= kPriorityNormal) return 0;
    if (priority >= kPriorityBelowNormal) return 2;
    if (priority >= kPriorityLowest) return 5;
    // The idle hint stays below the lowest, but not at the bottom of the
    // scale: a nice level cannot be lowered again without a right the user
    // seldom has, and at 19 a busy machine's other programs leave such a
    // thread so little processor time that a stop takes it hundreds of
    // milliseconds to see.
    return 6;
}

Thread Thread::Start(ThreadProc proc, void* arg, size_t stackBytes, int32_t priority) {
    auto state = std::make_shared<State>();
    state->m_pProc = proc;
    state->m_pArg = arg;
    state->m_nId = g_nNextThreadId.fetch_add(1);
    state->m_nPriority.store(priority);
    // The hint is relative to the process's own level, which its first thread
    // holds: a thread started by a thread of lowered priority is not lowered twice.
    errno = 0;
    int base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    state->m_nBaseNice = errno == 0 ? base : 0;

    long page = sysconf(_SC_PAGESIZE);
    if (page <= 0) page = 4096;
    size_t minimum = PTHREAD_STACK_MIN;
    if (stackBytes < minimum) stackBytes = minimum;
    stackBytes = (stackBytes + size_t(page) - 1) / size_t(page) * size_t(page);

    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return Thread();
    bool ok = pthread_attr_setstacksize(&attr, stackBytes) == 0;
    // Detached from the start: the waits use the thread's own done flag, and a
    // thread that ended is gone, its stack freed, whoever still holds a handle.
    ok = ok && pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED) == 0;
    auto* holder = new std::shared_ptr<State>(state);
    pthread_t thread{};
    ok = ok && pthread_create(&thread, &attr, ThreadTrampoline, holder) == 0;
    pthread_attr_destroy(&attr);
    if (!ok) {
        delete holder;
        return Thread();
    }
    Thread t;
    t.m_pState = std::move(state);
    return t;
}

bool Thread::Done() const { return !m_pState || m_pState->IsDone(); }

bool Thread::Wait(uint32_t timeoutMs) const {
    if (Done()) return true;
    if (timeoutMs == 0) return false;
    const bool infinite = timeoutMs == kWaitInfinite;
    return m_pState->WaitUntil(infinite, infinite ? Clock::time_point{} : DeadlineOf(timeoutMs));
}

uint32_t Thread::ExitCode() const {
    return m_pState && m_pState->IsDone() ? m_pState->m_nExitCode.load(std::memory_order_relaxed) : 0;
}

uint32_t Thread::Id() const { return m_pState ? m_pState->m_nId : 0; }

int32_t Thread::Priority() const { return m_pState ? m_pState->m_nPriority.load() : kPriorityNormal; }

namespace {

int FirstDone(std::span<const Thread> threads) {
    for (size_t i = 0; i < threads.size(); ++i)
        if (threads[i].Done()) return static_cast<int>(i);
    return -1;
}

// Most sets are a level's threads (at most 64): their watches need no allocation.
constexpr size_t kWatchesOnStack = 64;

} // namespace

// Links one watch into every thread of the set that still runs, sleeps on the
// set's own signal until one of them ends or the time runs out, and unlinks
// them all again before the signal goes.
int WaitAny(std::span<const Thread> threads, uint32_t timeoutMs) {
    int found = FirstDone(threads);
    if (found >= 0 || timeoutMs == 0 || threads.empty()) return found;
    const bool infinite = timeoutMs == kWaitInfinite;
    const Clock::time_point deadline = infinite ? Clock::time_point{} : DeadlineOf(timeoutMs);

    SetWatch onStack[kWatchesOnStack];
    std::unique_ptr<SetWatch[]> onHeap;
    SetWatch* watches = onStack;
    if (threads.size() > kWatchesOnStack) {
        onHeap.reset(new (std::nothrow) SetWatch[threads.size()]);
        if (!onHeap) {
            // No room for the watches: the set is polled instead.
            while ((found = FirstDone(threads)) < 0 && (infinite || Clock::now() < deadline)) SleepMs(1);
            return found;
        }
        watches = onHeap.get();
    }
    SetSignal signal;
    bool ended = false;
    size_t linked = 0;
    for (; linked < threads.size(); ++linked) {
        watches[linked].m_pSignal = &signal;
        if (!threads[linked].m_pState->Link(watches[linked])) {
            ended = true;
            break;
        }
    }
    if (!ended) {
        while (signal.m_nFired.load(std::memory_order_acquire) == 0) {
            if (!infinite && Clock::now() >= deadline) break;
            FutexWaitUntil(signal.m_nFired, 0, infinite, deadline);
        }
    }
    for (size_t i = 0; i < linked; ++i)
        if (Thread::State* state = watches[i].m_pState) state->Unlink(watches[i]);
    return FirstDone(threads);
}

bool WaitAll(std::span<const Thread> threads, uint32_t timeoutMs) {
    const bool infinite = timeoutMs == kWaitInfinite;
    const Clock::time_point deadline = infinite || timeoutMs == 0 ? Clock::time_point{} : DeadlineOf(timeoutMs);
    for (const Thread& t : threads) {
        if (t.Done()) continue;
        if (timeoutMs == 0 || !t.m_pState->WaitUntil(infinite, deadline)) return false;
    }
    return true;
}

void CriticalSection::lock() {
    for (uint32_t i = 0; i < m_nSpinCount; ++i) {
        if (m_Mutex.try_lock()) return;
    }
    m_Mutex.lock();
}

void Event::Set() {
    {
        std::lock_guard lock(m_Mutex);
        m_bSet = true;
    }
    if (m_bManualReset)
        m_Cv.notify_all();
    else
        m_Cv.notify_one();
}

void Event::Reset() {
    std::lock_guard lock(m_Mutex);
    m_bSet = false;
}

bool Event::IsSet() const {
    std::lock_guard lock(m_Mutex);
    return m_bSet;
}

bool Event::Wait(uint32_t timeoutMs) {
    std::unique_lock lock(m_Mutex);
    auto set = [&] { return m_bSet; };
    bool ok;
    if (timeoutMs == kWaitInfinite) {
        m_Cv.wait(lock, set);
        ok = true;
    } else {
        ok = m_Cv.wait_until(lock, DeadlineOf(timeoutMs), set);
    }
    if (ok && !m_bManualReset) m_bSet = false;
    return ok;
}

namespace {

struct TParallelLoop {
    uint64_t m_nCount;
    const std::function<void(uint64_t, unsigned)>* m_pBody;
    std::atomic<uint64_t> m_nNext{0};
    std::atomic<bool> m_bFailed{false};
    std::mutex m_Mutex;
    std::exception_ptr m_pError;
};

struct TParallelWorker {
    TParallelLoop* m_pLoop;
    unsigned m_nWorker;
};

uint32_t ParallelLoopWorker(void* arg) {
    const TParallelWorker& w = *static_cast<TParallelWorker*>(arg);
    TParallelLoop& loop = *w.m_pLoop;
    try {
        for (uint64_t i; !loop.m_bFailed.load(std::memory_order_relaxed) &&
                         (i = loop.m_nNext.fetch_add(1, std::memory_order_relaxed)) < loop.m_nCount;)
            (*loop.m_pBody)(i, w.m_nWorker);
    } catch (...) {
        std::lock_guard<std::mutex> lock(loop.m_Mutex);
        if (!loop.m_pError) loop.m_pError = std::current_exception();
        loop.m_bFailed.store(true);
    }
    return 0;
}

} // namespace

void ParallelFor(uint64_t count, unsigned workers, int32_t priority,
                 const std::function<void(uint64_t, unsigned)>& body, const std::function<void()>& whileWaiting,
                 uint32_t stepMs) {
    if (count == 0) return;
    const unsigned cores = std::max(1u, PhysicalProcessorCount());
    workers = std::clamp(workers, 1u, cores);
    if (uint64_t(workers) > count) workers = unsigned(count);
    TParallelLoop loop;
    loop.m_nCount = count;
    loop.m_pBody = &body;
    std::vector<TParallelWorker> records(workers);
    std::vector<Thread> threads;
    for (unsigned k = 0; k < workers; ++k) {
        records[k] = {&loop, k};
        Thread t = Thread::Start(ParallelLoopWorker, &records[k], (size_t(1) << 20) * kSanitizerStackFactor, priority);
        if (t) threads.push_back(t);
    }
    if (threads.empty()) {
        // No thread could be had: the caller's thread does the work.
        records[0] = {&loop, 0};
        ParallelLoopWorker(&records[0]);
    }
    while (!WaitAll(threads, stepMs))
        if (whileWaiting) whileWaiting();
    if (loop.m_pError) std::rethrow_exception(loop.m_pError);
}

namespace {

// The flag waits sleep on a futex word of their own flag's bucket: a change
// wakes the sleepers of that bucket only (those of other flags hashed there
// too: they test their flag again), and never waits for any of them. The
// count of sleepers lets a change that nobody waits for skip the wake.
struct alignas(64) TFlagBucket {
    std::atomic<uint32_t> m_nSequence{0};
    std::atomic<uint32_t> m_nSleepers{0};
};

constexpr size_t kFlagBuckets = 64;
TFlagBucket g_aFlagBuckets[kFlagBuckets];

TFlagBucket& BucketOf(const std::atomic<uint8_t>& flag) {
    const auto address = reinterpret_cast<uintptr_t>(&flag);
    return g_aFlagBuckets[(address ^ (address >> 6) ^ (address >> 12)) % kFlagBuckets];
}

void WakeBucket(TFlagBucket& bucket) {
    if (bucket.m_nSleepers.load(std::memory_order_seq_cst) == 0) return;
    bucket.m_nSequence.fetch_add(1, std::memory_order_seq_cst);
    FutexWake(bucket.m_nSequence);
}

} // namespace

void SleepUntilFlagChanges(const std::atomic<uint8_t>& flag, uint8_t seen, uint32_t maxMs) {
    TFlagBucket& bucket = BucketOf(flag);
    const Clock::time_point deadline = DeadlineOf(maxMs);
    // The sleeper is counted and reads the sequence before it reads the flag,
    // and a changer reads the count after its store: either the sleeper sees
    // the new value, or the changer sees the sleeper and moves the sequence,
    // so the futex wait returns at once. No change is missed.
    bucket.m_nSleepers.fetch_add(1, std::memory_order_seq_cst);
    for (;;) {
        const uint32_t sequence = bucket.m_nSequence.load(std::memory_order_seq_cst);
        if (flag.load(std::memory_order_seq_cst) != seen || Clock::now() >= deadline) break;
        FutexWaitUntil(bucket.m_nSequence, sequence, false, deadline);
    }
    bucket.m_nSleepers.fetch_sub(1, std::memory_order_relaxed);
}

void NotifyFlagChanged(const std::atomic<uint8_t>& flag) {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    WakeBucket(BucketOf(flag));
}

void NotifyFlagChanged() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    for (TFlagBucket& bucket : g_aFlagBuckets) WakeBucket(bucket);
}

} // namespace platform
