#include "app/solve/played/best_defence.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "app/dialogs/heuristics_dialog.h"
#include "app/shell/menu_state.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "app/solve/full_solve.h"
#include "app/solve/played/defence_choice.h"
#include "app/solve/played/played_gate.h"
#include "app/solve/played/played_solve.h"
#include "app/solve/played/solve_scopes.h"
#include "app/solve/result_texts.h"
#include "app/solve/solve_control.h"
#include "app/solve/threat_finder.h"
#include "chess/board/board.h"
#include "chess/board/castling.h"
#include "chess/board/node_queries.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "globalreg/engine_progress.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "problems/window_moves.h"
#include "search/analysers/searches/move_lists.h"
#include "search/defence/short_mate.h"
#include "search/findmate/findmate_levels.h"
#include "services/options.h"
#include "solver/relaxation/relaxation.h"
#include "solver/root/global_root_probe.h"
#include "solver/root/root_moves.h"
#include "solver/solve_entry.h"

namespace solve::played {

namespace {

// The positions of fewer plies than this are answered by the refinement of
// the choice among losing replies; longer ones keep the search's answer.
constexpr uint16_t kRefinementMaxPlies = 8;
// From this many plies on an analysed position is kept in the result register.
constexpr uint16_t kStoredDefenceMinPlies = 13;
// From this many plies on the temporary register is asked for every reply.
constexpr uint16_t kTemporaryAnswerMinPlies = 12;

// The box of an analysis that met a position repetition, before its search
// or on the board it reached; the Polish text is one for both.
void PostRepetitionBox(const char* english, const char* ukrainian) {
    platform::PostMessageBox(
        InformationCaption(),
        PickText("Program wykrył powtórzenie pozycji.\nDla optymalizacji każde powtórzenie "
                 "pozycji jest traktowane jako uniemożliwiające danie mata w zadanej liczbie "
                 "posunięć i program kończy w takim przypadku analizę.",
                 english, ukrainian),
        platform::MessageKind::Information);
}

bool IsEmptyMove(const TMove& move) {
    return move.from == 0 && move.to == 0;
}

// The moves as played on `board`: the piece on the from square, the capture
// mark when the to square is occupied, ", " between them.
std::string DefenceMovesText(const TChessboard& board, const std::vector<TMove>& moves) {
    std::string text;
    for (size_t i = 0; i < moves.size(); ++i) {
        if (i) text += ", ";
        text += PlayedMoveText(board, moves[i]);
    }
    return text;
}

// The move that led to the node cannot be taken back: a pawn moved, or a man was taken.
bool IsIrreversibleMoveInto(const TChessboard& node) {
    const TMove& move = node.m_LastMove;
    if ((node.m_aBoard[move.to & 63] & KIND_MASK) == PAWN) return true;
    return node.m_pPrev->m_aBoard[move.to & 63] != 0 && move.from != move.to;
}

int CountWhiteRights(uint8_t rights) {
    return ((rights & CASTLE_WHITE_KINGSIDE) ? 1 : 0) + ((rights & CASTLE_WHITE_QUEENSIDE) ? 1 : 0);
}
int CountBlackRights(uint8_t rights) {
    return ((rights & CASTLE_BLACK_KINGSIDE) ? 1 : 0) + ((rights & CASTLE_BLACK_QUEENSIDE) ? 1 : 0);
}

// The analysis searches on a register of its own, so that its positions do
// not displace the problem's; the problem's register waits here meanwhile and
// is given back before the problem leaves the solving set, so that nothing
// started on the problem afterwards can find the analysis's register in its
// place.
class TDefenceRegisterExchange {
  public:
    explicit TDefenceRegisterExchange(TChessProblem& problem)
        : m_Problem(problem), m_pLocal(std::make_unique<TAggregatedTemporaryChessboardRegister>()) {
        m_pLocal->m_pOwnerProblem = &problem;
        m_pLocal->m_bOwnedByProblem = problem.m_TempRegister.m_bOwnedByProblem;
    }
    ~TDefenceRegisterExchange() { GiveBack(); }
    TDefenceRegisterExchange(const TDefenceRegisterExchange&) = delete;
    TDefenceRegisterExchange& operator=(const TDefenceRegisterExchange&) = delete;

