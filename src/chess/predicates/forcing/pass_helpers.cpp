#include "chess/predicates/forcing/pass_helpers.h"

#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/register_probes.h"

namespace {

// The child slot after a black pass, or null when Black is in check or the
// node has no ply left (a pass would run the ply count below zero).
TChessboard* PassForBlack(TChessboard& node) {
    if (node.m_chBlackCheck != -1 || node.m_nPlies == 0) return nullptr;
    TChessboard& child = ChildOnNextRecord(node);
    MakeBlackNullMove(child);
    return &child;
}

} // namespace

bool PassAndTestMateInOne(TChessboard& node) {
    // A refused pass would leave a copy with the node's own ply count, whose
    // child slot is the copy itself: there is nothing to test.
    TChessboard* child = PassForBlack(node);
    return child && IsMateInOne(*child);
}

bool PassAndTestMateInOneIfStuck(TChessboard& node) {
    return node.m_chBlackCheck == -1 && PassAndTestMateInOne(node);
}

bool PassAndTestMateInTwo(TChessboard& node) {
    TChessboard* child = PassForBlack(node);
    if (!child) return false;
    if (IsMateInOne(*child)) return true;
    if (child->m_nPlies <= 1) return false;
    if (child->m_nPlies <= 3) return FindMateInTwoCached(*child);
    TChessboard& grandchild = ChildOnNextRecord(*child);
    grandchild.m_nPlies = 3;
    grandchild.m_pPrev = &node;
    return FindMateInTwoCached(grandchild);
}

bool PlayWhitePass(TChessboard& record) {
    if (record.m_pPrev && record.m_pPrev->m_chWhiteCheck != -1) return false;
    MakeWhiteNullMove(record);
    return true;
}

bool HasBlackPieceMove(TChessboard& node) {
    if (node.WhiteToMove()) {
        TChessboard& child = ChildOnNextRecord(node);
        MakeWhiteNullMove(child);
        return HasBlackPieceMove(child);
    }
    const TChessboard* parent = node.m_pPrev;
    const bool passedInCheck =
        parent && node.m_LastMove.from == node.m_LastMove.to && parent->m_chWhiteCheck != -1;
    for (int s = 0; s < 64; ++s) {
        if (!IsBlackPiece(node.m_aBoard[s])) continue;
        if (passedInCheck) {
            if (s == parent->m_chWhiteCheck) return true;
            TMove list[32];
            uint8_t n = GenerateBlackPieceMoves(node, s, list);
            if (n && FilterLegalBlackMoves(node, list, n)) return true;
        } else if (HasSafeBlackPieceMove3(node, s, false)) {
            return true;
        }
    }
    return false;
}
