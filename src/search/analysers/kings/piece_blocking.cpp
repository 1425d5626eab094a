#include "search/analysers/kings/piece_blocking.h"

#include "chess/board/attacks.h"
// The exchange test of a black piece on a square belongs to the predicates.
#include "chess/predicates/mobility/piece_mobility.h"
#include "search/heuristics/mobility/piece_freedom.h"

bool IsBlackKnightWithoutSafeJump(TChessboard& node, int file, int rank) {
    if (!OnBoard(file, rank)) return true;
    const int square = SquareOf(file, rank);
    const int8_t* jumps = KnightJumps(square);
    for (int k = 0; k < KnightJumpCount(square); ++k) {
        const int t = square + jumps[k];
        if (t == node.BlackKingSquare()) return false;
        if (!IsBlackPiece(node.m_aBoard[t]) && IsBlackMoveToSquareSafe(node, square, t)) return false;
    }
    return true;
}
