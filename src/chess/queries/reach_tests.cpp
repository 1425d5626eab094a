#include "chess/queries/reach_tests.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"

namespace {

using board_geometry::Abs;

// Squares strictly between two squares on one line are empty; false when the
// squares share no line.
bool BetweenIsEmpty(const uint8_t* a, int from, int to) {
    if (from == to) return true;
    if (!board_geometry::OnSameRankOrFile(from, to) && !board_geometry::OnSameDiagonal(from, to))
        return false;
    return board_geometry::LineIsClear(a, from, to);
}

} // namespace

bool CanWhitePawnCaptureOnSquare(const TChessboard& b, int file, int rank) {
    if (rank < 2 || !b.m_aPieceCounts[CNT_WP]) return false;
    if (file > 0 && b.At(file - 1, rank - 1) == WP &&
        !MoveExposesWhiteKing(b, file - 1, rank - 1, file, rank))
        return true;
    if (file == 7) return false;
    return b.At(file + 1, rank - 1) == WP && !MoveExposesWhiteKing(b, file + 1, rank - 1, file, rank);
}

bool CanWhiteBishopMoveToSquare(const TChessboard& b, int file, int rank) {
    if (!b.m_aPieceCounts[CNT_WB]) return false;
    static constexpr int kRays[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (auto [df, dr] : kRays) {
        int s = board_geometry::FirstPieceOnRay(b.m_aBoard, rank * 8 + file, df, dr);
        if (s >= 0 && b.m_aBoard[s] == WB && !MoveExposesWhiteKing(b, s & 7, s >> 3, file, rank)) return true;
    }
    return false;
}

bool IsPathClearWithSquareLifted(TChessboard& b, int liftedFile, int liftedRank, int file1, int rank1,
                                 int file2, int rank2) {
    if (Abs(file1 - file2) * Abs(rank1 - rank2) == 2) return true;
    int from = rank1 * 8 + file1, to = rank2 * 8 + file2;
    if (from != to && !board_geometry::OnSameRankOrFile(from, to) &&
        !board_geometry::OnSameDiagonal(from, to))
        return false;
    uint8_t& lifted = b.m_aBoard[liftedRank * 8 + liftedFile];
    uint8_t code = lifted;
    lifted = 0;
    bool clear = BetweenIsEmpty(b.m_aBoard, from, to);
    lifted = code;
    return clear;
}

bool IsPathClearWithPiecePlaced(TChessboard& b, int file1, int rank1, int file2, int rank2, uint8_t code,
                                int square) {
    b.m_aBoard[square] = code;
    bool clear = BetweenIsEmpty(b.m_aBoard, rank1 * 8 + file1, rank2 * 8 + file2);
    b.m_aBoard[square] = 0;
    return clear;
}

bool AnyBlackRookOrQueenOnSquares(const TChessboard& b, int count, const uint8_t* squares) {
    for (int i = 0; i < count; ++i)
        if (IsBlackRookOrQueen(b.m_aBoard[squares[i] & 63])) return true;
    return false;
}

void RemoveFigureSquareAt(TChessboard& b, int index, uint8_t* count) {
    TSearchData* sd = b.m_pSearchData;
    uint8_t& n = count ? *count : sd->m_nUnblockFigures;
    if (index < 0 || index >= n || n > 8) return;
    int after = n - 1 - index;
    if (after > 0) {
        std::memmove(sd->m_aUnblockSquares + index, sd->m_aUnblockSquares + index + 1, after);
        std::memmove(sd->m_aUnblockOrigins + index, sd->m_aUnblockOrigins + index + 1, after);
        std::memmove(b.m_aFigureSquares + index, b.m_aFigureSquares + index + 1, after);
    }
    --n;
}

void KeepWhiteRookSquares(const TChessboard& b, uint8_t* squares, uint8_t* count) {
    int kept = 0;
    for (int i = 0; i < *count; ++i)
        if (b.m_aBoard[squares[i] & 63] == WR) squares[kept++] = squares[i];
    *count = uint8_t(kept);
}
