#include "app/solve/solve_control.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "app/shell/command_dispatch.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/progress_state.h"
#include "app/shell/text_utilities.h"
#include "app/shell/window_state.h"
#include "app/solve/engine_move.h"
#include "app/solve/full_solve.h"
#include "app/solve/played/best_defence.h"
#include "app/solve/played/played_gate.h"
#include "app/solve/played/played_solve.h"
#include "app/solve/regression_thread.h"
#include "app/solve/result_texts.h"
#include "app/solve/threat_finder.h"
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "globalreg/store/register_list.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "search/threads/level_threads.h"
#include "services/options.h"
#include "solver/solve_entry.h"

namespace solve {

std::atomic<uint8_t> g_bCurrentSolving{0};
std::atomic<uint8_t> g_bBoardSwitchPending{0};
std::atomic<uint8_t> g_bClearingRegister{0};
std::atomic<uint8_t> g_bClockRunning{0};
std::atomic<uint8_t> g_bBoardLock{0};
std::atomic<uint8_t> g_bQuickSearch{1};
std::atomic<int64_t> g_nPlayedPositionSolves{0};
std::atomic<int64_t> g_nBestDefenceAnalyses{0};
std::atomic<int32_t> g_nBusyRunning{0};
std::atomic<int32_t> g_nBusyPaused{0};

namespace {

std::recursive_mutex g_csSolvingSet;
std::set<int32_t> g_setSolving;
std::set<int32_t> g_setStopPending;
std::set<int32_t> g_setWindowThreadRuns;

std::recursive_mutex g_csBusy;
std::atomic<TBusyIconHook> g_pfnBusyIcon{nullptr};
std::atomic<uint32_t> g_nBusyFrame{0};

std::atomic<TSolveThreadStarter> g_pfnThreadStarter{nullptr};

// The pauses of each problem's solve: the closed ones summed, and the start of an open one.
struct TPauseRecord {
    uint64_t m_nClosedMs = 0;
    uint64_t m_nOpenedAt = 0;
    bool m_bOpen = false;
};
std::mutex g_PauseLock;
std::map<uint32_t, TPauseRecord> g_mapPauses;
std::atomic<TPauseClock> g_pfnPauseClock{nullptr};

uint64_t PauseClockNow() {
    const TPauseClock clock = g_pfnPauseClock.load();
    return clock ? clock() : platform::TickCount64();
}

// The watched thread by the number the engine compares (its last report
// recorded it); -1 when no thread is watched or the watched one has not
// reported yet.
int16_t SelectedThreadNumber() {
    std::lock_guard<std::recursive_mutex> lock(shell::DisplayLock);
    return shell::g_nWatchedThread == -1 ? int16_t(-1) : shell::g_nPauseThreadNo;
}

// The root level of the problem's search in the engine's unit, its plies left:
// the root of the line the strip reports (a played position's ladder searches
// shorter roots), else the stipulation's, the root of a full solve.
uint16_t RootLevelPlies(const TChessProblem& problem) {
    {
        std::lock_guard<std::recursive_mutex> lock(shell::DisplayLock);
        if (shell::g_nProgressProblemId == problem.m_nId && !shell::g_ProgressLines.empty()) {
            const shell::TProgressLine& first = shell::g_ProgressLines.front();
            return uint16_t(first.m_nPliesBefore + first.m_nDepth);
        }
    }
    return StipulatedOddPlies(problem.m_nPlies);
}

bool PausedAsAWhole(const TChessProblem& problem) {
    return problem.m_nControl.load() == 1 && problem.m_shControlThreadNo.load() == -1;
}
std::mutex g_csSolveThreads;
std::vector<platform::Thread> g_vSolveThreads;

const char* StopPendingText() {
    return PickText("Stopowanie rozwiązania w toku...", "Stop pending...", "Зупинка вирішення...");
}

int32_t CurrentSolveProblemId() {
    const TChessProblem* problem = shell::CurrentProblem();
    return problem ? int32_t(problem->m_nId) : -1;
}

void RepaintSolveWindow() { shell::RequestRepaint(); }

// A load of a global register is in progress: its reservation is held.
bool IsGlobalRegisterLoadingNow() {
    std::lock_guard<platform::CriticalSection> lock(ReservationsLock());
    return !RegisterReservations().empty();
}

thread_local bool t_bSolvingThread = false;

// From a solving thread the box goes to the window, which shows it; the
// window's own commands show it at once.
void ShowSolveControlBox(const std::string& caption, const std::string& text, platform::MessageKind kind) {
    if (IsSolvingThread())
        platform::PostMessageBox(caption, text, kind);
    else
        platform::ShowMessageBox(caption, text, kind);
}

platform::Thread DefaultThreadStarter(platform::ThreadProc proc, void* arg, size_t stackBytes, int32_t priority) {
    return platform::Thread::Start(proc, arg, stackBytes, priority);
}

} // namespace

std::string AlreadySolvingText() {
    return PickText("Poszukiwanie mata bieżącego problemu w toku.",
                    "Search for solution of the current problem is pending", "Пошук вирішення поточної проблеми триває");
}
std::string InformationCaption() { return PickText("Informacja", "Information", "Інформація"); }

// ---------------------------------------------------------------- solving set
bool IsProblemSolving(int32_t id, bool markStopPending) {
    std::lock_guard<std::recursive_mutex> lock(g_csSolvingSet);
    const bool solving = g_setSolving.count(id) != 0;
    if (solving && markStopPending) g_setStopPending.insert(id);
    return solving;
}

bool IsProblemStopPending(int32_t id) {
    std::lock_guard<std::recursive_mutex> lock(g_csSolvingSet);
    return g_setStopPending.count(id) != 0;
}

bool IsAnyProblemInSolvingSet() {
    std::lock_guard<std::recursive_mutex> lock(g_csSolvingSet);
    return !g_setSolving.empty();
}

size_t SolvingProblemCount() {
    std::lock_guard<std::recursive_mutex> lock(g_csSolvingSet);
    return g_setSolving.size();
}

void MarkProblemSolving(bool on, int32_t id) {
    {
        std::lock_guard<std::recursive_mutex> lock(g_csSolvingSet);
        if (on) {
            g_setSolving.insert(id);
        } else {
            g_setSolving.erase(id);
            g_setStopPending.erase(id);
        }
        if (id == CurrentSolveProblemId()) g_bCurrentSolving = on ? 1 : 0;
    }
    shell::RefreshUI();
}

void MarkCurrentProblemSolving(bool on) {
    const int32_t id = CurrentSolveProblemId();
    if (id < 0) return;
    MarkProblemSolving(on, id);
}

void WaitUntilWindowIsNotPainting() {
    std::lock_guard<std::recursive_mutex> paint(shell::DisplayLock);
}

// ---------------------------------------------------------------- busy indicator
void SetBusyIconHook(TBusyIconHook hook) { g_pfnBusyIcon.store(hook); }

void UpdateBusyIndicator(int8_t code) {
    // The window thread keeps its events flowing while a solving thread holds
    // the lock: that thread may be waiting for the window to set an icon.
    std::unique_lock<std::recursive_mutex> lock(g_csBusy, std::defer_lock);
    while (!lock.try_lock()) {
        platform::Ui().PumpMessages();
        std::this_thread::yield();
    }
    bool changed = false;
    TBusyIcon icon = TBusyIcon::Normal;
    if (code == 2) g_nBusyPaused.fetch_sub(1);
    if (code == -1) g_nBusyPaused.fetch_add(1);
    if (code > 0) {
        if (g_nBusyRunning.fetch_add(1) + 1 == 1) {
            changed = true;
            icon = TBusyIcon::Busy;
            platform::Ui().StartTimer(1, 100);
        }
    } else {
        if (g_nBusyRunning.fetch_sub(1) == 1) {
            platform::Ui().StopTimer(1);
            changed = true;
            icon = g_nBusyPaused.load() != 0 ? TBusyIcon::Paused : TBusyIcon::Normal;
        }
    }
    if (changed)
        if (TBusyIconHook hook = g_pfnBusyIcon.load()) hook(icon, 0);
}

void NoteSolvePaused(uint32_t id, bool paused) {
    const uint64_t now = PauseClockNow();
    std::lock_guard<std::mutex> lock(g_PauseLock);
    TPauseRecord& record = g_mapPauses[id];
    if (paused && !record.m_bOpen) {
        record.m_bOpen = true;
        record.m_nOpenedAt = now;
    } else if (!paused && record.m_bOpen) {
        record.m_bOpen = false;
        record.m_nClosedMs += now - std::min(now, record.m_nOpenedAt);
    }
}

uint64_t SolvePausedMs(uint32_t id) {
    const uint64_t now = PauseClockNow();
    std::lock_guard<std::mutex> lock(g_PauseLock);
    const auto found = g_mapPauses.find(id);
    if (found == g_mapPauses.end()) return 0;
    const TPauseRecord& record = found->second;
    return record.m_nClosedMs + (record.m_bOpen ? now - std::min(now, record.m_nOpenedAt) : 0);
}

void SetPauseClock(TPauseClock clock) { g_pfnPauseClock.store(clock); }

void TSearchClock::Start() {
    {
        std::lock_guard<std::mutex> lock(g_PauseLock);
        g_mapPauses.erase(m_nId);
    }
    UpdateBusyIndicator(1);
    m_bBusy = true;
    shell::ResetProblemClock(m_nId);
    // Shown at once: a question before the first tick would stand under the last solve's time.
    if (m_nId == shell::CurrentProblemId.load()) shell::DrawElapsedTime(0);
    shell::SetProblemClockTimer(m_nId, true);
    g_bClockRunning = 1;
    m_bClock = true;
}

void TSearchClock::Stop() {
    if (m_bClock) {
        shell::SetProblemClockTimer(m_nId, false);
        g_bClockRunning = 0;
        m_bClock = false;
    }
    if (m_bBusy) {
        UpdateBusyIndicator(0);
        m_bBusy = false;
    }
}

TQuestionClockPause::TQuestionClockPause(TChessProblem* problem)
    : m_pProblem(problem), m_bClock(problem && g_bClockRunning.load() != 0), m_bBusy(g_nBusyRunning.load() != 0) {
    // A clock that a pause of every solve has stopped stays stopped after the question.
    if (m_bClock) {
        shell::SetProblemClockTimer(problem->m_nId, false);
        g_bClockRunning = 0;
    }
    if (m_bBusy) UpdateBusyIndicator(0);
}

TQuestionClockPause::~TQuestionClockPause() {
    if (m_bBusy) UpdateBusyIndicator(1);
    if (m_bClock) {
        shell::SetProblemClockTimer(m_pProblem->m_nId, true);
        g_bClockRunning = 1;
    }
}

uint64_t TSearchClock::SolvingTimeMs(uint64_t elapsedMs) const {
    return elapsedMs - std::min(elapsedMs, SolvePausedMs(m_nId));
}

TWindowThreadRun::TWindowThreadRun(TChessProblem& problem) : m_nId(int32_t(problem.m_nId)), m_Clock(problem.m_nId) {
    {
        std::lock_guard<std::recursive_mutex> lock(g_csSolvingSet);
        g_setWindowThreadRuns.insert(m_nId);
    }
    MarkProblemSolving(true, m_nId);
    m_Clock.Start();
}

TWindowThreadRun::~TWindowThreadRun() {
    m_Clock.Stop();
    {
        std::lock_guard<std::recursive_mutex> lock(g_csSolvingSet);
        g_setWindowThreadRuns.erase(m_nId);
    }
    MarkProblemSolving(false, m_nId);
}

bool IsWindowThreadRun(int32_t id) {
    std::lock_guard<std::recursive_mutex> lock(g_csSolvingSet);
    return g_setWindowThreadRuns.count(id) != 0;
}

void BusyIconTimerProc() {
    const uint32_t frame = g_nBusyFrame.fetch_add(1);
    if (TBusyIconHook hook = g_pfnBusyIcon.load()) hook(TBusyIcon::Frame, int(frame % 8));
}

// ---------------------------------------------------------------- threads
size_t SolveThreadStackBytes(uint32_t plies) { return SearchThreadStackBytes(uint16_t(std::min<uint32_t>(plies, 65535))); }

size_t FullSolveStackBytes(uint32_t plies) {
    const uint32_t odd = plies == 0 ? 0 : ((plies + 1) & ~1u) - 1;
    return SolveThreadStackBytes(odd);
}

void SetSolveThreadStarter(TSolveThreadStarter starter) { g_pfnThreadStarter.store(starter); }

bool StartSolveThread(platform::ThreadProc proc, void* arg, size_t stackBytes, int32_t priority, int32_t problemId) {
    TSolveThreadStarter starter = g_pfnThreadStarter.load();
    platform::Thread thread = (starter ? starter : DefaultThreadStarter)(proc, arg, stackBytes, priority);
    if (!thread.Valid()) {
        // The problem was entered before the thread existed; nothing else would take it out.
        if (problemId >= 0) MarkProblemSolving(false, problemId);
        g_bBoardSwitchPending = 0;
        ShowSolveControlBox("An error occurred",
                            PickText("Nie można uruchomić wątku rozwiązującego problem.",
                                     "The thread solving the problem could not be started.",
                                     "Не вдалося запустити потік розв'язування задачі."),
                            platform::MessageKind::Warning);
        RepaintSolveWindow();
        return false;
    }
    std::lock_guard<std::mutex> lock(g_csSolveThreads);
    std::erase_if(g_vSolveThreads, [](const platform::Thread& t) { return t.Done(); });
    g_vSolveThreads.push_back(thread);
    return true;
}

TSolvingThreadScope::TSolvingThreadScope() : m_bWasSolvingThread(t_bSolvingThread) {
    t_bSolvingThread = true;
}
TSolvingThreadScope::~TSolvingThreadScope() {
    t_bSolvingThread = m_bWasSolvingThread;
}
bool IsSolvingThread() {
    return t_bSolvingThread;
}

void WaitForSolveThreads() {
    for (;;) {
        std::vector<platform::Thread> threads;
        {
            std::lock_guard<std::mutex> lock(g_csSolveThreads);
            threads.swap(g_vSolveThreads);
        }
        if (threads.empty()) return;
        for (const platform::Thread& t : threads) {
            while (!t.Wait(10)) platform::Ui().PumpMessages();
        }
    }
}

// ---------------------------------------------------------------- start
bool StartSolvingThread(bool allSolutions) {
    TChessProblem* problem = shell::CurrentProblem();
    if (!problem) return false;
    const int32_t id = int32_t(problem->m_nId);
    // Its old thread is still finishing.
    if (IsProblemStopPending(id)) return false;
    TChessboard* shown = shell::GetShownBoard();
    if (!shown) shown = problem->GetStartBoard();

    int show = shell::g_bShowMainVariantAfterSolve.load();
    if (shell::AnimationState.load() == 2 && show <= 1) {
        shell::AnimationState = 1;
        shell::RefreshUI();
        RepaintSolveWindow();
        return false;
    }
    if (show == 2) {
        shell::g_bShowMainVariantAfterSolve = 1;
        if (shown->m_nPlies == 0) {
            shell::g_bShowMainVariantAfterSolve = 0;
            if (shell::AnimationState.load() == 2) shell::AnimationState = 1;
            shell::RefreshUI();
            RepaintSolveWindow();
            return false;
        }
        RepaintSolveWindow();
    }
    if (shell::IsCurrentProblemSolving()) {
        ShowSolveControlBox(InformationCaption(), AlreadySolvingText(), platform::MessageKind::Information);
        return false;
    }
    if (shell::bSetupMode.load() && shown == problem->GetStartBoard()) {
        if (!shell::TogglePositionSetup()) return false;
    }

    if (problem->m_nType == 4) {
        // The engine-move thread marks the problem itself.
        return StartSolveThread(MakeEngineMoveThreadProc, problem, FullSolveStackBytes(problem->m_nPlies),
                                problem->m_nThreadPriority, -1);
    }
    if (shown == problem->GetStartBoard()) {
        MarkCurrentProblemSolving(true);
        RepaintSolveWindow();
        problem->m_nRequestedSolveMode = uint8_t(1 + (allSolutions ? 1 : 0));
        problem->m_nRequestedThreads = uint8_t(std::min<uint64_t>(EngineThreadCount.load(), 255));
        // A stop asked for the previous solve must not end this one.
        problem->m_bStopRequested = 0;
        // A click on the start button's top-left corner keeps the temporary register.
        if (ClearRegisterOnStartSolving.load() && !shell::g_bKeepTempRegisterOnStart.load()) {
            g_bClearingRegister = 1;
            shell::SetStatusText(PickText(
                "Usuwanie danych tymczasowych z pamięci...\n(włączona jest opcja czyszczenia tych danych na starcie "
                "rozwiązywania problemu)",
                "Removing temporary data from memory...\n(the option to clear this data on start solving is on)",
                "Видалення тимчасових даних з пам'яті...\n(увімкнуто опцію видаляти ці дані на початку "
                "розв’язування)"));
            shell::RepaintNow(); // the message must be on screen before the long clear
            problem->m_TempRegister.Clear(0);
            g_bClearingRegister = 0;
        }
        g_bBoardSwitchPending = 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return StartSolveThread(SolveProblemThreadProc, problem, FullSolveStackBytes(problem->m_nPlies),
                                problem->m_nThreadPriority, id);
    }
    if (shown->m_nPlies & 1) {
        MarkCurrentProblemSolving(true);
        RepaintSolveWindow();
        problem->m_nSolveMode = allSolutions ? uint8_t((problem->m_nSolveMode | 0x2) & ~0x1)
                                             : uint8_t((problem->m_nSolveMode | 0x1) & ~0x2);
        // The shown position is the root of the analysis.
        shown->m_nRootPlies = shown->m_nPlies;
        auto* request = new TPlayedSolveRequest{problem, shown};
        if (StartSolveThread(SolveFromCurrentPositionThreadProc, request,
                             SolveThreadStackBytes(shown->m_nPlies), problem->m_nThreadPriority, id))
            return true;
        delete request;
        return false;
    }
    if (shown->m_nPlies == 0) return false;
    MarkCurrentProblemSolving(true);
    g_bQuickSearch = allSolutions ? 0 : 1;
    RepaintSolveWindow();
    if (played::RunningPlayedSearches(played::TPlayedSearchKind::BestDefence) > 0) std::this_thread::yield();
    auto* start = new played::TBestDefenceStart{problem, shown, allSolutions};
    if (StartSolveThread(played::FindBestDefenceThreadProc, start, SolveThreadStackBytes(shown->m_nRootPlies),
                         problem->m_nThreadPriority, id))
        return true;
    delete start;
    return false;
}

// ---------------------------------------------------------------- hand-over
void ReorderFirstLevelMove(uint16_t level, int16_t thread, uint8_t action) {
    TChessProblem* problem = shell::CurrentProblem();
    if (!problem || !IsProblemSolving(int32_t(problem->m_nId), false)) return;
    // The result register's files are not used for a solve whose move was skipped.
    if (problem->m_nSolveMode & 0x2) problem->m_ResultRegister.m_bNoFiles = 1;
    // The engine compares the level with the plies left of its nodes: only the
    // root's own plies reach the root's move.
    problem->RequestSkip(int16_t(level == 599 ? RootLevelPlies(*problem) : level), thread, action);
    shell::SetStatusText("");
    RepaintSolveWindow();
}

// ---------------------------------------------------------------- quit
bool ConfirmQuitWhileSolving() {
    size_t busy = 0;
    for (const auto& [id, problem] : shell::OpenCollection().m_mapProblems)
        if (problem->m_bIdle.load() == 0) ++busy;
    const size_t count = std::max(SolvingProblemCount(), busy);
    // A run outside the solving set (a verification, a played-position search) counts as well.
    if (!shell::IsAnyProblemSolving() && !shell::g_bRegressionRunning.load() &&
        !shell::g_bRegressionThreadActive.load())
        return true;
    return platform::AskYesNo(PickText("Pytanie", "Question", "Питання"),
                              std::string(PickText("Rozwiązywanie problemów w toku (",
                                                   "Search for solution is pending for ",
                                                   "Очікується пошук рішення для ")) +
                                  std::to_string(count) +
                                  PickText(").\nCzy na pewno chcesz opuścić program?",
                                           " problem(s).\nAre you sure you want to quit?",
                                           " проблем.\nВи впевнені, що хочете вийти?"));
}

// ---------------------------------------------------------------- commands
void InstallSolveControl() {
    using shell::SetCommandHandler;
    for (int id : {140, 152, 655}) SetCommandHandler(id, [](int) { StartSolvingThread(false); });
    for (int id : {141, 153, 675}) SetCommandHandler(id, [](int) { StartSolvingThread(true); });
    // 677 and 679 (select heuristics, then solve) belong to the dialogs' commands.
    shell::PointerActions().StartSolvingThread = [](bool allSolutions) { StartSolvingThread(allSolutions); };
    for (int id : {164, 680})
        SetCommandHandler(id, [](int) {
            // Over a problem being solved the command does nothing, not even the refusal.
            if (shell::IsCurrentProblemSolving()) return;
            shell::g_bShowMainVariantAfterSolve = 1;
            StartSolvingThread(shell::IsShiftDown());
        });
    SetCommandHandler(149, [](int) { ReorderFirstLevelMove(599, -1, 0); });
    for (int id : {255, 256, 257})
        SetCommandHandler(id, [](int id) {
            // A line a report has taken away meanwhile leaves the root level of
            // the thread watched.
            uint16_t level = 599;
            int16_t thread = SelectedThreadNumber();
            {
                std::lock_guard<std::recursive_mutex> lock(shell::DisplayLock);
                const int16_t line = shell::g_nHoveredLine;
                if (line >= 0 && size_t(line) < shell::g_ProgressLines.size()) {
                    // The engine ends the levels with fewer plies left than the
                    // line's move and reorders the level of that move.
                    level = shell::g_ProgressLines[size_t(line)].m_nPliesBefore;
                    thread = shell::g_ProgressLines[size_t(line)].m_shThreadNo;
                }
            }
            ReorderFirstLevelMove(level, thread, uint8_t(id - 255));
        });
    shell::SetThreatFinder(&FindThreatGroups);
    SetSolveQuestionRunner([](TChessProblem& problem, const std::function<int()>& question) {
        TQuestionClockPause pause(&problem);
        return question();
    });
}

} // namespace solve

