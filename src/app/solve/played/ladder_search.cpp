#include "app/solve/played/ladder_search.h"

#include <chrono>
#include <memory>
#include <thread>

#include "app/shell/progress_state.h"
#include "app/solve/played/solve_scopes.h"
#include "app/solve/result_texts.h"
#include "chess/board/board.h"
#include "chess/board/castling.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/notation/move.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mates/checkmate.h"
#include "globalreg/store/register_moves.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
#include "problems/variant_text.h"
#include "search/heuristics/relaxation_predicates.h"
#include "solver/root/global_root_probe.h"
#include "solver/root/one_colour.h"
#include "solver/root/preanalysis.h"
#include "solver/root/root_driver.h"

namespace solve::played {

namespace {

// "Ra1-a8x ideal mate", "Qd1-d5+": the move as played from the board, with
// the mark of the position it leads to.
std::wstring KnownMoveText(TChessboard& board, const TMove& move) {
    const uint8_t piece = board.m_aBoard[move.from];
    std::wstring text = platform::Utf8ToWide(MoveToString(move, piece, board.m_aBoard[move.to] != EMPTY));
    TChessboard& child = ChildOnNextRecord(board);
    TMove played = move;
    const bool made =
        board.WhiteToMove() ? MakeWhiteMove(child, played) != 0 : MakeBlackMove(child, played, 0) == 1;
    if (!made) return text;
    const bool inCheck = child.WhiteToMove() ? child.m_chWhiteCheck != -1 : child.m_chBlackCheck != -1;
    if (!inCheck) return text;
    if (BlackHasLegalMove(child)) return text + L"+";
    return text + L"x" + GetMateKindText(IsCheckmate(&child, true));
}

void AppendKnownMoves(TChessboard& board, std::vector<TLadderMove>& moves) {
    TMove first{};
    TMove list[256];
    const int count = CollectRegisterMateMoves(board, first, list);
    for (int i = 0; i < count; ++i)
        moves.push_back({list[i], KnownMoveText(board, list[i])});
}

// What one depth's search sets for the driver alone: the ask-for-heuristics
// request (a request the driver did not take, as it asks only where it
// analyses the root, must not reach the next solve) and the mark that keeps
// the progress of a shallower depth off the window.
struct TDepthSettingsScope {
    TChessProblem& m_Problem;
    bool m_bAskHeuristics;
    ~TDepthSettingsScope() {
        if (m_bAskHeuristics) g_bAskForHeuristicsOnce.store(0);
        m_Problem.m_bNoProgressWhilePlayed = 0;
    }
};

// The single search of one depth.
struct TLadderDepthSearch {
    TChessProblem& m_Problem;
    TChessboard& m_Board;
    const std::set<uint16_t>& m_Depths;
    uint16_t m_nPlies; // the analysed position's plies
    bool m_bAskHeuristics;
    uint16_t m_nNodeFlags;
    bool m_bPassesCounted = false;

