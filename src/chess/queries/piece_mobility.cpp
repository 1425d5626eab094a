#include "chess/queries/piece_mobility.h"

#include "chess/board/lines.h"

namespace {

bool CanStep(const TChessboard& b, int file, int rank, int tf, int tr) {
    return OnBoard(tf, tr) && !IsBlackPiece(b.At(tf, tr)) && !MoveExposesBlackKing(b, file, rank, tf, tr);
}

bool CanStepAny(const TChessboard& b, int file, int rank, const int (&steps)[4][2]) {
    for (const auto& d : steps)
        if (CanStep(b, file, rank, file + d[0], rank + d[1])) return true;
    return false;
}

constexpr int kOrthogonalSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr int kDiagonalSteps[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

} // namespace

bool CanBlackKnightMove(const TChessboard& b, int file, int rank) {
    int square = rank * 8 + file;
    const int8_t* jumps = KnightJumps(square);
    for (int k = 0; k < KnightJumpCount(square); ++k) {
        int t = square + jumps[k];
        if (CanStep(b, file, rank, t & 7, t >> 3)) return true;
    }
    return false;
}

bool CanBlackRookMove(const TChessboard& b, int file, int rank) {
    return CanStepAny(b, file, rank, kOrthogonalSteps);
}

bool CanBlackBishopMove(const TChessboard& b, int file, int rank) {
    return CanStepAny(b, file, rank, kDiagonalSteps);
}
