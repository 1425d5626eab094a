#include "search/analysers/kings/reach_needs_interim.h"

#include "chess/board/attacks.h"
#include "search/analysers/kings/reach_lines.h"

namespace {

bool OneMoveReach(const TChessboard& b, int from, int file, int rank, bool straight) {
    if (from < 0 || from > 63 || file < 0 || file > 7 || rank < 0 || rank > 7) return false;
    const int to = rank * 8 + file;
    if (from == to) return true;
    const bool line = straight ? board_geometry::OnSameRankOrFile(from, to) : board_geometry::OnSameDiagonal(from, to);
    return line && CanWhiteLineBeOpened(b, from & 7, from >> 3, file, rank);
}

} // namespace

bool CanWhiteRookReachSquare(const TChessboard& node, int rook, int file, int rank, int) {
    return OneMoveReach(node, rook, file, rank, true);
}

bool CanWhiteBishopReachSquare(const TChessboard& node, int bishop, int file, int rank, int) {
    return OneMoveReach(node, bishop, file, rank, false);
}

bool CanBlackKnightStopPawnStep(TChessboard&, int, int, int, int) {
    return false;
}
