#include "search/probes/king_walk_replies.h"

#include "chess/predicates/mates/mate_in_two.h"

bool IsPawnReplyRelevant(TChessboard& node, const TMove& move, void*) {
    if (move.from > 63 || move.to > 63) return false;
    if (RankOf(move.to) == 0) return true;
    if (KingDistance(move.from, node.BlackKingSquare()) == 1) return true;
    const int wk = node.WhiteKingSquare(), tf = FileOf(move.to), tr = RankOf(move.to) - 1;
    for (int side = -1; side <= 1; side += 2)
        if (OnBoard(tf + side, tr) && KingDistance(SquareOf(tf + side, tr), wk) <= 1) return true;
    return false;
}

bool TestKingWalkReplyWithoutTarget(TChessboard& child, void*) {
    return child.m_nPlies >= 3 && FindMateWithinThreePlies(child) != 0;
}

bool TestKingWalkReply(TChessboard& child, const SeaSnakeRecord&, void* data) {
    return TestKingWalkReplyWithoutTarget(child, data);
}
