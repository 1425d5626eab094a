#include "support/mate_checks.h"

#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/notation/move.h"
#include "search/defence/short_mate.h"
#include "support/movegen_reference.h"
#include "support/node_checks.h"

bool MateByEveryMove(TChessboard& node) {
    for (TMove m : PseudoLegalMoves(node)) {
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove<false>(child, m) || child.m_chBlackCheck < 0) continue;
        bool reply = false;
        // The reference test of legality, which also serves nodes without plies left.
        for (TMove r : PseudoLegalMoves(child)) {
            if (ReferenceIsLegal(child, r)) {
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
    for (int s = 48; s < 56; ++s)
        pawnOnSeventh |= b.m_aBoard[s] == WP;
    int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    return b.m_chWhiteCheck < 0 && !n[CNT_WQ] && !(b.m_nFlags112 & 0x20) && b.m_bSlotsComplete &&
           n[CNT_WR] + n[CNT_WB] + n[CNT_WN] <= 1 && kf >= 1 && kf <= 6 && kr >= 1 && kr <= 6 &&
           !pawnOnSeventh;
}

void CompareMateInOneOverTree(TChessboard& node, int depth, MateWalkStats& s) {
    if (node.WhiteToMove()) {
        ++s.asked;
        bool claimed = IsMateInOne(node) != 0, real = MateByEveryMove(node);
        s.mates += real;
        if (!claimed && real && MateInOnePreTestApplies(node))
            ++s.declined;
        else if (claimed != real && s.failures++ == 0)
            s.first = GetLastMoveText(node).text;
    }
    if (depth == 0) return;
    for (TMove m : PseudoLegalMoves(node)) {
        TChessboard& child = ChildOnNextRecord(node);
        int made = node.WhiteToMove() ? MakeWhiteMove<false>(child, m) : MakeBlackMove<false>(child, m);
        if (made) CompareMateInOneOverTree(child, depth - 1, s);
    }
}

bool MateWithinByEveryMove(TChessboard& node, int plies) {
    if (plies <= 1) return MateByEveryMove(node);
    for (TMove m : PseudoLegalMoves(node)) {
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove<true>(child, m)) continue;
        bool played = false, refuted = false;
        for (TMove r : PseudoLegalMoves(child)) {
            TChessboard& reply = ChildOnNextRecord(child);
            int made = MakeBlackMove<true>(reply, r, 0);
            if (made == 0) continue;
            played = true;
            refuted = made != 1 || !MateWithinByEveryMove(reply, plies - 2);
            if (refuted) break;
        }
        if (!refuted && (played || child.m_chBlackCheck >= 0)) return true;
    }
    return false;
}

bool BlackCanTakeOn(TChessboard& node, int square) {
    for (TMove r : PseudoLegalMoves(node))
        if (r.to == square && ReferenceIsLegal(node, r)) return true;
    return false;
}

bool IsMatingCheckByEveryMove(TChessboard& node, const TMove& move) {
    TChessboard& child = ChildOnNextRecord(node);
    TMove m = move;
    if (!MakeWhiteMove<true>(child, m) || child.m_chBlackCheck < 0) return false;
    bool anyLegal = false;
    for (TMove r : PseudoLegalMoves(child))
        anyLegal = anyLegal || ReferenceIsLegal(child, r);
    if (!anyLegal) return true;
    if (node.m_nPlies <= 1) return false;
    if (child.m_chBlackCheck != 64 && BlackCanTakeOn(child, child.m_chBlackCheck)) return false;
    bool played = false;
    for (TMove r : PseudoLegalMoves(child)) {
        TChessboard& reply = ChildOnNextRecord(child);
        int made = MakeBlackMove<true>(reply, r, 0);
        if (made == 0) continue;
        if (made != 1 || !MateByEveryMove(reply)) return false;
        played = true;
    }
    return played || child.m_chBlackCheck >= 0;
}

bool HasMatingCheckByEveryMove(TChessboard& node) {
    for (TMove m : PseudoLegalMoves(node))
        if (IsMatingCheckByEveryMove(node, m)) return true;
    return false;
}

bool ConfirmMatingCheck(TChessboard& node, const TMove& move) {
    TChessboard& child = ChildOnNextRecord(node);
    TMove m = move;
    if (!MakeWhiteMove<false>(child, m) || child.m_chBlackCheck < 0) return false;
    for (TMove r : PseudoLegalMoves(child)) {
        if (!ReferenceIsLegal(child, r)) continue;
        TChessboard& reply = ChildOnNextRecord(child);
        if (MakeBlackMove<false>(reply, r, 0) != 1 || !MateByEveryMove(reply)) return false;
    }
    return true;
}

ShortMateTreeStats CompareShortMateBelow(const std::string& fen, int plies, int stride) {
    ShortMateTreeStats s;
    TStandaloneBoard root;
    SetRootFromFEN(root, fen, plies);
    int seen = 0;
    for (TMove m : PseudoLegalMoves(root)) {
        TChessboard& child = ChildOnNextRecord(root);
        if (!MakeWhiteMove<false>(child, m)) continue;
        for (TMove r : PseudoLegalMoves(child)) {
            TChessboard& node = ChildOnNextRecord(child);
            if (MakeBlackMove<false>(node, r, 0) != 1 || seen++ % stride) continue;
            int p = node.m_nPlies, lookAhead = p == 1 ? 1 : p <= 4 ? 3 : 5;
            bool claimed = IsShortMate(node) != 0, real = MateWithinByEveryMove(node, lookAhead);
            ++s.asked;
            s.mates += real;
            if (claimed != real && s.failures++ == 0)
                s.first = GetLastMoveText(child).text + " " + GetLastMoveText(node).text;
        }
    }
    return s;
}
