#include "search/analysers/searches/forced_win.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mates/mate_in_two.h"

bool SearchForcedWin(TChessboard& node, int depth) {
    if (depth > node.m_nPlies) depth = node.m_nPlies;
    if (depth <= 0 || !node.m_pSearchData || !node.WhiteToMove()) return false;
    if (depth < 3) return IsMateInOne(node) != 0;
    if (depth < 5) return FindMateWithinThreePlies(node) != 0;
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        TMove replies[256];
        const int n = GenerateBlackReplies(child, replies);
        int made = 0;
        const bool all = EveryMadeBlackMove(
            child, replies, n, [&](TChessboard& after, const TMove&) { return SearchForcedWin(after, depth - 2); },
            &made);
        if (all && (made > 0 || child.m_chBlackCheck != -1)) return true;
    }
    return false;
}
