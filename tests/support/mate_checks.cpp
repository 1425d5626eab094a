#include "support/mate_checks.h"

#include "chess/make_move.h"
#include "chess/mate_in_one.h"
#include "chess/move.h"
#include "support/movegen_reference.h"
#include "support/node_checks.h"

bool MateByEveryMove(TChessboard& node) {
    for (TMove m : PseudoLegalMoves(node)) {
        TChessboard& child = ChildOf(node);
        if (!MakeWhiteMove<false>(child, m) || child.m_chBlackCheck < 0) continue;
        bool reply = false;
        for (TMove r : PseudoLegalMoves(child)) {
            if (MakeBlackMove<false>(ChildOf(child), r)) {
                reply = true;
                break;
            }
        }
        if (!reply) return true;
    }
    return false;
}

bool MateInOnePreTestApplies(const TChessboard& b) {
    const uint8_t* n = b.m_aPieceCounts;
    bool pawnOnSeventh = false;
    for (int s = 48; s < 56; ++s) pawnOnSeventh |= b.m_aBoard[s] == WP;
    int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    return b.m_chWhiteCheck < 0 && !n[CNT_WQ] && !(b.m_nFlags112 & 0x20) && b.m_bSlotsComplete &&
           n[CNT_WR] + n[CNT_WB] + n[CNT_WN] <= 1 && kf >= 1 && kf <= 6 && kr >= 1 && kr <= 6 && !pawnOnSeventh;
}

void CompareMateInOneOverTree(TChessboard& node, int depth, MateWalkStats& s) {
    if (node.WhiteToMove()) {
        ++s.asked;
        bool claimed = IsMateInOne(node) != 0, real = MateByEveryMove(node);
        s.mates += real;
        if (!claimed && real && MateInOnePreTestApplies(node)) ++s.declined;
        else if (claimed != real && s.failures++ == 0) s.first = GetLastMoveText(node).text;
    }
    if (depth == 0) return;
    for (TMove m : PseudoLegalMoves(node)) {
        TChessboard& child = ChildOf(node);
        int made = node.WhiteToMove() ? MakeWhiteMove<false>(child, m) : MakeBlackMove<false>(child, m);
        if (made) CompareMateInOneOverTree(child, depth - 1, s);
    }
}
