// The time limit of a solve: a watchdog thread beside each driver run that
// stops every search thread of the problem once the solve has run longer than
// the limit, and the process-wide state it shares with the console progress.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

struct TChessProblem;

// Seconds a solve may run; kNoSolveTimeLimit (the default) means no limit.
constexpr uint32_t kNoSolveTimeLimit = 0xFFFFFFFFu;
extern std::atomic<uint32_t> g_nSolveTimeLimit;
// How long the mid-solve heuristics dialog was open the last time it was
// shown; added to the limit.
extern std::atomic<uint64_t> g_qwHeuristicsDialogMs;
// The console progress line of a solve without a window.
extern std::atomic<int32_t> g_nProgressSeconds;
extern std::atomic<int32_t> g_nProgressProblemId;
extern std::atomic<uint8_t> g_bProgressMirrored;

// The body of the watchdog thread of one driver run. It wakes once a second and
// just past the limit (or when endSignal is notified) and ends when *endFlag is
// 1; when the limit has passed (and neither the heuristics dialog is open nor
// the whole solve paused) it sets *timedOutOut to 1 and the problem's control
// to a stop of every thread, and holds that stop (sets it again should a
// driver clear it) until it is ended. Without a window, and when standard
// error is a terminal, it writes the seconds line there. The end flag is set
// under endLock, the mutex the watchdog waits with, so that a notification is
// never lost between its test of the flag and its wait.
// The thread is handed its problem and never reads the root record, which the
// solving threads may rewrite meanwhile.
// Its clock runs from startTick (TickCount64 milliseconds).
void SolveWatchdogThread(TChessProblem* problem, std::atomic<uint8_t>* endFlag, bool windowGiven,
                         uint8_t* timedOutOut, std::condition_variable* endSignal, std::mutex* endLock,
                         uint64_t startTick);

// Owns one watchdog thread: started by Start, ended (flag, notify, join) by
// End or, on any way out of the owner's scope, by the destructor, so that an
// exception from a driver never destroys a joinable thread.
class TSolveWatchdog {
  public:
    TSolveWatchdog() = default;
    ~TSolveWatchdog() { End(); }
    TSolveWatchdog(const TSolveWatchdog&) = delete;
    TSolveWatchdog& operator=(const TSolveWatchdog&) = delete;

    // The limit counts from startTick (a TickCount64 value; 0 or a later one
    // means now): a watchdog restarted within one solve keeps its clock.
    void Start(TChessProblem* problem, bool windowGiven, uint8_t* timedOutOut, uint64_t startTick = 0);
    void End();
    bool Running() const { return m_Thread.joinable(); }

  private:
    std::atomic<uint8_t> m_bEnd{0};
    std::mutex m_EndLock; // held by the watchdog while it tests the flag and waits
    std::condition_variable m_EndSignal;
    std::thread m_Thread;
};
