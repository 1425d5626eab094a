#include "solver/threads/watchdog.h"

#include <chrono>
#include <cstdio>
#include <mutex>

#include "chess/board/board.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "solver/driver_utilities.h"

std::atomic<uint32_t> g_nSolveTimeLimit{kNoSolveTimeLimit};
std::atomic<uint64_t> g_qwHeuristicsDialogMs{0};
std::atomic<int32_t> g_nProgressSeconds{0};
std::atomic<int32_t> g_nProgressProblemId{0};
std::atomic<uint8_t> g_bProgressMirrored{0};

namespace {

uint64_t LimitMs() {
    // With no limit this is about 136 years: no solve reaches it.
    return uint64_t(g_nSolveTimeLimit.load(std::memory_order_relaxed)) * 1000 +
           g_qwHeuristicsDialogMs.load(std::memory_order_relaxed);
}

bool PausedForAll(const TChessProblem& problem) {
    return problem.m_nControl.load(std::memory_order_relaxed) == 1 &&
           problem.m_shControlThreadNo.load(std::memory_order_relaxed) == -1;
}

void WriteSecondsLine(bool windowGiven) {
    int seconds = g_nProgressSeconds.fetch_add(1, std::memory_order_relaxed) + 1;
    const char* mirrored = (g_bProgressMirrored.load(std::memory_order_relaxed) != 0) != windowGiven ? "(m)" : "";
    std::fprintf(stderr, "%d%s... %d sec(s)...     \r", int(g_nProgressProblemId.load(std::memory_order_relaxed)),
                 mirrored, seconds);
    std::fflush(stderr);
}

} // namespace

void SolveWatchdogThread(TChessProblem* problem, std::atomic<uint8_t>* endFlag, bool windowGiven,
                         uint8_t* timedOutOut, std::condition_variable* endSignal, std::mutex* endLock) {
    if (timedOutOut) *timedOutOut = 0;
    const uint64_t t0 = platform::TickCount64();
    bool lastWaitTimedOut = false;
    for (;;) {
        const uint64_t elapsed = platform::TickCount64() - t0;
        if (elapsed > LimitMs() && !problem->m_bHeuristicsDialogOpen.load(std::memory_order_relaxed) &&
            !PausedForAll(*problem))
            break;
        std::unique_lock lock(*endLock);
        // The flag is tested under the lock its writer takes: a notification
        // cannot fall between the test and the wait.
        if (endFlag->load(std::memory_order_acquire) == 1) break;
        lastWaitTimedOut = !endSignal->wait_until(lock, std::chrono::steady_clock::now() + std::chrono::seconds(1),
                                                  [&] { return endFlag->load(std::memory_order_acquire) == 1; });
        lock.unlock();
        // The seconds line of a solve without a window; the root-move solver
        // leaves it to the watchdog then, so this is its only writer.
        if (lastWaitTimedOut && !windowGiven && ConsoleProgressEnabled()) WriteSecondsLine(windowGiven);
    }
    const uint64_t elapsed = platform::TickCount64() - t0;
    if (elapsed > LimitMs() && lastWaitTimedOut) {
        if (timedOutOut) *timedOutOut = 1;
        StoreSolvingState(problem, 3, -1);
    }
}

void TSolveWatchdog::Start(TChessProblem* problem, bool windowGiven, uint8_t* timedOutOut) {
    End();
    m_bEnd.store(0, std::memory_order_release);
    m_Thread =
        std::thread(SolveWatchdogThread, problem, &m_bEnd, windowGiven, timedOutOut, &m_EndSignal, &m_EndLock);
}

void TSolveWatchdog::End() {
    if (!m_Thread.joinable()) return;
    {
        std::lock_guard lock(m_EndLock);
        m_bEnd.store(1, std::memory_order_release);
    }
    m_EndSignal.notify_all();
    m_Thread.join();
}
