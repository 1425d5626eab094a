#include "app/solve/full_solve.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>

#include "app/dialogs/heuristics_dialog.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/menu_state.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "app/solve/result_texts.h"
#include "app/solve/solve_control.h"
#include "app/solve/threat_finder.h"
#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/board/texts.h"
#include "chess/movegen/make_move.h"
#include "globalreg/engine_progress.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
#include "services/options.h"
#include "solver/regression.h"
#include "solver/solve_entry.h"
#include "solver/threads/watchdog.h"

namespace solve {

std::atomic<int32_t> g_nFullSolvesRunning{0};
std::atomic<uint32_t> g_nKeyAnimationDelayMs{800};
std::atomic<uint32_t> g_nRegressionAnimationDelayMs{100};

namespace {

std::mutex g_csLastResult;
TLastResult g_LastResult;

// SolveProblem only needs to know that a window reports the solve.
int g_nWindowToken = 0;

const char* MateSearchCaption() {
    return PickText("Wynik poszukiwania mata", "Mate search result", "Результат пошуку мат");
}

// The box of a solve that found several key moves.
std::string SeveralSolutionsText(const TChessProblem& problem, size_t count) {
    if (problem.m_nOptions & OPT_STOPONDUAL)
        return PickText("Poszukiwanie rozwiązań przerwane po wykryciu dualu.",
                        "Search for solutions has been stopped after detection of dual.",
                        "Пошук рішень зупинено після виявлення подвійного/dual.");
    if (problem.m_nOptions & OPT_STOPON3SOL)
        return PickText("Poszukiwanie rozwiązań przerwane po wykryciu 3 rozwiązań.",
                        "Search for solutions has been stopped after finding 3 solutions",
                        "Пошук рішень зупинено після того, як знайдено 3 рішення");
    if (problem.m_nOptions & OPT_STOPON4SOL)
        return PickText("Poszukiwanie rozwiązań przerwane po wykryciu 4 rozwiązań.",
                        "Search for solutions has been stopped after finding 4 solutions",
                        "Пошук рішень зупинено після того, як знайдено 4 рішення");
    return PickText("Znaleziono więcej niż jedno rozwiązanie: ", "More than one solution found: ",
                    "Знайдено більше одного рішення: ") +
           std::to_string(count);
}

std::string NoSolutionText(const TChessProblem& problem) {
    TChessProblem& p = const_cast<TChessProblem&>(problem);
    const TChessboard* start = p.GetStartBoard();
    std::string text = PickText("Nie znaleziono rozwiązań #", "Not found any solutions for #",
                                "Не знайдено жодних рішень для #") +
                       std::to_string(start->m_nPlies / 2 + 1);
    const TSearchData* sd = start->m_pSearchData;
    bool header = false;
    auto note = [&](const char* pl, const char* en, const char* uk) {
        if (!header) text += PickText("\n\nUwaga:\n", "\n\nNote:\n", "\n\nПримітка:\n");
        header = true;
        text += PickText(pl, en, uk);
    };
    if (sd && !sd->m_bLetRelaxHeuristics)
        note("\t* wykonany został tylko jeden przebieg heurystyczny (rozluźnianie heurystyk zostało wyłączone na "
             "żądanie użytkownika)\n",
             "\t* there was only one pass with heuristcs (relaxation of heuristics was switched off by user's "
             "request)\n",
             "\t* був лише один прохід з евристичною діяльністю (розслаблення евристики було вимкнено за запитом "
             "користувача) \n");
    if (sd && !sd->m_bAllowPass2)
        note("\t* pominięty został przebieg bez heurystyk (na żądanie użytkownika)\n",
             "\t* pass without heuristics has been skipped (on user's request)\n",
             "\t* перехід без евристики пропущено (за запитом користувача)\n");
    return text;
}

// Plays the first key move on the shown board with the highlight.
void AnimateKeyMove(TChessProblem& problem, const TMove& key, uint32_t delayMs) {
    TAnimationCount counted;
    ShowMoveHighlight(key, delayMs);
    bool made = false;
    {
        // The check and the showing under one lock: a user who moves in
        // between would otherwise get the key on another problem's node.
        // The board must be the problem's own too: on the way back to this
        // problem it is current before its board is shown.
        std::lock_guard<std::recursive_mutex> lock(shell::DisplayLock);
        if (TChessboard* shown = shell::GetShownBoard();
            shown && shown->m_pSearchData && shown->m_pProblem == &problem && IsShownProblem(problem.m_nId)) {
            TChessboard& child = ChildOnNextRecord(*shown);
            TMove played = key;
            made = MakeWhiteMove(child, played) != 0;
            if (made) shell::ShowProblemPosition(&child, false, false);
        }
    }
    if (made) shell::ConsumeRedoMove(key, -1);
    g_bAnimating = 0;
    g_bBoardLock = 0;
    shell::RequestRepaint();
    shell::RefreshUI();
    ClearMoveHighlight(key, delayMs);
}

// The report of a solve whose problem the user has left. A solve cut short
// leaves the problem at its start: its keys are no proven complete answer.
void ReportToOtherProblem(TChessProblem& problem, const TMoveList& keys, bool cutShort) {
    MarkProblemSolving(false, int32_t(problem.m_nId));
    // The lock is the shown board's, which this solve no longer works on:
    // left set, the window's board panel would stay without its evaluations.
    g_bBoardLock = 0;
    if (g_bProgramClosing.load()) return;
    const TChessboard* node = nullptr;
    TChessboard* start = problem.GetStartBoard();
    if (!keys.empty() && !cutShort && start && start->m_pSearchData) {
        TChessboard& child = ChildOnNextRecord(*start);
        TMove played = keys[0];
        if (MakeWhiteMove(child, played)) {
            shell::ConsumeRedoMove(keys[0], int(problem.m_nId));
            problem.m_pCurrentNode = &child;
            node = &child;
        }
    }
    ShowSolveCompletedBox(problem, keys, node, cutShort);
}

// A solve cut short (stopped, out of time) says so: its text begins with the
// found-so-far header, its keys are not played on the board nor kept as the
// problem's last result, and the program closing shows no box at all.
void ReportToCurrentProblem(TChessProblem& problem, const TMoveList& keys, bool stopped, uint64_t elapsed,
                            const int32_t stored[4], bool timedOut, int autoPlayAtStart,
                            bool knownResultLookup) {
    const uint32_t id = problem.m_nId;
    const bool regression = shell::g_bRegressionRunning.load();
    const bool allSolutions = (problem.m_nSolveMode & 0x2) != 0;
    const bool cutShort = stopped || timedOut;
    const bool boxes = !regression && !g_bProgramClosing.load();
    TChessboard* start = problem.GetStartBoard();
    SetLastResult(int32_t(id), cutShort ? TMoveList{} : keys);

    std::wstring threatText;
    if (!keys.empty() && problem.m_nType == 1 && !regression && start->m_pSearchData) {
        TThreatMap threats;
        if (FindThreatAfterMove(*start, keys[0], threats)) AppendThreatText(threatText, threats, true);
    }
    if (knownResultLookup && stored[0] != 0) {
        ReportStoredResult(start, keys, stored, threatText, stopped, *start, allSolutions);
    } else {
        std::vector<uint8_t> kinds;
        for (const TMove& key : keys) kinds.push_back(start->m_pSearchData ? GetSolutionMateKind(*start, key) : 0);
        const std::wstring text = cutShort
                                      ? CutShortResultText(start, keys, kinds, elapsed, threatText, stopped)
                                      : ElapsedTimeText(start, keys, kinds, elapsed, threatText);
        if (!(stopped && keys.empty())) LogSolveResult(*start, cutShort, text, allSolutions);
        shell::SetStatusText(platform::WideToUtf8(text));
    }
    MarkProblemSolving(false, int32_t(id));
    shell::RequestRepaint();

    const uint32_t limit = g_nSolveTimeLimit.load();
    if (timedOut && regression && limit != kNoSolveTimeLimit)
        WriteRegressionTestLog(&problem, TimeLimitHitLine(limit));

    if (!keys.empty() && cutShort) {
        g_bBoardLock = 0;
        shell::g_bShowMainVariantAfterSolve = 0;
        shell::RequestRepaint();
        shell::RefreshUI();
        return;
    }
    if (!keys.empty()) {
        if (keys.size() >= 2 && boxes)
            platform::PostMessageBox(MateSearchCaption(), SeveralSolutionsText(problem, keys.size()),
                                     platform::MessageKind::Information);
        AnimateKeyMove(problem, keys[0],
                       regression ? g_nRegressionAnimationDelayMs.load() : g_nKeyAnimationDelayMs.load());
        if (autoPlayAtStart == 1 && shell::g_bShowMainVariantAfterSolve.load() == 1 && IsShownProblem(id)) {
            TChessboard* shown = shell::GetShownBoard();
            // A key that mates at once leaves Black no defence to look for.
            if (shown && shown->m_nPlies > 0 && !IsBlackOutOfMoves(*shown)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                // The shown position has Black to move: this starts Black's best defence.
                StartSolvingThread(false);
            } else {
                shell::g_bShowMainVariantAfterSolve = 0;
                shell::RequestRepaint();
            }
        }
        return;
    }
    g_bBoardLock = 0;
    if (!cutShort && boxes)
        platform::PostMessageBox(MateSearchCaption(), NoSolutionText(problem), platform::MessageKind::Information);
}

void RunFullSolve(TChessProblem& problem, int autoPlayAtStart, TSearchClock& clock) {
    const uint32_t id = problem.m_nId;
    problem.m_bSafeMode = (QuickMode.load() && !(problem.m_nOptions & OPT_SAFEMODE)) ? 0 : 1;
    problem.m_bCustomScheduler = CustomScheduler.load();
    problem.m_nMultithreadingLevels = MultithreadingLevels.load();
    problem.PrepareSolve(0);
    if (IsShownProblem(id)) shell::ShowProblemPosition(problem.GetStartBoard(), false, true);
    g_bBoardSwitchPending = 0;
    WaitUntilWindowIsNotPainting();
    shell::ResetEngineProgress();
    shell::g_nWatchedThread = -1;
    // A solve without the window before (a regression test's) may have left the console's.
    SetEngineProgressCallback(&shell::OnEngineProgress);
    problem.m_pfnOnFoundSoFar = &OnRefutationsFound; // the root drivers report each key there
    OnRefutationsFound(0, nullptr, id, nullptr);
    problem.m_ResultRegister.SetProblemIdentity(problem.GetStartBoard()->m_aBoard, &problem);

    if (IsShownProblem(id))
        shell::SetStatusText(PickText("Wstępna analiza pozycji...", "Initial position type check...",
                                      "Початковий аналіз позиції..."));
    shell::RequestRepaint();
    clock.Start();

    uint64_t elapsed = 0;
    int32_t stored[4] = {0, 0, 0, 0};
    uint8_t timedOut = 0;
    uint64_t excluded = 0;
    TMoveList keys;
    // The pre-analysis may ask the user for heuristics; each solve asks afresh,
    // and the time the dialog stays open is not solving time.
    dialogs::ResetSolveHeuristicsSnapshot();
    dialogs::InstallHeuristicsRequest(problem);
    // The start button's corner asked for the problem's stored result; a
    // click meanwhile does not change what this solve reports.
    const bool knownResultLookup = shell::g_bKeepTempRegisterOnStart.load();
    // A stop that came before the engine began is not lost: the solve is not begun.
    if (!problem.m_bStopRequested.load())
        keys = SolveProblem(&problem, &g_nWindowToken, &elapsed, knownResultLookup, stored, &excluded, 0,
                            shell::g_bRegressionRunning.load() ? 1 : 0, &shell::ResetProblemClock, &timedOut);
    const uint64_t dialogMs = dialogs::g_qwExcludedWaitingMs.load();
    elapsed -= std::min(elapsed, dialogMs);
    elapsed = clock.SolvingTimeMs(elapsed);
    clock.Stop();
    // A cancelled heuristics dialog ends the solve before it began: no result at all.
    if (problem.m_bHeuristicsRefused.load() != 0) {
        MarkProblemSolving(false, int32_t(id));
        g_bBoardLock = 0;
        if (IsShownProblem(id)) shell::SetStatusText("");
        shell::RequestRepaint();
        return;
    }
    // A skipped first move left open makes the keys no complete answer, as a stop does.
    const bool stopped = problem.m_bStopRequested.load() != 0 || problem.m_bFirstMoveLeftOpen.load() != 0;

    if (!IsShownProblem(id))
        ReportToOtherProblem(problem, keys, stopped || timedOut != 0);
    else
        ReportToCurrentProblem(problem, keys, stopped, elapsed, stored, timedOut != 0, autoPlayAtStart,
                               knownResultLookup);
}

// A failure that ended the solve: unmarked, clock and busy count put back, the text shown.
void HandleFullSolveFailure(TChessProblem& problem, TSearchClock& clock, const std::string& text) {
    const uint32_t id = problem.m_nId;
    clock.Stop();
    const bool shown = IsShownProblem(id);
    MarkProblemSolving(false, int32_t(id));
    // Also when the user has left the problem: the lock must not outlive the solve.
    g_bBoardLock = 0;
    ShowSolveFailure(problem, shown, text);
}

} // namespace

TLastResult GetLastResult() {
    std::lock_guard<std::mutex> lock(g_csLastResult);
    return g_LastResult;
}

void SetLastResult(int32_t problemId, const TMoveList& keys) {
    std::lock_guard<std::mutex> lock(g_csLastResult);
    g_LastResult.m_nProblemId = problemId;
    g_LastResult.m_Keys = keys;
}

std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (const std::string& text) {
        return text;
    } catch (const std::wstring& text) {
        return platform::WideToUtf8(text);
    } catch (const char* text) {
        return text ? text : "";
    } catch (...) {
        return PickText("Nieznany błąd", "Unknown error", "Невідома помилка");
    }
}

uint32_t SolveProblemThreadProc(void* arg) {
    TSolvingThreadScope solvingThread;
    TChessProblem& problem = *static_cast<TChessProblem*>(arg);
    g_bBoardLock = 1;
    g_nFullSolvesRunning.fetch_add(1);
    const int autoPlay = shell::g_bShowMainVariantAfterSolve.load();
    TSearchClock clock(problem.m_nId);
    // Every failure ends here, so that no exception ends the program and loses unsaved edits.
    try {
        RunFullSolve(problem, autoPlay, clock);
    } catch (...) {
        const std::string text = CurrentExceptionText();
        try {
            HandleFullSolveFailure(problem, clock, text);
        } catch (...) {
            MarkProblemSolving(false, int32_t(problem.m_nId));
        }
    }
    g_nFullSolvesRunning.fetch_sub(1);
    return 0;
}

} // namespace solve
