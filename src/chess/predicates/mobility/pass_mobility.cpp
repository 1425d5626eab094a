#include "chess/predicates/mobility/pass_mobility.h"

#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/mobility/mobility_predicates.h"

namespace {

// The node after a White pass on its next stack record.
TChessboard& PassWhiteTurn(TChessboard& node) {
    TChessboard& child = ChildOnNextRecord(node);
    MakeWhiteNullMove(child);
    return child;
}

uint8_t CountLegalMovesFrom(TChessboard& node, int square) {
    TMove list[64];
    uint8_t n = GenerateBlackPieceMoves(node, square, list);
    return n == 0 ? 0 : FilterLegalBlackMoves(node, list, n);
}

bool HasLegalMoveFrom(TChessboard& node, int square) {
    return CountLegalMovesFrom(node, square) != 0;
}

template <bool Count> uint8_t BlackMobility(TChessboard& node, SquareList23* squares) {
    if (node.WhiteToMove()) return BlackMobility<Count>(PassWhiteTurn(node), squares);
    // Reached by a pass while White stood in check: the checker could take the king.
    const int checker = CheckBeforePass(node, true);
    uint8_t count = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code)) continue;
        if (!Count && (code == BK || (code & KIND_MASK) == PAWN)) continue;
        if (s != checker && !HasLegalMoveFrom(node, s)) continue;
        if (!Count) return 1;
        ++count;
        if (squares && squares->m_nCount < 23) squares->Add(uint8_t(s));
    }
    return count;
}

} // namespace

uint8_t CanBlackOfficerMoveAfterPass(TChessboard& node) {
    return BlackMobility<false>(node, nullptr);
}

uint8_t CountMobileBlackPiecesAfterPass(TChessboard& node, SquareList23* squares) {
    return BlackMobility<true>(node, squares);
}

uint8_t CountLegalBlackPieceMovesAfterPass(TChessboard& node, int square) {
    if (node.WhiteToMove()) return CountLegalBlackPieceMovesAfterPass(PassWhiteTurn(node), square);
    if (square < 0 || square > 63 || !IsBlackPiece(node.m_aBoard[square])) return 0;
    return CountLegalMovesFrom(node, square);
}
