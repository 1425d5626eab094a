#include "search/analysers/kings/piece_checks.h"

#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/white_checks.h"

bool HasCheckingMoveOfPiece(TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    if (!node.WhiteToMove()) {
        if (node.m_chBlackCheck != -1 || node.m_nPlies == 0) return false;
        TChessboard& passed = ChildOnNextRecord(node);
        MakeBlackNullMove(passed);
        return HasCheckingMoveOfPiece(passed, square);
    }
    if (node.m_nPlies == 0) return false;
    TMove moves[64];
    const uint8_t n = GenerateWhitePieceChecks(node, square, moves);
    for (uint8_t i = 0; i < n; ++i) {
        if (moves[i].from != square) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove m = moves[i];
        if (MakeWhiteMove(child, m) && child.m_chBlackCheck != -1) return true;
    }
    return false;
}
