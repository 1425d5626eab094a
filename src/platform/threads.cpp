#include "platform/threads.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>
#include <vector>

#include <errno.h>
#include <limits.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/system.h"

namespace platform {

namespace {

// One signal for every thread end: waiters re-check their own threads' flags.
// Never destroyed: a detached thread may still finish while the process exits.
std::mutex& g_CompletionMutex = *new std::mutex;
std::condition_variable& g_CompletionCv = *new std::condition_variable;
std::atomic<uint32_t> g_nNextThreadId{1};

// One signal for every flag wait, as for thread ends; the count of sleepers
// lets a change that nobody waits for skip the lock.
std::mutex& g_FlagMutex = *new std::mutex;
std::condition_variable& g_FlagCv = *new std::condition_variable;
std::atomic<uint32_t> g_nFlagSleepers{0};

using Clock = std::chrono::steady_clock;

Clock::time_point DeadlineOf(uint32_t timeoutMs) {
    return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

long CurrentTid() { return static_cast<long>(syscall(SYS_gettid)); }

} // namespace

struct Thread::State {
    ThreadProc m_pProc = nullptr;
    void* m_pArg = nullptr;
    pthread_t m_Thread{};
    uint32_t m_nId = 0;
    int m_nBaseNice = 0;
    std::atomic<bool> m_bDone{false};
    std::atomic<uint32_t> m_nExitCode{0};
    std::atomic<long> m_nTid{0};
    std::atomic<int32_t> m_nPriority{kPriorityNormal};
    bool m_bStarted = false;

    void ApplyPriority() {
        long tid = m_nTid.load();
        if (tid == 0) return; // the thread applies it itself when it starts
        int nice = m_nBaseNice + NiceOffsetOfPriority(m_nPriority.load());
        if (nice > 19) nice = 19;
        if (nice < -20) nice = -20;
        (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice); // a refusal is no error
    }

    ~State() {
        if (!m_bStarted) return;
        if (pthread_equal(pthread_self(), m_Thread) || !m_bDone.load())
            pthread_detach(m_Thread);
        else
            pthread_join(m_Thread, nullptr);
    }
};

namespace {

void* ThreadTrampoline(void* raw) {
    auto* holder = static_cast<std::shared_ptr<Thread::State>*>(raw);
    std::shared_ptr<Thread::State> state = std::move(*holder);
    delete holder;
    state->m_nTid.store(CurrentTid());
    state->ApplyPriority();
    uint32_t code = state->m_pProc(state->m_pArg);
    state->m_nExitCode.store(code);
    {
        std::lock_guard lock(g_CompletionMutex);
        state->m_bDone.store(true);
    }
    g_CompletionCv.notify_all();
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
    return 19;
}

Thread Thread::Start(ThreadProc proc, void* arg, size_t stackBytes, int32_t priority) {
    auto state = std::make_shared<State>();
    state->m_pProc = proc;
    state->m_pArg = arg;
    state->m_nId = g_nNextThreadId.fetch_add(1);
    state->m_nPriority.store(priority);
    errno = 0;
    int base = getpriority(PRIO_PROCESS, 0);
    state->m_nBaseNice = errno == 0 ? base : 0;

    long page = sysconf(_SC_PAGESIZE);
    if (page <= 0) page = 4096;
    size_t minimum = PTHREAD_STACK_MIN;
    if (stackBytes < minimum) stackBytes = minimum;
    stackBytes = (stackBytes + size_t(page) - 1) / size_t(page) * size_t(page);

    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return Thread();
    bool ok = pthread_attr_setstacksize(&attr, stackBytes) == 0;
    auto* holder = new std::shared_ptr<State>(state);
    state->m_bStarted = true; // before the thread runs: it may drop the last reference
    ok = ok && pthread_create(&state->m_Thread, &attr, ThreadTrampoline, holder) == 0;
    pthread_attr_destroy(&attr);
    if (!ok) {
        state->m_bStarted = false;
        delete holder;
        return Thread();
    }
    Thread t;
    t.m_pState = std::move(state);
    return t;
}

bool Thread::Done() const { return !m_pState || m_pState->m_bDone.load(); }

bool Thread::Wait(uint32_t timeoutMs) const {
    if (Done()) return true;
    if (timeoutMs == 0) return false;
    std::unique_lock lock(g_CompletionMutex);
    auto done = [&] { return m_pState->m_bDone.load(); };
    if (timeoutMs == kWaitInfinite) {
        g_CompletionCv.wait(lock, done);
        return true;
    }
    return g_CompletionCv.wait_until(lock, DeadlineOf(timeoutMs), done);
}

uint32_t Thread::ExitCode() const { return m_pState ? m_pState->m_nExitCode.load() : 0; }

uint32_t Thread::Id() const { return m_pState ? m_pState->m_nId : 0; }

int32_t Thread::Priority() const { return m_pState ? m_pState->m_nPriority.load() : kPriorityNormal; }

namespace {

int FirstDone(std::span<const Thread> threads) {
    for (size_t i = 0; i < threads.size(); ++i)
        if (threads[i].Done()) return static_cast<int>(i);
    return -1;
}

bool AllDone(std::span<const Thread> threads) {
    for (const Thread& t : threads)
        if (!t.Done()) return false;
    return true;
}

template <class Pred> bool WaitFor(Pred pred, uint32_t timeoutMs) {
    if (pred()) return true;
    if (timeoutMs == 0) return false;
    std::unique_lock lock(g_CompletionMutex);
    if (timeoutMs == kWaitInfinite) {
        g_CompletionCv.wait(lock, pred);
        return true;
    }
    return g_CompletionCv.wait_until(lock, DeadlineOf(timeoutMs), pred);
}

} // namespace

int WaitAny(std::span<const Thread> threads, uint32_t timeoutMs) {
    if (threads.empty()) return -1;
    int found = -1;
    WaitFor([&] { return (found = FirstDone(threads)) >= 0; }, timeoutMs);
    return found;
}

bool WaitAll(std::span<const Thread> threads, uint32_t timeoutMs) {
    return WaitFor([&] { return AllDone(threads); }, timeoutMs);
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

void SleepUntilFlagChanges(const std::atomic<uint8_t>& flag, uint8_t seen, uint32_t maxMs) {
    std::unique_lock lock(g_FlagMutex);
    // The sleeper is counted before it reads the flag, and a changer reads the
    // count after its store: one of the two sees the other, so no change is missed.
    g_nFlagSleepers.fetch_add(1, std::memory_order_seq_cst);
    g_FlagCv.wait_until(lock, DeadlineOf(maxMs), [&] { return flag.load(std::memory_order_seq_cst) != seen; });
    g_nFlagSleepers.fetch_sub(1, std::memory_order_relaxed);
}

void NotifyFlagChanged() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (g_nFlagSleepers.load(std::memory_order_seq_cst) == 0) return;
    { std::lock_guard lock(g_FlagMutex); }
    g_FlagCv.notify_all();
}

} // namespace platform
