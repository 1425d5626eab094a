#include "search/heuristics/mobility/ordering_predicates.h"

#include "chess/board/attacks.h"


bool IsPawnPathAttackedByBlack(const TChessboard& board, int file, int rank) {
    if (file < 0 || file > 7) return false;
    for (int r = 6; r > rank && r >= 0; --r)
        if (IsSquareAttackedByBlack(board, file, r)) return true;
    return false;
}

bool HasWhitePawnBelowOnFile(const TChessboard& board, int file, int n) {
    if (file < 0 || file > 7) return false;
    for (int r = 0; r < n && r < 8; ++r)
        if (board.At(file, r) == WP) return true;
    return false;
}

namespace {

// Some square of the file from rank + 1 up to the seventh rank holds a man
// that `isPawn` accepts.
template <class IsPawn> bool PawnAheadOnFile(const TChessboard& board, int file, int rank, IsPawn isPawn) {
    if (file < 0 || file > 7) return false;
    for (int r = rank + 1 < 0 ? 0 : rank + 1; r <= 6; ++r)
        if (isPawn(board.At(file, r))) return true;
    return false;
}

} // namespace

bool HasBlackPawnAheadOnFile(const TChessboard& board, int file, int rank) {
    // The plain pawn code only: a pawn marked as blocked is left out.
    return PawnAheadOnFile(board, file, rank, [](uint8_t code) { return code == BP; });
}

bool HasBlackPawnInFrontSpan(const TChessboard& board, int file, int rank) {
    if (rank >= 6) return false;
    const int from = file > 0 ? file - 1 : 0, to = file < 7 ? file + 1 : 7;
    for (int f = from; f <= to; ++f)
        if (PawnAheadOnFile(board, f, rank, IsBlackPawnCode)) return true;
    return false;
}

uint8_t FindUnattackedSquareInBox(const TChessboard& board, int a, int b) {
    if (a < 0 || a > 63 || b < 0 || b > 63) return NO_SQUARE;
    const int fa = FileOf(a), fb = FileOf(b), ra = RankOf(a), rb = RankOf(b);
    int fileLow = fa < fb ? fa : fb, fileHigh = fa < fb ? fb : fa;
    if (fa == fb) {
        fileLow = fa > 0 ? fa - 1 : 0;
        fileHigh = fa < 7 ? fa + 1 : 7;
    }
    int rankLow = ra < rb ? ra : rb, rankHigh = ra < rb ? rb : ra;
    if (ra == rb) {
        if (ra == 0) {
            rankLow = 0, rankHigh = 1;
        } else if (a >= 56) {
            rankLow = 6, rankHigh = 7;
        } else {
            rankLow = ra - 1, rankHigh = ra + 1;
        }
    }
    for (int f = fileLow; f <= fileHigh; ++f)
        for (int r = rankLow; r <= rankHigh; ++r) {
            const int s = SquareOf(f, r);
            if (s == a || s == b) continue;
            if (!IsSquareAttackedByBlack(board, f, r)) return uint8_t(s);
        }
    return NO_SQUARE;
}

MoveScorePair MakeMoveScorePair(const TMove& move, uint8_t score) {
    return MoveScorePair{move, score};
}

bool IsWhitePawnBelowIsolated(const TChessboard& board, int file, int rank) {
    if (file < 0 || file > 7 || rank < 1 || rank > 7) return false;
    const uint8_t* a = board.m_aBoard;
    if (a[SquareOf(file, rank - 1)] != WP) return false;
    for (int x = file - 1; x <= file + 1; x += 2) {
        if (x < 0 || x > 7) continue;
        if (IsWhitePiece(a[SquareOf(x, rank - 1)]) || IsBlackPiece(a[SquareOf(x, rank)])) return false;
    }
    return true;
}
