#include "search/analysers/searches/checking_mates.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"

namespace {

// Every legal Black reply to the check is met by a mate in one and none takes
// the checking piece (a double check cannot be answered that way).
bool EveryReplyToCheckMatedAtOnce(TChessboard& child) {
    const int checker = child.m_chBlackCheck;
    TMove replies[256];
    const int count = GenerateBlackReplies(child, replies);
    return EveryMadeBlackMove(child, replies, count, [checker](TChessboard& after, const TMove& reply) {
        if (checker < 64 && reply.to == checker) return false;
        return after.m_nPlies >= 1 && IsMateInOne(after) != 0;
    });
}

} // namespace

bool GenerateWhiteMovesAgainstBlackKing(TChessboard& node) {
    if (node.m_nPlies < 1 || !node.m_pSearchData) return false;
    if (IsMateInOne(node)) return true;
    if (node.m_nPlies < 3) return false;
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move) || child.m_chBlackCheck == -1) continue;
        if (EveryReplyToCheckMatedAtOnce(child)) return true;
    }
    return false;
}