    std::vector<TLadderMove> Run(uint16_t depth, bool& found);
};

std::vector<TLadderMove> TLadderDepthSearch::Run(uint16_t depth, bool& found) {
    TChessProblem& p = m_Problem;
    TChessboard& b = m_Board;
    TSearchData& sd = *b.m_pSearchData;
    if (m_bAskHeuristics) g_bAskForHeuristicsOnce.store(1);
    // Each depth is a search of its own: its first line is shown at once.
    shell::ShowNextProgressReportAtOnce();
    ResetSearchDataPlyTables(sd);
    TMoveList keys;
    b.m_nFlags112 = m_nNodeFlags;
    // The depth decides whether a table may be asked at all; the table the
    // root's flag names stays loaded while this depth is searched.
    const TGlobalRegisterUse rootRegister = ProbeRootInGlobalRegister(&b, TRootProbeForm::B);
    sd.m_nRelaxationCount = 0;
    if (!m_bPassesCounted && depth > 7) {
        m_bPassesCounted = true;
        const uint64_t stopped = CountHeuristicRelaxations(&b, true).m_nSteps;
        const uint64_t all = CountHeuristicRelaxations(&b, false).m_nSteps;
        p.m_nProgressMoves.store((stopped + 1) * (m_Depths.size() - 1) + (all + 1) +
                                 (sd.m_bAllowPass2 ? 1 : 0));
    }
    const uint16_t deepest = *m_Depths.rbegin();
    if (p.m_bPlayedPreanalysis && depth == deepest) p.m_bPlayedPreanalysis = 0;
    p.m_bNoProgressWhilePlayed = depth < deepest ? 1 : 0;
    const uint8_t firstPass = depth == deepest && b.m_nHeuristics == 0 ? 2 : 1;

    int8_t r = 0;
    {
        // The board and its search data come back as they were, and the
        // depth's own settings go, on every way out of the driver.
        TNodeStateScope node(b);
        TDepthSettingsScope settings{p, m_bAskHeuristics};
        r = StartSolving(&b, depth, &keys, depth != m_nPlies ? 1 : 0, false, false, false, false, firstPass);
        node.Restore();
    }
    // Only a driver that reports key moves found a mate; its other answers
    // (the problem's required heuristics missing) are no solution.
    if (r > 0 && r != ROOT_REQUIRED_HEURISTICS_MISSING && !keys.empty()) found = true;
    if (depth <= 7) p.m_nAnalysedMoves.store(0);
    b.m_nSubproblemKey = GetSubproblemKey(b);

    std::vector<TLadderMove> moves;
    for (const TMove& key : keys) {
        TMoveList one;
        one.push_back(key);
        const std::vector<uint8_t> kinds{GetSolutionMateKind(b, key)};
        moves.push_back({key, FormatSolutionMoves(&b, one, &kinds)});
    }
    return moves;
}

} // namespace

std::vector<TLadderMove> FindKnownLadderMoves(TChessboard& board) {
    std::vector<TLadderMove> moves;
    if (!IsPositionDeterminedByBoard(board)) return moves;
    AppendKnownMoves(board, moves);
    if (TestOneColourPlay(&board)) {
        // The one-colour form on a copy, so that the board itself keeps its bishop.
        TChessboard oneColour = board;
        ApplyOneColourPlay(&oneColour);
        AppendKnownMoves(oneColour, moves);
    }
    return moves;
}

void SolveAtIncreasingDepths(TChessProblem& problem, TChessboard& board, TChessboard* root,
                             const std::set<uint16_t>& depths, uint8_t knownMovesSwitch, bool askHeuristics,
                             uint16_t nodeFlags, uint8_t& found, TMoveList& result, std::wstring& answer) {
    if (depths.empty()) return;
    TLadderDepthSearch search{problem, board, depths, board.m_nPlies, askHeuristics, nodeFlags};
    TLadderHooks hooks;
    hooks.m_fnAllSolutions = [&] { return (problem.m_nSolveMode & 2) != 0; };
    hooks.m_fnControl = [&] { return int(problem.m_nControl.load()); };
    // Nothing else to clear per depth: the search data keeps no flag of the depth, and the search step resets its per-ply tables itself.
    hooks.m_fnSetDepth = [&](uint16_t depth) { SetStartPosition(board, depth, false, root); };
    hooks.m_fnKnownMoves = [&](uint16_t) { return FindKnownLadderMoves(board); };
    hooks.m_fnSearch = [&](uint16_t depth, bool& searchFound) { return search.Run(depth, searchFound); };
    hooks.m_fnFoundSoFar = [&](const TLadderMove& move) {
        if (!problem.m_pfnOnFoundSoFar) return;
        const std::string text = platform::WideToUtf8(move.m_sText);
        problem.m_pfnOnFoundSoFar(move.m_Move.AsU32(), text.c_str(), problem.m_nId, nullptr);
    };
    hooks.m_fnPauseStep = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
    RunDepthLadder(depths, knownMovesSwitch != 0, hooks, found, result, answer);
}

} // namespace solve::played
