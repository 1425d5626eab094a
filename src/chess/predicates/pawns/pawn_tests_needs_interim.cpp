#include "chess/predicates/pawns/pawn_tests_needs_interim.h"

// interim: replaced when the position predicates provide this walk.
uint8_t CanReachSquareByPawnStepsFrom(const TChessboard& node, int file, int rank, int square) {
    if (square < 0 || square > 63) return 0;
    if (square == SquareOf(file, rank)) return 1;
    const int f = FileOf(square), r = RankOf(square);
    if (r <= rank) return 0;
    const int below = square - 8;
    const uint8_t straight = node.m_aBoard[below];
    if ((straight == EMPTY || (straight & ~BLOCKED_PAWN_MARK) == BP) &&
        CanReachSquareByPawnStepsFrom(node, file, rank, below))
        return 1;
    for (int df = -1; df <= 1; df += 2) {
        if (f + df < 0 || f + df > 7) continue;
        if (IsWhitePiece(node.m_aBoard[below + df]) && CanReachSquareByPawnStepsFrom(node, file, rank, below + df))
            return 1;
    }
    return 0;
}