    TAggregatedTemporaryChessboardRegister& Local() { return *m_pLocal; }
    void TakeOver() {
        if (m_bExchanged) return;
        Exchange();
    }
    void GiveBack() {
        if (!m_bExchanged) return;
        Exchange();
    }

  private:
    void Exchange() {
        auto hold = m_Problem.m_TempRegister.m_RegisterLock.Lock();
        m_Problem.m_TempRegister.Swap(*m_pLocal);
        m_bExchanged = !m_bExchanged;
    }
    TChessProblem& m_Problem;
    std::unique_ptr<TAggregatedTemporaryChessboardRegister> m_pLocal;
    bool m_bExchanged = false;
};

// The analysis reports its defences and nothing found so far; the problem's
// callbacks come back on every way out.
using TDefenceCallbacksScope = TQuietSolveScope<&TChessProblem::m_pfnOnRefutationsFound>;

// One run of the analysis on the board of a problem.
class TBestDefenceRun {
  public:
    TBestDefenceRun(TChessProblem& problem, TChessboard& board, bool thorough)
        : m_Problem(problem), m_Board(board), m_BoardAtStart(board), m_nId(problem.m_nId),
          m_nPlies(board.m_nPlies), m_bThorough(thorough), m_Exchange(problem), m_Clock(m_nId) {}

    void Run();

  private:
    bool Prepare();
    bool Analyse();
    void ChooseAnswer();
    void RefineShortAnswer(TMove& first);
    void Report();
    void ReportToOtherProblem();
    void Fail(const std::string& text);
    void Finish();
    void LeaveSolvingSet();

    TChessProblem& m_Problem;
    TChessboard& m_Board;
    const TChessboard m_BoardAtStart; // the analysed board as the thread took it
    const uint32_t m_nId;
    const uint16_t m_nPlies;
    const bool m_bThorough;
    TDefenceRegisterExchange m_Exchange;
    std::unique_ptr<TDefenceCallbacksScope> m_pCallbacks;

