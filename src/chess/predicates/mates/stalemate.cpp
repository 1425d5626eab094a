#include "chess/predicates/mates/stalemate.h"

#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/queries/reach_lines.h"

bool IsBlackStalemated(TChessboard* node) {
    TChessboard& b = *node;
    if (b.m_chBlackCheck != -1) return false;
    if (BlackKingHasFlightSquare(b, b.m_chBlackKingFile, b.m_chBlackKingRank)) return false;
    for (int s = 0; s < 64; ++s) {
        uint8_t code = b.m_aBoard[s];
        if (IsBlackPiece(code) && code != BK && CanBlackPieceMove(b, s & 7, s >> 3)) return false;
    }
    return true;
}

bool DoAllWhiteMovesStalemate(TChessboard* node, int square) {
    TMove moves[248] = {};
    int n = ListWhiteMovesToSquare(node, square, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = *NextStackRecord(*node);
        child = *node;
        child.m_pPrev = node;
        if (MakeWhiteMove(child, moves[i]) && !IsBlackStalemated(&child)) return false;
    }
    return true;
}
