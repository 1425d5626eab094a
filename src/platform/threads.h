// Threads, locks and events: the engine's few needs of the operating system's
// threading, over pthreads and the standard library.
//
// A thread is started with an explicit stack size and a priority hint, can be
// polled, waited for with a time-out, and waited for in groups (any or all).
// Waiting never spins, and an ending thread wakes only its own waiters: the
// waits for it alone sleep on its done flag, a wait over a set on a signal of
// its own that each thread of the set fires when it ends.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

namespace platform {

constexpr uint32_t kWaitInfinite = 0xFFFFFFFFu;

// Priority hints, with the values the problem files and settings store.
enum ThreadPriority : int32_t {
    kPriorityIdle = -15,
    kPriorityLowest = -2,
    kPriorityBelowNormal = -1,
    kPriorityNormal = 0,
    kPriorityAboveNormal = 1,
    kPriorityHighest = 2,
    kPriorityTimeCritical = 15,
};

// The per-thread nice offset a priority hint maps to (relative to the nice
// value of the process when the thread starts).
int NiceOffsetOfPriority(int32_t priority);

// Instrumented builds use far larger frames: stacks asked for by the engine
// are multiplied by this factor there.
#if defined(BRENVOLT_SANITIZED)
constexpr size_t kSanitizerStackFactor = 4;
#else
constexpr size_t kSanitizerStackFactor = 1;
#endif

using ThreadProc = uint32_t (*)(void* arg);

// A handle to a started thread. Copies share the thread. The thread is
// detached from the start: once it has ended it is gone, whether or not
// handles to it remain; a running thread whose last handle goes keeps running,
// as a closed handle would let it.
class Thread {
  public:
    Thread() = default;

    // Starts `proc(arg)` on a new thread with a stack of `stackBytes` (raised
    // to the system minimum) and the priority hint. An invalid handle when the
    // thread could not be created.
    static Thread Start(ThreadProc proc, void* arg, size_t stackBytes, int32_t priority = kPriorityNormal);

    bool Valid() const { return m_pState != nullptr; }
    explicit operator bool() const { return Valid(); }
    // True once the thread procedure has returned (an invalid handle counts as done).
    bool Done() const;
    // Waits up to timeoutMs (kWaitInfinite: no limit); true when the thread is done.
    bool Wait(uint32_t timeoutMs = kWaitInfinite) const;
    // The procedure's return value; 0 until it returned.
    uint32_t ExitCode() const;
    // A number unique among the threads of the process (0 for an invalid handle).
    uint32_t Id() const;
    int32_t Priority() const;
    void Reset() { m_pState.reset(); }

    struct State;

  private:
    friend int WaitAny(std::span<const Thread> threads, uint32_t timeoutMs);
    friend bool WaitAll(std::span<const Thread> threads, uint32_t timeoutMs);
    std::shared_ptr<State> m_pState;
};

// Index of a finished thread (the lowest index among those done), or -1 when
// none finished within the time-out. Invalid handles count as finished.
int WaitAny(std::span<const Thread> threads, uint32_t timeoutMs);
// True when every thread finished within the time-out.
bool WaitAll(std::span<const Thread> threads, uint32_t timeoutMs);

// ---------------------------------------------------------------- locks
// A lock the same thread may take again (it must release it as often). The
// spin count is how many times a contended lock is retried before blocking.
class CriticalSection {
  public:
    explicit CriticalSection(uint32_t spinCount = 0) : m_nSpinCount(spinCount) {}
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    void lock();
    bool try_lock() { return m_Mutex.try_lock(); }
    void unlock() { m_Mutex.unlock(); }

  private:
    std::recursive_mutex m_Mutex;
    uint32_t m_nSpinCount;
};

// A plain lock: taking it twice on one thread is an error.
class Mutex {
  public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    void lock() { m_Mutex.lock(); }
    bool try_lock() { return m_Mutex.try_lock(); }
    void unlock() { m_Mutex.unlock(); }

  private:
    std::mutex m_Mutex;
};

// ---------------------------------------------------------------- events
// A flag threads can wait on. A manual-reset event stays set until Reset; an
// auto-reset event lets one waiter through and clears itself.
class Event {
  public:
    explicit Event(bool manualReset = true, bool initiallySet = false)
        : m_bManualReset(manualReset), m_bSet(initiallySet) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    void Set();
    void Reset();
    bool IsSet() const;
    // True when the event was set within the time-out.
    bool Wait(uint32_t timeoutMs = kWaitInfinite);

  private:
    mutable std::mutex m_Mutex;
    std::condition_variable m_Cv;
    bool m_bManualReset;
    bool m_bSet;
};

// ---------------------------------------------------------------- flag waits
// A thread that must wait while another thread keeps a flag at some value
// (a search worker held by its scheduler) sleeps here instead of in fixed
// steps: it wakes as soon as the flag no longer holds `seen`, provided the
// thread that changes it calls NotifyFlagChanged after the store, and after
// maxMs at the latest, so that a waiter also polling other conditions (a stop
// request) still sees them within maxMs. Callers re-test their own condition.
void SleepUntilFlagChanges(const std::atomic<uint8_t>& flag, uint8_t seen, uint32_t maxMs);
// Wakes the threads sleeping on this flag in SleepUntilFlagChanges (and the
// few that sleep on flags sharing its wake word); costs an atomic load when
// none sleeps, and never waits for a sleeper. Call it after the flag's store.
void NotifyFlagChanged(const std::atomic<uint8_t>& flag);
// The same for every flag: for a change of several flags at once.
void NotifyFlagChanged();

// ---------------------------------------------------------------- parallel loop
// Calls body(index, worker) for every index in [0, count) on `workers`
// threads of their own (at least 1, at most the physical cores), each
// started with the priority hint; worker is 0..workers-1 and stays with its
// thread, so per-worker state needs no lock. The calling thread waits and
// calls `whileWaiting` (when given) about every `stepMs` milliseconds. When a
// body throws, no further indexes are handed out and the first exception is
// rethrown here once every thread has ended.
void ParallelFor(uint64_t count, unsigned workers, int32_t priority,
                 const std::function<void(uint64_t index, unsigned worker)>& body,
                 const std::function<void()>& whileWaiting = {}, uint32_t stepMs = 10);

} // namespace platform
