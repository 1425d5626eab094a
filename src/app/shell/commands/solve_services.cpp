#include "app/shell/commands/solve_services.h"

#include <chrono>
#include <thread>

#include "app/shell/window_state.h"
#include "platform/prompt.h"
#include "problems/problem.h"

namespace shell {

std::atomic<bool> g_bRegressionThreadActive{false};

namespace {
std::atomic<TStopAllSolvesHook> g_pfnStopAllSolves{nullptr};
std::atomic<TRegressionStarter> g_pfnRegressionStarter{nullptr};

bool IsBeingSolved(const TChessProblem& problem) { return problem.m_bIdle.load() == 0; }

// Asks the problem's threads to stop and pumps the window's events until they have.
void StopAndWait(TChessProblem& problem) {
    if (!IsBeingSolved(problem)) return;
    problem.m_bStopRequested = 1;
    problem.SetSolvingState(3, -1);
    while (IsBeingSolved(problem)) {
        platform::Ui().PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
} // namespace

bool IsCurrentProblemSolving() {
    const TChessProblem* problem = CurrentProblem();
    return problem && IsBeingSolved(*problem);
}

bool IsAnyProblemSolving() {
    if (g_nRunningSolves.load() > 0) return true;
    for (const auto& [id, problem] : OpenCollection().m_mapProblems)
        if (IsBeingSolved(*problem)) return true;
    return false;
}

void PauseSolving(int16_t thread) {
    if (TChessProblem* problem = CurrentProblem(); problem && IsBeingSolved(*problem)) {
        problem->m_shControlThreadNo = thread;
        problem->m_nControl = 1;
    }
}

void ResumeSolving() {
    if (TChessProblem* problem = CurrentProblem(); problem && IsBeingSolved(*problem)) {
        problem->m_shControlThreadNo = -1;
        problem->m_nControl = 0;
    }
}

void StopSolving() {
    if (TChessProblem* problem = CurrentProblem()) StopAndWait(*problem);
}

void SetStopAllSolvesHook(TStopAllSolvesHook hook) { g_pfnStopAllSolves.store(hook); }

void StopAllSolves() {
    if (TStopAllSolvesHook hook = g_pfnStopAllSolves.load()) {
        hook();
        return;
    }
    for (const auto& [id, problem] : OpenCollection().m_mapProblems) StopAndWait(*problem);
}

void SetRegressionStarter(TRegressionStarter starter) { g_pfnRegressionStarter.store(starter); }

bool StartRegressionThread(bool mirror, bool quick) {
    TRegressionStarter starter = g_pfnRegressionStarter.load();
    return starter && starter(mirror, quick);
}

} // namespace shell