// ---------------------------------------------------------------- the shell's questions and requests
namespace shell {

bool IsCurrentProblemSolving() {
    const TChessProblem* problem = CurrentProblem();
    if (!problem) return false;
    // A running engine call (a verification, say) counts as well.
    return solve::IsProblemSolving(int32_t(problem->m_nId), false) || problem->m_bIdle.load() == 0;
}

bool IsAnyProblemSolving() {
    if (solve::IsAnyProblemInSolvingSet()) return true;
    // The regression test's navigation asks on its thread.
    std::lock_guard<std::mutex> lock(OpenCollection().m_csLock);
    for (const auto& [id, problem] : OpenCollection().m_mapProblems)
        if (problem->m_bIdle.load() == 0) return true;
    return false;
}

bool IsOpenCollectionInUse() {
    using namespace solve;
    return IsAnyProblemSolving() || g_nFullSolvesRunning.load() > 0 || g_nPlayedPositionSolves.load() > 0 ||
           g_nBestDefenceAnalyses.load() > 0 || g_bEngineMoveRunning.load() ||
           g_nAnimationCounter.load() > 0 || AnimationState.load() != 0 || VariantDisplayCount.load() > 0 ||
           g_bRegressionRunning.load() || g_bRegressionThreadActive.load();
}

void PauseSolving(bool oneThread) {
    if (g_bShowMainVariantAfterSolve.load() != 0) {
        g_bShowMainVariantAfterSolve = 2;
        RefreshUI();
        oneThread = false;
    } else if (AnimationState.load() != 0) {
        AnimationState = 2;
        RefreshUI();
        return;
    }
    TChessProblem* problem = CurrentProblem();
    if (!problem || !IsCurrentProblemSolving()) return;
    bool wasPausedAll = false;
    bool pausedOne = false;
    {
        TControlLockGuard guard(problem);
        wasPausedAll = solve::PausedAsAWhole(*problem);
        // A stop is final for its solve.
        if (problem->m_nControl.load() == 3) return;
        problem->m_shControlThreadNo.store(-1);
        problem->m_nControl.store(1);
        const int16_t thread = solve::SelectedThreadNumber();
        if (oneThread && thread >= 0) {
            problem->m_shControlThreadNo.store(thread);
            pausedOne = true;
        }
    }
    solve::NoteSolvePaused(problem->m_nId, !pausedOne);
    if (!pausedOne && !wasPausedAll) {
        SetProblemClockTimer(problem->m_nId, false);
        solve::g_bClockRunning = 0;
        solve::UpdateBusyIndicator(-1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    RequestRepaint();
    RefreshUI();
}

void ResumeSolving() {
    TChessProblem* problem = CurrentProblem();
    const int show = g_bShowMainVariantAfterSolve.load();
    bool modes = false;
    if (show == 2) {
        g_bShowMainVariantAfterSolve = 1;
        const TChessboard* shown = GetShownBoard();
        if (shown && shown->m_nPlies > 0) {
            RequestRepaint();
            solve::StartSolvingThread(false);
            return;
        }
        g_bShowMainVariantAfterSolve = 0;
        modes = true;
    } else if (show == 1 || AnimationState.load() != 0) {
        modes = true;
    }
    if (modes) {
        if (AnimationState.load() == 2) AnimationState = 1;
        RefreshUI();
        RequestRepaint();
        return;
    }
    if (!problem || !IsCurrentProblemSolving()) return;
    bool onePaused = false;
    bool resumed = false;
    {
        TControlLockGuard guard(problem);
        const uint8_t state = problem->m_nControl.load();
        onePaused = state == 1 && problem->m_shControlThreadNo.load() != -1;
        // Only a pause is resumed: a stop stays final, a hand-over is the engine's to end.
        if (state == 1) {
            problem->m_nControl.store(0);
            resumed = true;
        }
    }
    if (resumed) solve::NoteSolvePaused(problem->m_nId, false);
    if (resumed && !onePaused) {
        SetProblemClockTimer(problem->m_nId, true);
        solve::g_bClockRunning = 1;
        solve::UpdateBusyIndicator(2);
    }
    RequestRepaint();
    RefreshUI();
}

void StopSolving() {
    if (g_bShowMainVariantAfterSolve.load() != 0 || AnimationState.load() != 0) {
        g_bShowMainVariantAfterSolve = 0;
        if (AnimationState.load() != 0) {
            shell::bStopAnimation = true; // a paused presentation must end, not resume and play on
            AnimationState = 1;
        }
        SetStatusText("");
        RefreshUI();
        RequestRepaint();
    }
    TChessProblem* problem = CurrentProblem();
    if (!problem) return;
    const int32_t id = int32_t(problem->m_nId);
    if (!solve::IsProblemSolving(id, true)) {
        g_bShowMainVariantAfterSolve = 0;
        return;
    }
    if (solve::PausedAsAWhole(*problem)) solve::UpdateBusyIndicator(2);
    solve::NoteSolvePaused(problem->m_nId, false);
    problem->m_bStopRequested = 1;
    {
        TControlLockGuard guard(problem);
        problem->m_shControlThreadNo.store(-1);
        problem->m_nControl.store(3);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (solve::IsGlobalRegisterLoadingNow())
        SetStatusText(PickText("Trwa wczytywanie rejestru globalnego z dysku. Zatrzymanie operacji może zająć "
                               "parę chwil...",
                               "Global register load pending. Stopping may take a few seconds...",
                               "Глобальне завантаження реєстру очікує. Зупинка може зайняти кілька секунд..."));
    RequestRepaint();
    // A run of the window thread ends once this command has returned to it;
    // it takes itself out of the solving set then.
    if (solve::IsWindowThreadRun(id)) {
        SetStatusText(solve::StopPendingText());
        return;
    }
    // Until the solve has ended: its thread leaves the stop-pending set last.
    // A solve that had not yet begun when the stop came clears the control
    // value as it starts: the stop is asserted again until it is heard.
    while (problem->m_bIdle.load() == 0 || solve::IsProblemStopPending(id)) {
        if (problem->m_nControl.load() != 3) {
            TControlLockGuard guard(problem);
            problem->m_shControlThreadNo.store(-1);
            problem->m_nControl.store(3);
        }
        platform::Ui().PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    {
        solve::MarkProblemSolving(false, id);
        g_bShowMainVariantAfterSolve = 0;
    }
    if (solve::IsProblemStopPending(id)) SetStatusText(solve::StopPendingText());
    RequestRepaint();
}

void StopAllSolves() {
    // Every problem being solved is asked to stop; then every solving thread is waited for.
    for (const auto& [id, owned] : OpenCollection().m_mapProblems) {
        TChessProblem* problem = owned.get();
        if (!solve::IsProblemSolving(int32_t(id), true) && problem->m_bIdle.load() != 0) continue;
        problem->m_bStopRequested = 1;
        TControlLockGuard guard(problem);
        problem->m_shControlThreadNo.store(-1);
        problem->m_nControl.store(3);
    }
    solve::WaitForSolveThreads();
    for (const auto& [id, owned] : OpenCollection().m_mapProblems)
        while (owned->m_bIdle.load() == 0) {
            platform::Ui().PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
}

bool StartRegressionThread(bool mirror, bool quick) { return solve::StartRegressionTestThread(mirror, quick); }

} // namespace shell
