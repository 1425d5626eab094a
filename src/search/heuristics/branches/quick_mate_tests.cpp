#include "search/heuristics/branches/quick_mate_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mates/mate_in_two.h"

bool IsForcedMateInThreePlies(TChessboard& node) {
    if (!node.WhiteToMove() || node.m_nPlies == 0 || !node.m_pSearchData) return false;
    if (IsMateInOne(node)) return true;
    return node.m_nPlies >= 3 && FindCheckingMateInTwoCached(node) != 0;
}

bool IsQuickMateAfterWhiteMove(TChessboard& node) {
    if (node.m_nPlies == 0) return false;
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    int made = 0;
    const bool all = EveryMadeBlackMove(
        node, replies, n, [](TChessboard& child, const TMove&) { return child.m_nPlies >= 1 && IsMateInOne(child); },
        &made);
    if (made == 0) return node.m_chBlackCheck != -1;
    return all;
}

