#include "chess/predicates/mobility/free_piece_moves.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/mates/mate_in_two.h"

namespace {

template <bool WithinThreePlies> int FreePieceMove(TChessboard& node) {
    if (node.WhiteToMove()) {
        if (node.m_nPlies == 0) return 0;
        TChessboard& pass = ChildOnNextRecord(node);
        --pass.m_nPlies;
        pass.m_LastMove = MakeMove4(node.WhiteKingSquare(), node.WhiteKingSquare());
        node.m_pSearchData->m_aDepthMark[pass.m_nPlies] = 0;
        return FreePieceMove<WithinThreePlies>(pass);
    }
    // White passed while in check: the checking piece could take the king.
    const bool passUnderCheck =
        node.m_LastMove.IsNull() && node.m_pPrev && node.m_pPrev->m_chWhiteCheck != -1;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code) || (code & KIND_MASK) == PAWN) continue;
        if (passUnderCheck && s == node.m_pPrev->m_chWhiteCheck) return 1;
        TMove moves[32];
        const uint8_t n = FilterLegalBlackMoves(node, moves, GenerateBlackPieceMoves(node, s, moves));
        if (n == 0) continue;
        if (passUnderCheck) return 1;
        for (uint8_t i = 0; i < n; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            const int8_t made = MakeBlackMove(child, moves[i], 0);
            if (made == 0) continue;
            if (made < 0) return 1;
            const bool mate =
                WithinThreePlies ? FindMateWithinThreePlies(child) != 0 : IsMateInOne(child) != 0;
            if (!mate) return 1;
        }
    }
    return 0;
}

} // namespace

int HasBlackPieceMoveWithoutQuickMate(TChessboard& node) {
    return FreePieceMove<true>(node);
}

int HasBlackPieceMoveWithoutMateInOne(TChessboard& node) {
    return FreePieceMove<false>(node);
}
