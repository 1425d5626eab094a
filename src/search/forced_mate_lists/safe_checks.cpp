#include "search/forced_mate_lists/safe_checks.h"

#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/captures/captures.h"
// The safe-move collection, the king-step line test, the checks generator
// and the line repetition test sit above the lists.
#include "search/analysers/candidate/safe_white_move.h"
#include "search/findmate/repetition.h"
#include "search/heuristics/mobility/safe_moves.h"
#include "chess/predicates/checks/white_checks.h"

uint8_t CollectSafeWhiteMovesNoRepetition(TChessboard& node, TMove* moves) {
    if (!node.m_pSearchData) return 0;
    if (!node.WhiteToMove()) {
        if (node.m_chBlackCheck != -1 || node.m_nPlies < 2) return 0;
        TChessboard& passed = ChildOnNextRecord(node);
        if (!MakeBlackNullMove(passed)) return 0;
        return uint8_t(CollectSafeWhiteMoves(passed, moves));
    }
    TMove checks[256];
    const uint8_t n = GenerateWhiteChecks(node, checks);
    uint8_t count = 0;
    for (uint8_t i = 0; i < n && count < 255; ++i) {
        const TMove& m = checks[i];
        if (node.m_aBoard[m.from] == WK && KingDistance(m.from, m.to) == 1 && !KingStepUnmasksLine(node, m))
            continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = m;
        if (!MakeWhiteMove(child, played)) continue;
        // A board of no problem has no repetition bound: nothing repeats there.
        if (child.m_pProblem && FindEarlierOccurrence(child)) continue;
        if (CanBlackTakeOnSquare(child, FileOf(m.to), RankOf(m.to))) continue;
        moves[count++] = m;
    }
    return count;
}
