#include "search/probes/king_walk_squares.h"

#include "chess/board/attacks.h"

namespace {

// The white man on `square` moves along this direction: rook lines for
// rooks, diagonals for bishops, both for queens.
bool SlidesAlong(uint8_t code, int df, int dr) {
    if (code == WQ) return true;
    if (code == WR) return df == 0 || dr == 0;
    if (code == WB) return df != 0 && dr != 0;
    return false;
}

} // namespace

bool IsSquareForbiddenForKing(const TChessboard& node, int square) {
    const int mode = node.m_nColorPlay & 3;
    if (mode != 1 && mode != 2) return false;
    if (unsigned(square) > 63) return true;
    const int king = node.BlackKingSquare();
    if (square == king) return false;
    const int df0 = FileOf(king) - FileOf(square), dr0 = RankOf(king) - RankOf(square);
    const int adf = df0 < 0 ? -df0 : df0, adr = dr0 < 0 ? -dr0 : dr0;
    if (df0 != 0 && dr0 != 0 && adf != adr) return false;
    if (!board_geometry::LineIsClear(node.m_aBoard, square, king)) return false;
    // Look behind the square, away from the black king, for the piece it would cut off.
    const int df = (df0 > 0) - (df0 < 0), dr = (dr0 > 0) - (dr0 < 0);
    const int behind = board_geometry::FirstPieceOnRay(node.m_aBoard, square, -df, -dr);
    return behind >= 0 && SlidesAlong(node.m_aBoard[behind], df, dr);
}
