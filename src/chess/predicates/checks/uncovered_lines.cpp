#include "chess/predicates/checks/uncovered_lines.h"

#include "chess/board/attacks.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

// `square` and the black king share a line with nothing between, and the first
// piece beyond `square` (away from the king) is a white rook or queen on a rank
// or file, a white bishop or queen on a diagonal.
bool WhitePieceBehind(const uint8_t* a, int square, int king) {
    int df = Sign((king & 7) - (square & 7)), dr = Sign((king >> 3) - (square >> 3));
    if (!board_geometry::LineIsClear(a, square, king)) return false;
    int behind = board_geometry::FirstPieceOnRay(a, square, -df, -dr);
    if (behind < 0) return false;
    uint8_t mask = (df == 0 || dr == 0) ? 0x48 : 0x44;
    return (a[behind] & mask) == mask;
}

bool OnLine(int a, int b) {
    return a != b && (board_geometry::OnSameRankOrFile(a, b) || board_geometry::OnSameDiagonal(a, b));
}

} // namespace

bool MoveUncoversWhiteLine(const TChessboard& b, int from, int to) {
    int king = b.BlackKingSquare();
    if (!OnLine(from, king)) return false;
    int ff = from & 7, fr = from >> 3, kf = king & 7, kr = king >> 3;
    if ((ff - (to & 7)) * (fr - kr) == (fr - (to >> 3)) * (ff - kf)) return false; // stays on the line
    return WhitePieceBehind(b.m_aBoard, from, king);
}
