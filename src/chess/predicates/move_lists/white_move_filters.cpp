#include "chess/predicates/move_lists/white_move_filters.h"

#include "chess/board/attacks.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/checking_white_moves.h"

uint8_t GenerateWhitePieceMovesAgainstBlackKing(TChessboard& node, int square, int) {
    if (square < 0 || square > 63 || !node.WhiteToMove() || !IsWhitePiece(node.m_aBoard[square])) return 0;
    TMove moves[32];
    uint8_t n = GenerateWhitePieceMoves(node, square, moves);
    n = n ? FilterLegalWhiteMoves(node, moves, n) : 0;
    uint8_t checks = 0;
    for (uint8_t i = 0; i < n; ++i)
        if (IsCheckingWhiteMove(node, moves[i])) ++checks;
    return checks;
}