    int8_t m_nVerdict = kTemporaryRegisterUndecided;
    int16_t m_nGlobal = kGlobalRegisterNoAnswer;
    bool m_bOnly = false, m_bRawOnly = false, m_bFast = false;
    bool m_bFromRegister = false, m_bStopped = false;
    TSearchClock m_Clock;
    bool m_bHandedOver = false;
    TMove m_OnlyReply{};
    TReplyList m_Temporary, m_Global, m_Equivalent;
    uint8_t m_nSeparator = 255;
    std::vector<TMove> m_Answer;
};

void TBestDefenceRun::Run() {
    try {
        if (Prepare() && Analyse()) {
            ChooseAnswer();
            Report();
        }
    } catch (...) {
        const std::string text = CurrentExceptionText();
        try {
            Fail(text);
        } catch (...) {
            LeaveSolvingSet();
        }
    }
    Finish();
}

void TBestDefenceRun::LeaveSolvingSet() {
    m_Exchange.GiveBack();
    MarkProblemSolving(false, int32_t(m_nId));
}

bool TBestDefenceRun::Prepare() {
    TChessProblem& p = m_Problem;
    if (!m_Board.m_pSearchData)
        throw ChessException(PickText("Brak danych wyszukiwania analizowanej pozycji.",
                                      "The analysed position has no search data.",
                                      "Аналізована позиція не має даних пошуку."));
    p.m_nNodes = 0;
    p.m_nNodes2 = 0;
    p.m_nAnalysedMoves = 0;
    p.m_fProgressPercent = 0.0f;
    OnRefutationsFound(0, nullptr, m_nId, nullptr);
    m_pCallbacks = std::make_unique<TDefenceCallbacksScope>(&p, &OnRefutationsFound);

    const TChessboard* start = p.GetStartBoard();
    const uint32_t capacity = TemporaryRegisterCapacity(start ? start->m_nRootPlies : m_Board.m_nRootPlies);
    m_Exchange.Local().SetCapacity(capacity, true);
    p.m_TempRegister.SetCapacity(capacity, true);

    TSearchData& sd = *m_Board.m_pSearchData;
    sd.m_nRelaxationCount = 0;
    if (m_Board.m_nRelaxStage == 0) m_Board.m_nRelaxStage = 1;

    if (m_nPlies >= kTemporaryAnswerMinPlies)
        m_nVerdict = FindDefenceInTemporaryRegister(m_Board, m_Temporary, m_bThorough);
    m_Equivalent = m_Temporary;

    TMove legal[256];
    if (GenerateLegalBlackMoves(m_Board, legal) == 1) {
        m_bOnly = true;
        m_OnlyReply = legal[0];
    } else {
        m_Board.m_nSubproblemKey = GetSubproblemKey(m_Board);
        if (FindOnlyReplyPreventingFastMate(m_Board, m_OnlyReply)) m_bOnly = m_bFast = true;
    }
    m_bRawOnly = m_bOnly;
    // The thorough search trusts a single reply only when the register proves it lost.
    if (m_bOnly && m_bThorough) m_bOnly = IsReplyKnownMated(m_Board, m_OnlyReply);

    m_nGlobal = FindDefenceInGlobalRegister(m_Board, m_Global, m_bThorough);

    m_Exchange.TakeOver();
    p.m_bUseAnalysedPositions = 1;
    p.m_nPliesCopy = m_nPlies;
    p.ClearObservedPositions();
    p.m_bQuickBestDefence = m_bThorough ? 0 : 1;
    dialogs::ResetSolveHeuristicsSnapshot();
    shell::g_nWatchedThread = -1;
    p.m_bSafeMode = (QuickMode.load() && !(p.m_nOptions & OPT_SAFEMODE)) ? 0 : 1;
    p.m_nSchedulerLevels = uint8_t(ClampSchedulerLevelsToDepth(m_Board, SchedulerLevels.load()));

    if (m_nPlies == 0) {
        LeaveSolvingSet();
        p.m_bUseAnalysedPositions = 0;
        shell::RequestRepaint();
        return false;
    }
    return true;
}

bool TBestDefenceRun::Analyse() {
    TChessProblem& p = m_Problem;
    TSearchData& sd = *m_Board.m_pSearchData;
    StoreSolvingState(&p, 0, -1);
    m_Board.m_nRelaxStage = 1;
    CheckPosition(m_Board, true);

    if (m_nGlobal == kGlobalRegisterNoAnswer && IsRepetitionOfEarlierNode(m_Board, p.m_nPliesCopy)) {
        LeaveSolvingSet();
        shell::RequestRepaint();
        PostRepetitionBox(
            "Program detected position repetition\nFor optimization reasons every postion repetition is "
            "treated as preventing mate and, thus, program terminates analysis in such case.",
            "Виявлене програмою повторення позиції\nЗ міркувань оптимізації кожне повторення позиції "
            "розглядається як запобігання сполучення, і, таким чином, програма припиняє аналіз у такому "
            "випадку.");
        p.m_bUseAnalysedPositions = 0;
        p.m_nPliesCopy = p.m_nPlies;
        return false;
    }

    SetEngineProgressCallback(&shell::OnEngineProgress);
    if (TBestDefenceRecord* found = p.BestDefencesIfMade()) {
        std::lock_guard<std::mutex> lock(found->m_csBestDefences);
        found->m_vBestDefences.clear();
        found->m_vBestDefenceBits.clear();
    }
    sd.m_shBestDefenceRootPlies = int16_t(m_nPlies);

    if (!m_bOnly) {
        if (m_nVerdict != kTemporaryRegisterUndecided && !m_Temporary.empty()) {
            p.SetMoveFlag(m_Temporary.front().m_Move, false);
        } else if (m_nVerdict == kTemporaryRegisterUndecided && m_nGlobal == kGlobalRegisterNoAnswer &&
                   shell::g_bKeepTempRegisterOnStart.load() && IsPositionDeterminedByBoard(m_Board)) {
            TMove stored{};
            const uint8_t r = p.m_ResultRegister.FindDefence(m_nPlies, m_Board.m_aBoard, &stored);
            if (r != 0xFE) {
                m_bFromRegister = true;
                m_nVerdict = r == 0 ? 1 : 0;
                p.SetMoveFlag(stored, false);
            }
        }
    }

    m_Clock.Start();

    const bool search = !m_bOnly && m_nGlobal == kGlobalRegisterNoAnswer;
    if (search && m_nVerdict == kTemporaryRegisterUndecided) {
        if (!RestoreBoardSnapshot(p.m_KeySnapshot, &m_Board) && m_Board.m_nHeuristics == 0) {
            m_Board.m_nHeuristics = ProbeHeuristicsOnCopy(p, &sd);
            m_Board.m_nSubproblemKey = GetSubproblemKey(m_Board);
        }
        for (;;) {
            ResetSearchDataPlyTables(sd);
            sd.m_shBestDefenceRootPlies = int16_t(m_nPlies);
            if (m_Board.m_nHeuristics == 0) m_Board.m_nSubproblemKey = GetSubproblemKey(m_Board);
            m_nVerdict = FindDefenceLevel<1, false>(&m_Board);
            // A stop ends the relaxation as well: every further pass would stop at once.
            if (m_nVerdict == 1 || p.m_nControl.load() == 3 || TryRelaxSpecialHeuristics(&m_Board) == 0)
                break;
        }
    }
    if (search && m_nVerdict < 0) {
        const uint32_t heuristics = m_Board.m_nHeuristics;
        m_Board.m_nRelaxStage = 2;
        m_Board.m_nHeuristics = 0;
        m_Board.m_nSubproblemKey = GetSubproblemKey(m_Board);
        ResetSearchDataPlyTables(sd);
        // The analysed board usually lies below its root: the rule asks about
        // the single queen and the capture squares with that in mind.
        const TGlobalRegisterUse rootRegister = ProbeRootInGlobalRegister(&m_Board, TRootProbeForm::B);
        m_nVerdict = FindDefenceLevel<1, false>(&m_Board);
        if (m_nVerdict == -3) m_nVerdict = 0;
        m_Board.m_nRelaxStage = 1;
        m_Board.m_nHeuristics = heuristics;
        m_Board.m_nSubproblemKey = GetSubproblemKey(m_Board);
    }

    m_Clock.Stop();
    // Still undecided without heuristics: what the search recorded stands as a refutation.
    if (search && m_nVerdict < 0) m_nVerdict = 0;

    LeaveSolvingSet();
    p.m_bUseAnalysedPositions = 0;

    if (p.m_nControl.load() != 0) {
        if (FoundSoFarText(m_nId).empty()) {
            StoreSolvingState(&p, 0, -1);
            shell::SetStatusText(PickText("Analiza przerwana przez użytkownika", "Analysis stopped by user",
                                          "Аналіз зупинений користувачем"));
            shell::RequestRepaint();
            return false;
        }
        m_bStopped = true;
    }
    return true;
}

void TBestDefenceRun::RefineShortAnswer(TMove& first) {
    TChessProblem& p = m_Problem;
    MarkProblemSolving(true, int32_t(m_nId));
    try {
        TThreatMap threats;
        FindThreat(m_Board, 1, threats);
        for (int16_t limit = 3; limit <= 7; limit = int16_t(limit + 2))
            if (threats.empty() && m_nPlies >= limit + 1) FindThreat(m_Board, limit, threats);
        TMove threat{};
        const bool hasThreat = threats.size() == 1 && threats.begin()->second.size() == 1;
        if (hasThreat) threat = threats.begin()->second.front().m_Move;

        // Every reply is solved again on one thread with all its keys, reporting
        // nothing; the problem's solve mode and found-so-far callback come back after it.
        TQuietSolveScope<&TChessProblem::m_nSolveMode> mode(&p, kAllKeysSolveMode);
        uint16_t k = 7;
        {
            std::lock_guard<std::recursive_mutex> lock(shell::DisplayLock);
            TChessboard& reply = ChildOnNextRecord(m_Board);
            TMove played = first;
            MakeBlackMove(reply, played, 0);
            if (reply.m_nPlies == 1 || IsMateInOne(reply))
                k = 1;
            else if (reply.m_nPlies == 3 || FindMateWithinThreePlies(reply))
                k = 3;
            else if (reply.m_nPlies == 5 || IsShortMate(reply))
                k = 5;
        }
        TReplyList chosen;
        const TMove strongest =
            ChooseStrongestLosingDefence(m_Board, k, hasThreat ? &threat : nullptr, chosen);
        TMove refined = first;
        if (chosen.size() == 1) {
            refined = strongest;
        } else if (chosen.size() >= 2) {
            // Among the replies without the threat mark, the one the search spent most nodes on.
            const std::map<uint32_t, uint64_t>& counts = *p.GetDefenceNodeCounts();
            bool found = false;
            uint64_t mostNodes = 0;
            for (const TMoveWithText& entry : chosen) {
                const auto [move, mark] = GetMoveAndMark(entry);
                if (mark != 0) continue;
                auto it = counts.find(move.AsU32() & 0xFFFFFF);
                if (it == counts.end()) continue;
                if (!found || it->second > mostNodes) {
                    found = true;
                    refined = move;
                    mostNodes = it->second;
                }
            }
            if (found) {
                // The reply moves to the head of the list: its own entry, the one without the threat mark.
                if (IsDifferentMove(refined, chosen.front().m_Move)) {
                    const auto it = FindMoveWithText(chosen.cbegin(), chosen.cend(), {refined, "", 0});
                    if (it != chosen.cend())
                        SwapMovesWithText(chosen.front(), chosen[size_t(it - chosen.cbegin())]);
                }
            } else {
                refined = chosen.front().m_Move;
            }
            const uint8_t kind = refined.Kind();
            if (kind == PROMO_BISHOP || kind == PROMO_ROOK || kind == PROMO_KNIGHT)
                refined = PreferQueenPromotion(chosen).m_Move;
        }
        // The refined list replaces the register's even when it is empty: its
        // replies are no longer the answer's equivalents.
        m_Equivalent = chosen;
        m_nSeparator = uint8_t(CountUnmarkedMoves(chosen.cbegin(), chosen.cend()));
        first = refined;
    } catch (...) {
        // The refinement only sharpens the search's answer, which stands when it fails.
    }
    MarkProblemSolving(false, int32_t(m_nId));
}

void TBestDefenceRun::ChooseAnswer() {
    TChessProblem& p = m_Problem;
    if (m_nGlobal != kGlobalRegisterNoAnswer) {
        m_Answer.assign(1, m_Global.front().m_Move);
        return;
    }
    if (m_bOnly) {
        m_Answer.assign(1, m_OnlyReply);
        return;
    }
    const std::vector<TMove> recorded = p.GetBestDefences();
    TMove first = recorded.empty() ? TMove{} : recorded.front();
    if (m_nVerdict != 0 && m_nPlies <= kRefinementMaxPlies && !IsEmptyMove(first)) RefineShortAnswer(first);
    if (IsEmptyMove(first)) {
        MarkProblemSolving(true, int32_t(m_nId));
        first = ChooseDefenceByElimination(m_Board, true);
        MarkProblemSolving(false, int32_t(m_nId));
        p.SetMoveFlag(first, false);
    }
    if (!m_bFromRegister && p.m_nControl.load() != 3 && m_nPlies >= kStoredDefenceMinPlies &&
        IsPositionDeterminedByBoard(m_Board))
        p.m_ResultRegister.InsertDefence(m_nPlies, m_Board.m_aBoard, m_nVerdict == 0, &first, true);
    if (TBestDefenceRecord* found = p.BestDefencesIfMade()) {
        std::lock_guard<std::mutex> lock(found->m_csBestDefences);
        if (!found->m_vBestDefences.empty() && IsDifferentMove(found->m_vBestDefences.front(), first))
            found->m_vBestDefences.front() = first;
    }
    m_Answer = p.GetBestDefences();
}

void TBestDefenceRun::Report() {
    if (m_Answer.empty() || (m_Answer.size() == 1 && IsEmptyMove(m_Answer.front()))) {
        if (IsShownProblem(m_nId)) {
            shell::g_bShowMainVariantAfterSolve = 0;
            if (!g_bProgramClosing.load())
                platform::PostMessageBox(InformationCaption(),
                                         PickText("Nie znaleziono żadnego ruchu", "No valid move found",
                                                  "Не знайдено жодного дійсного ходу "),
                                         platform::MessageKind::Information);
        }
        return;
    }
    if (!IsShownProblem(m_nId)) {
        ReportToOtherProblem();
        return;
    }
    TBestDefenceAnswer answer;
    answer.m_sMoves = DefenceMovesText(m_Board, m_Answer);
    answer.m_bOnly = m_bOnly;
    answer.m_bRawOnly = m_bRawOnly;
    answer.m_bFast = m_bFast;
    answer.m_bOnlyKnownMated = m_bOnly && !m_bFast && IsReplyKnownMated(m_Board, m_OnlyReply);
    answer.m_bFromRegister = m_bFromRegister;
    answer.m_bStopped = m_bStopped;
    answer.m_nGlobal = m_nGlobal;
    answer.m_nVerdict = m_nVerdict;
    answer.m_nPlies = m_nPlies;
    answer.m_Equivalent = m_Equivalent;
    answer.m_nSeparator = m_nSeparator;
    answer.m_GlobalList = m_Global;
    shell::SetStatusText(BestDefenceAnswerText(answer));
    shell::RequestRepaint();

    // The reply is played only on the position analysed, as the solve from a
    // played position does: a board the user has changed meanwhile gets nothing.
    const TAnalysedBoard analysed{&m_Board, &m_BoardAtStart};
    // The board is the window's again once the reply stands on it, while its highlight fades.
    const bool played = AnimateMove(m_Answer.front(),
                                    shell::g_bRegressionRunning.load() ? g_nRegressionAnimationDelayMs.load()
                                                                       : g_nKeyAnimationDelayMs.load(),
                                    &g_bBoardLock, &analysed);
    if (!played) {
        // Nothing to go on from: the auto-play of this problem ends here.
        if (shell::g_bShowMainVariantAfterSolve.load() == 1 && IsShownProblem(m_nId))
            shell::g_bShowMainVariantAfterSolve = 0;
        shell::RequestRepaint();
        return;
    }

    const TChessboard* shown = shell::GetShownBoard();
    if (shown && IsRepetitionOfEarlierNode(*shown, m_Problem.m_nPliesCopy)) {
        shell::SetStatusText(PickText("Powtórzenie pozycji", "Position repetition", "Повторення позиції"));
        shell::RequestRepaint();
        PostRepetitionBox(
            "Program detected position repetition.\nFor performance reasons every position repetition is "
            "assumed to prevent possibility of mate within the required stipulation and program stops "
            "analysis in such case.",
            "Програма виявила повторення позиції.\nЗ міркувань продуктивності передбачається, що кожне "
            "повторення позиції запобігає можливість сполучення в межах необхідної умови, і в такому "
            "випадку програма припиняє аналіз.");
        return;
    }
    if (shell::g_bShowMainVariantAfterSolve.load() == 1 && IsShownProblem(m_nId)) {
        if (shown && shown->m_nPlies > 0) {
            shell::RequestRepaint();
            // The next analysis sets the solving depth and the board lock itself.
            m_bHandedOver = StartSolvingThread(false);
        } else {
            shell::g_bShowMainVariantAfterSolve = 0;
        }
    }
}

void TBestDefenceRun::ReportToOtherProblem() {
    {
        std::lock_guard<std::recursive_mutex> lock(shell::DisplayLock);
        TChessboard& child = ChildOnNextRecord(m_Board);
        TMove played = m_Answer.front();
        if (MakeBlackMove(child, played, 0) == 1) m_Problem.m_pCurrentNode = &child;
    }
    if (g_bProgramClosing.load()) return;
    platform::PostMessageBox(
        std::string(PickText("Wątek poszukujący obrony czarnych dla problemu ",
                             "Thread looking for black's defence in problem ",
                             "Потік, який вирішує проблему ")) +
            std::to_string(m_nId) +
            PickText(" zakończył działanie sukcesem.", " has completed successfully.", " успішно завершено."),
        std::string(PickText("Znaleziono następujące posunięcia:", "The following moves have been found:",
                             "Було знайдено такі ходи:")) +
            DefenceMovesText(m_Board, m_Answer),
        platform::MessageKind::Information);
}

void TBestDefenceRun::Fail(const std::string& text) {
    m_Clock.Stop();
    LeaveSolvingSet();
    g_bBoardLock = 0;
    m_Problem.m_bUseAnalysedPositions = 0;
    m_Problem.m_nPliesCopy = m_Problem.m_nPlies;
    ShowSolveFailure(m_Problem, IsShownProblem(m_nId), text);
}

void TBestDefenceRun::Finish() {
    if (!m_bHandedOver) {
        m_Problem.m_nPliesCopy = m_Problem.m_nPlies;
        g_bBoardLock = 0;
        shell::RequestRepaint();
    }
    m_Exchange.GiveBack();
    m_pCallbacks.reset();
}

} // namespace

uint32_t FindBestDefenceThreadProc(void* arg) {
    TSolvingThreadScope solvingThread;
    std::unique_ptr<TBestDefenceStart> start(static_cast<TBestDefenceStart*>(arg));
    TChessProblem& problem = *start->m_pProblem;
    g_nBestDefenceAnalyses.fetch_add(1);
    g_bBoardLock = 1;
    try {
        WaitUntilNoMoveAnimation();
        TPlayedSearchTurn turn(TPlayedSearchKind::BestDefence);
        // A played-position solve we waited for lets the lock go as it ends;
        // from here on the shown board is ours again.
        g_bBoardLock = 1;
        // A paint that began before the lock may still try moves on the board's node stack.
        WaitUntilWindowIsNotPainting();
        TBestDefenceRun run(problem, start->m_pBoard ? *start->m_pBoard : *problem.GetStartBoard(),
                            start->m_bThorough);
        run.Run();
    } catch (...) {
        // Nothing may leave a solving thread; the problem must not stay marked.
        MarkProblemSolving(false, int32_t(problem.m_nId));
        g_bBoardLock = 0;
    }
    g_nBestDefenceAnalyses.fetch_sub(1);
    return 0;
}

std::string BestDefenceAnswerText(const TBestDefenceAnswer& a) {
    std::string moves = a.m_sMoves;
    if (a.m_bStopped)
        moves += PickText(" (analiza zatrzymana przez użytkownika)", " (stopped by user)",
                          " (зупинено користувачем)");
    const std::string suffix = a.m_bFromRegister ? platform::WideToUtf8(FromRegisterMarkText()) : "";
    const char* onlyMated =
        PickText("Jedyna odpowiedź (nie stanowi obrony przed matem) : ",
                 "The only reply (not a defence against mate) : ", "Єдина відповідь (не захист від мата) : ");
    const char* onlyFast =
        PickText("Jedyna odpowiedź, po której nie ma szybkiego mata: ",
                 "The only reply that prevents fast mate: ", "Єдина відповідь, яка заважає швидкому мату: ");
    std::string text;
    const bool mated = (a.m_nGlobal != -1 && a.m_nGlobal != 0 && a.m_nGlobal <= int(a.m_nPlies)) ||
                       (a.m_nGlobal == -1 && a.m_nVerdict != 0);
    if (a.m_bOnly) {
        if (a.m_bFast)
            text = onlyFast + moves;
        else if (a.m_bOnlyKnownMated)
            text = onlyMated + moves + suffix;
        else
            text = PickText("Jedyna odpowiedź: ", "The only reply: ", "Єдина відповідь: ") + moves;
    } else if (mated) {
        if (a.m_bRawOnly)
            text =
                (a.m_bFast
                     ? PickText("Jedyna odpowiedź, po której nie ma szybkiego mata (nie stanowi obrony przed "
                                "matem) : ",
                                "The only reply that prevents fast mate (not a defence against mate) : ",
                                "Єдина відповідь, яка заважає швидкому мату (не захист від мата) : ")
                     : onlyMated) +
                moves + suffix;
        else
            text = PickText("Nie znaleziono obrony przed matem. Na najlepszą grę wygląda: ",
                            "Not found any defence against mate. The best looks: ",
                            "Не знайшов жодного захисту від мату. Найкращий вигляд: ") +
                   moves + suffix;
    } else {
        text = PickText("Mat w zadanej liczbie posunięć został obalony za pomocą: ",
                        "Mate in the requested stipulation was refuted with: ",
                        "Мат у вказаній кількості ходів відкидається за допомогою: ") +
               moves + suffix;
    }
    const char* equivalent =
        PickText("\nRównorzędne posunięcia: ", "\nEquivalent moves: ", "\nНе менш хороші ходи: ");
    if (a.m_nGlobal == -1 && a.m_Equivalent.size() > 1) {
        text += equivalent;
        for (size_t i = 1; i < a.m_Equivalent.size(); ++i) {
            if (i >= 2) text += i == a.m_nSeparator ? " | " : ", ";
            text += a.m_Equivalent[i].m_sText;
        }
    } else if (a.m_nGlobal != -1 && a.m_GlobalList.size() > 1) {
        text += equivalent;
        for (size_t i = 1; i < a.m_GlobalList.size(); ++i) {
            if (i >= 2) text += ", ";
            text += a.m_GlobalList[i].m_sText;
        }
    }
    return text;
}

bool IsRepetitionOfEarlierNode(const TChessboard& node, uint16_t depthLimit) {
    const uint8_t rights = CastlingRights(node);
    for (const TChessboard* later = &node; later->m_pPrev && later->m_pPrev->m_pPrev;) {
        const TChessboard* middle = later->m_pPrev;
        if (IsIrreversibleMoveInto(*later) || IsIrreversibleMoveInto(*middle)) return false;
        const TChessboard* earlier = middle->m_pPrev;
        if (std::equal(earlier->m_aBoard, earlier->m_aBoard + 64, node.m_aBoard)) {
            const uint8_t earlierRights = CastlingRights(*earlier);
            if (CountWhiteRights(earlierRights) == CountWhiteRights(rights) &&
                CountBlackRights(earlierRights) == CountBlackRights(rights))
                return earlier->m_nPlies != 0 && earlier->m_nPlies <= depthLimit;
        }
        later = earlier;
    }
    return false;
}

} // namespace solve::played
