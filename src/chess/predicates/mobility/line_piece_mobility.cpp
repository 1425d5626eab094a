#include "chess/predicates/mobility/line_piece_mobility.h"

#include "chess/board/lines.h"
#include "chess/board/step_tables.h"

namespace {

constexpr int kQueenDirs[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

// (x, y) is free and the piece on (file, rank) may go there as far as pins go.
bool FreeAndAllowed(const TChessboard& b, int file, int rank, int x, int y) {
    return OnBoard(x, y) && !IsBlackPiece(b.m_aBoard[y * 8 + x]) &&
           !MoveExposesBlackKing(b, file, rank, x, y);
}

template <int N>
bool FollowUp(const TChessboard& b, int file, int rank, int tf, int tr, const int (&dirs)[N][2]) {
    const int df = tf - file, dr = tr - rank;
    for (const auto& d : dirs)
        if ((d[0] != df || d[1] != dr) && FreeAndAllowed(b, file, rank, file + d[0], rank + d[1]))
            return true;
    for (const auto& d : dirs)
        if ((d[0] != -df || d[1] != -dr) && FreeAndAllowed(b, file, rank, tf + d[0], tr + d[1])) return true;
    return false;
}

template <int N>
bool Mobile(const TChessboard& b, int file, int rank, const int (&dirs)[N][2], bool firstStepDecides) {
    for (const auto& d : dirs) {
        const int x = file + d[0], y = rank + d[1];
        if (!FreeAndAllowed(b, file, rank, x, y)) continue;
        if (FollowUp(b, file, rank, x, y, dirs)) return true;
        if (firstStepDecides) return false;
    }
    return false;
}

} // namespace

bool HasRookFollowUp(const TChessboard& b, int file, int rank, int tf, int tr) {
    return FollowUp(b, file, rank, tf, tr, kOrthogonalSteps);
}

bool HasBishopFollowUp(const TChessboard& b, int file, int rank, int tf, int tr) {
    return FollowUp(b, file, rank, tf, tr, kDiagonalSteps);
}

bool HasQueenFollowUp(const TChessboard& b, int file, int rank, int tf, int tr) {
    return FollowUp(b, file, rank, tf, tr, kQueenDirs);
}

bool IsBlackRookMobile(const TChessboard& b, int file, int rank) {
    return Mobile(b, file, rank, kOrthogonalSteps, false);
}

bool IsBlackBishopMobile(const TChessboard& b, int file, int rank) {
    return Mobile(b, file, rank, kDiagonalSteps, false);
}

// The queen's follow-up already covers every other first step.
bool IsBlackQueenMobile(const TChessboard& b, int file, int rank) {
    return Mobile(b, file, rank, kQueenDirs, true);
}
