#include "app/solve/played/played_solve.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "app/dialogs/heuristics_dialog.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/menu_state.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "app/solve/full_solve.h"
#include "app/solve/played/depth_ladder.h"
#include "app/solve/played/ladder_search.h"
#include "app/solve/played/played_gate.h"
#include "app/solve/played/table_answer.h"
#include "app/solve/result_texts.h"
#include "app/solve/solve_control.h"
#include "app/solve/threat_finder.h"
#include "chess/board/board.h"
#include "chess/board/castling.h"
#include "chess/board/node_queries.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/forcing/queen_rook_reference.h"
#include "chess/predicates/move_lists/move_list_services.h"
#include "globalreg/engine_progress.h"
#include "globalreg/store/register_list.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "problems/window_moves.h"
#include "services/options.h"
#include "solver/root/global_root_probe.h"
#include "solver/root/preanalysis.h"
#include "solver/root/root_moves.h"
#include "solver/solve_entry.h"

namespace solve {

namespace {

TChessboard* TopOfChain(TChessboard& node) {
    TChessboard* top = &node;
    while (top->m_pPrev)
        top = top->m_pPrev;
    return top;
}

// One run of the thread: what it noted at the start and what it found.
struct TPlayedSolve {
    TChessProblem& m_Problem;
    TChessboard& m_Board;
    uint32_t m_nId;
    uint16_t m_nPlies;           // P: the plies left on the analysed board
    uint16_t m_nStipulatedPlies; // S
    TChessboard m_BoardAtStart;  // the analysed board as the request left it
    TSearchClock m_Clock;
    bool m_bFromRegister = false;
    // The next analysis of the auto-play was started: the solving depth is its own now.
    bool m_bHandedOver = false;
    bool m_bFirstMovePlayed = false;
    TMoveList m_Result;
    std::wstring m_sAnswer, m_sLonger;
    uint64_t m_nElapsedMs = 0;

    TPlayedSolve(TChessProblem& problem, TChessboard& board)
        : m_Problem(problem), m_Board(board), m_nId(problem.m_nId), m_nPlies(board.m_nPlies),
          m_nStipulatedPlies(StipulatedOddPlies(problem.m_nPlies)), m_BoardAtStart(board), m_Clock(m_nId) {
        m_Result.m_bUnique = 1;
    }

    void Run();
    void Fail(const std::string& text);

  private:
    std::set<uint16_t> DepthSet(int shortestKnown, bool snapshotApplied) const;
    void Search(const std::set<uint16_t>& depths, bool snapshotApplied, uint16_t nodeFlags,
                bool askHeuristics);
    void ReportToShownProblem();
    void ReportToOtherProblem();
    void PlayFirstMove(const TMove& move);
    // The highlight and the move on the board, without what follows it.
    void AnimateFirstMove(const TMove& move, uint32_t delay);
};

std::set<uint16_t> TPlayedSolve::DepthSet(int shortestKnown, bool snapshotApplied) const {
    const TChessboard& b = m_Board;
    const TSearchData& sd = *b.m_pSearchData;
    const uint16_t p = m_nPlies;
    // 13 plies are tried on the way only where no special rule of the
    // position makes that depth misleading.
    const bool thirteen = !(snapshotApplied && shortestKnown > 0) && !(b.m_nFlags114 & 0x4) && p > 2 &&
                          !(b.m_nHeuristics & SH_ZUGZWANGTRIANGLES) &&
                          !(sd.m_bSuggestQueenMoves && IsSameAsReferenceExceptPawns(b, sd)) && p > 15;
    return played::BuildDepthSet(p, shortestKnown, thirteen);
}

void TPlayedSolve::Search(const std::set<uint16_t>& depths, bool snapshotApplied, uint16_t nodeFlags,
                          bool askHeuristics) {
    TChessProblem& p = m_Problem;
    m_Clock.Start();
    {
        TControlLockGuard guard(&p);
        p.m_nControl.store(0);
    }
    TMove moves[256];
    const int generated = GenerateWhiteSearchMoves(m_Board, moves);
    p.m_nProgressFactor = FilterLegalWhiteMoves(m_Board, moves, uint8_t(generated));
    p.m_nProgressMoves.store(0x8000);
    if (!snapshotApplied) p.m_bPlayedPreanalysis = 1;
    // The ladder works on a copy: the shown board keeps its men and its
    // plies while the engine tries the depths on it.
    TChessboard work = m_Board;
    uint8_t found = 0;
    try {
        played::SolveAtIncreasingDepths(p, work, TopOfChain(m_Board), depths, 0, askHeuristics, nodeFlags,
                                        found, m_Result, m_sAnswer);
    } catch (...) {
        m_Clock.Stop();
        throw;
    }
    m_Clock.Stop();
}

void TPlayedSolve::Run() {
    TChessProblem& p = m_Problem;
    TChessboard& b = m_Board;
    if (!b.m_pSearchData) throw ChessException("The played position has no search data.");
    TSearchData& sd = *b.m_pSearchData;
    ResetSearchDataForPlayedPosition(sd);
    sd.m_nRelaxationCount = 0;

    p.m_TempRegister.SetCapacity(TemporaryRegisterCapacity(p.GetStartBoard()->m_nRootPlies), true);
    p.m_bFromPlayedPosition = 1;
    p.m_bFirstMoveLeftOpen = 0;
    p.m_nPliesCopy = m_nPlies;
    dialogs::ResetSolveHeuristicsSnapshot();
    shell::g_nWatchedThread = -1;
    p.m_bSafeMode = (QuickMode.load() && !(p.m_nOptions & OPT_SAFEMODE)) ? 0 : 1;
    p.m_nSchedulerLevels = uint8_t(ClampSchedulerLevelsToDepth(b, SchedulerLevels.load()));
    p.m_fProgressPercent.store(0.0f);
    p.m_nAnalysedMoves.store(0);
    // The table the root's flag names stays loaded while the solve relies on the flag.
    const TGlobalRegisterUse rootRegister = ProbeRootInGlobalRegister(&b, TRootProbeForm::B);
    const uint16_t nodeFlags = b.m_nFlags112;
    const bool snapshotApplied = p.RestoreKeySnapshot(&b);
    p.m_bHeuristicsRestored = snapshotApplied ? 1 : 0;
    dialogs::InstallHeuristicsRequest(p);
    SetEngineProgressCallback(&shell::OnEngineProgress);
    p.m_pfnOnFoundSoFar = &OnRefutationsFound;
    OnRefutationsFound(0, nullptr, m_nId, nullptr);
    const int shortestKnown =
        p.m_TempRegister.FindShortestKnownMate(m_nPlies, b.m_aBoard, b.m_nHeuristics, b.m_nSubproblemKey);
    b.m_nRelaxStage = 1;
    CheckPosition(b, false);
    sd.m_vKeyMoves.clear();
    sd.m_pRootBoard = TopOfChain(b);
    const std::set<uint16_t> depths = DepthSet(shortestKnown, snapshotApplied);
    // The one-shot request for heuristics is this solve's, whether the tables
    // answer or the ladder asks it again at each depth: none of it is left
    // for the next solve.
    const bool askHeuristics = g_bAskForHeuristicsOnce.exchange(0) != 0;

    if (m_nPlies >= 3) {
        TGlobalRegisterUse table(GetGlobalRegisterOfPosition(b));
        if (table)
            m_bFromRegister = played::AnswerFromGlobalRegister(b, m_nPlies, m_nStipulatedPlies, m_Result,
                                                               m_sAnswer, m_sLonger);
    }
    const uint64_t t0 = platform::TickCount64();
    uint64_t t1 = t0;
    if (!m_bFromRegister) {
        Search(depths, snapshotApplied, nodeFlags, askHeuristics);
        t1 = platform::TickCount64();
    }
    const uint64_t excluded = dialogs::g_qwExcludedWaitingMs.load();
    m_nElapsedMs = m_Clock.SolvingTimeMs(t1 - t0 - std::min(t1 - t0, excluded));
    p.m_bFromPlayedPosition = 0;
    b.m_nRootPlies = m_nStipulatedPlies;
    b.m_nPlies = m_nPlies;
    sd.m_pRootBoard = TopOfChain(b);

    if (IsShownProblem(m_nId))
        ReportToShownProblem();
    else
        ReportToOtherProblem();
}

void TPlayedSolve::ReportToShownProblem() {
    TChessProblem& p = m_Problem;
    TChessboard& b = m_Board;
    // A stop with nothing found, or a cancelled heuristics dialog, is no
    // proof that no mate exists: no box, and the strip says what happened.
    if (m_Result.empty() && (p.m_bHeuristicsRefused.load() != 0 || p.m_nControl.load() == 3)) {
        shell::SetStatusText(p.m_bHeuristicsRefused.load() != 0
                                 ? std::string()
                                 : PickText("Analiza przerwana przez użytkownika", "Analysis stopped by user",
                                            "Аналіз зупинений користувачем"));
        MarkProblemSolving(false, int32_t(m_nId));
        g_bBoardLock = 0;
        shell::RequestRepaint();
        return;
    }
    std::wstring threat;
    if (!m_Result.empty() && p.m_nType == 1) {
        if (b.m_nRelaxStage > 2) b.m_nRelaxStage = 2;
        TThreatMap threats;
        if (FindThreatAfterMove(b, m_Result[0], threats)) AppendThreatText(threat, threats, true);
    }
    std::vector<uint8_t> kinds;
    for (const TMove& m : m_Result)
        kinds.push_back(GetSolutionMateKind(b, m));
    const std::wstring text = m_Result.empty()     ? m_sLonger
                              : !m_sAnswer.empty() ? m_sAnswer
                                                   : FormatSolutionMoves(&b, m_Result, &kinds);
    const std::wstring status =
        m_bFromRegister
            ? text + FromRegisterMarkText() + threat
            : text + L" (" + platform::Utf8ToWide(ElapsedSecondsText(m_nElapsedMs)) + L" sec.)" + threat;
    shell::SetStatusText(platform::WideToUtf8(status));
    MarkProblemSolving(false, int32_t(m_nId));
    // A stopped search, one whose first move a skip left open, or a position
    // its squares do not fix is not kept: its result would be read back for
    // another position or as complete.
    if (!m_bFromRegister && p.m_nControl.load() != 3 && !p.m_bFirstMoveLeftOpen.load() && m_nPlies >= 13 &&
        IsPositionDeterminedByBoard(b)) {
        const TMove first = m_Result.empty() ? TMove{} : m_Result[0];
        p.m_ResultRegister.Insert(m_nPlies, b.m_aBoard, !m_Result.empty(),
                                  m_Result.empty() ? nullptr : &first, true);
    }
    shell::RequestRepaint();
    if (m_Result.empty()) {
        g_bBoardLock = 0;
        std::wstring longer = m_sLonger;
        if (!b.m_pSearchData->m_bAllowPass2) {
            if (!longer.empty()) longer += L"; ";
            longer += PassWithoutHeuristicsOffNote();
        }
        if (!g_bProgramClosing.load())
            platform::PostMessageBox(ResultOfAnalysisCaption(), NoSolutionFoundText(longer),
                                     platform::MessageKind::Information);
        return;
    }
    PlayFirstMove(m_Result[0]);
}

void TPlayedSolve::PlayFirstMove(const TMove& move) {
    const uint32_t delay = shell::g_bRegressionRunning.load() ? g_nRegressionAnimationDelayMs.load()
                                                              : g_nKeyAnimationDelayMs.load();
    {
        // Counted like every move animation: an analysis that waits for the
        // board starts only once the move stands on it.
        TAnimationCount counted;
        AnimateFirstMove(move, delay);
    }
    if (shell::g_bShowMainVariantAfterSolve.load() == 1 && IsShownProblem(m_nId)) {
        TChessboard* shown = shell::GetShownBoard();
        // A mate before the stipulation's last move ends the line: Black has no defence to find.
        if (m_bFirstMovePlayed && shown && shown->m_nPlies > 0 && !IsBlackOutOfMoves(*shown)) {
            m_Problem.m_nPliesCopy = m_Problem.m_nPlies;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            m_bHandedOver = StartSolvingThread(false);
        } else {
            shell::g_bShowMainVariantAfterSolve = 0;
            shell::RequestRepaint();
        }
    }
}

void TPlayedSolve::AnimateFirstMove(const TMove& move, uint32_t delay) {
    ShowMoveHighlight(move, delay);
    bool played = false;
    {
        std::lock_guard<std::recursive_mutex> lock(shell::DisplayLock);
        // Only on the position analysed: a board the user has changed meanwhile gets nothing.
        if (IsShownProblem(m_nId) && IsAnalysedBoardShown({&m_Board, &m_BoardAtStart})) {
            TChessboard& child = ChildOnNextRecord(m_Board);
            TMove made = move;
            if (MakeWhiteMove(child, made)) {
                shell::ShowProblemPosition(&child, false, false);
                played = true;
            }
        }
    }
    g_bBoardLock = 0;
    if (played) shell::ConsumeRedoMove(move, -1);
    g_bAnimating = 0;
    shell::RequestRepaint();
    shell::RefreshUI();
    ClearMoveHighlight(move, delay);
    m_bFirstMovePlayed = played;
}

void TPlayedSolve::ReportToOtherProblem() {
    MarkProblemSolving(false, int32_t(m_nId));
    // The board lock belongs to the window's shown board; it must not stay
    // set after a solve the user has left.
    g_bBoardLock = 0;
    const TChessboard* node = nullptr;
    if (!m_Result.empty()) {
        std::lock_guard<std::recursive_mutex> lock(shell::DisplayLock);
        if (m_Problem.m_pCurrentNode == &m_Board) {
            TChessboard& child = ChildOnNextRecord(m_Board);
            TMove made = m_Result[0];
            if (MakeWhiteMove(child, made)) {
                shell::ConsumeRedoMove(m_Result[0], int(m_nId));
                m_Problem.m_pCurrentNode = &child;
                node = &child;
            }
        }
    }
    ShowSolveCompletedBox(m_Problem, m_Result, node,
                          m_Problem.m_bHeuristicsRefused.load() != 0 || m_Problem.m_nControl.load() == 3);
}

void TPlayedSolve::Fail(const std::string& text) {
    m_Clock.Stop();
    MarkProblemSolving(false, int32_t(m_nId));
    g_bBoardLock = 0;
    m_Problem.m_bFromPlayedPosition = 0;
    m_Problem.m_nPliesCopy = m_Problem.m_nPlies;
    // The shown position stays as the user left it, whatever step failed.
    m_Board = m_BoardAtStart;
    m_Board.m_nRootPlies = m_nStipulatedPlies;
    if (m_Board.m_pSearchData) m_Board.m_pSearchData->m_pRootBoard = TopOfChain(m_Board);
    ShowSolveFailure(m_Problem, IsShownProblem(m_nId), text);
}

} // namespace

uint16_t StipulatedOddPlies(uint16_t plies) {
    return uint16_t(((plies + 1) / 2) * 2 - 1);
}

std::wstring FromRegisterMarkText() {
    return PickText(L" (z rejestru)", L" (from register)", L" (з реєстру)");
}

std::wstring PassWithoutHeuristicsOffNote() {
    return PickText(
        L" UWAGA: Przebieg bez heurystyk jest obecnie wyłączony (p. okno wyboru heurystyk)",
        L" NOTE: Pass without heuristics is currently switched off (see heuristics selection dialog box)",
        L" ПРИМІТКА. Перехід без евристики наразі вимкнено (див. діалогове вікно вибору евристики) ");
}

std::string NoSolutionFoundText(const std::wstring& longerMates) {
    if (longerMates.empty())
        return PickText("Nie znaleziono rozwiązań", "No solution found", "Рішення не знайдено");
    return PickText("Nie znaleziono rozwiązań (", "No solution found (", "Рішення не знайдено (") +
           platform::WideToUtf8(longerMates) + ")";
}

std::string ResultOfAnalysisCaption() {
    return PickText("Wynik poszukiwania mata", "Result of analysis", "Результат аналізу");
}

uint32_t SolveFromCurrentPositionThreadProc(void* arg) {
    TSolvingThreadScope solvingThread;
    std::unique_ptr<TPlayedSolveRequest> request(static_cast<TPlayedSolveRequest*>(arg));
    TChessProblem& problem = *request->m_pProblem;
    // Counted for the whole run, so that the regression test waits for the
    // report and the move played as well.
    g_nPlayedPositionSolves.fetch_add(1);
    g_bBoardLock = 1;
    WaitUntilNoMoveAnimation();
    {
        played::TPlayedSearchTurn turn(played::TPlayedSearchKind::PlayedPosition);
        WaitUntilWindowIsNotPainting();
        TPlayedSolve solve(problem, *request->m_pBoard);
        // Every failure ends here, so that no exception ends the program and loses unsaved edits.
        try {
            solve.Run();
        } catch (...) {
            const std::string text = CurrentExceptionText();
            try {
                solve.Fail(text);
            } catch (...) {
                MarkProblemSolving(false, int32_t(problem.m_nId));
                g_bBoardLock = 0;
            }
        }
        // Put back while the gate is held: a best-defence analysis waiting
        // for it sets its own depth once it passes, and the analysis this
        // solve handed over to has set its own already.
        if (!solve.m_bHandedOver) problem.m_nPliesCopy = problem.m_nPlies;
    }
    g_nPlayedPositionSolves.fetch_sub(1);
    return 0;
}

} // namespace solve
