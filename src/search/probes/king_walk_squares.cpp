#include "search/probes/king_walk_squares.h"

#include "chess/board/attacks.h"

namespace {

constexpr uint8_t kRouteUnreachable = 15;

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

uint8_t BlackKingRouteDistance(const TChessboard& node, int file, int rank) {
    if (!OnBoard(file, rank)) return kRouteUnreachable;
    const int target = SquareOf(file, rank), king = node.BlackKingSquare();
    if (KingDistance(king, target) <= 2) return 0;
    // Breadth-first over the squares the king can walk on, with his own square
    // emptied so that lines through him count as attacked.
    TChessboard board = node;
    board.m_aBoard[king] = EMPTY;
    uint8_t distance[64];
    for (uint8_t& d : distance) d = 0xFF;
    uint8_t frontier[64], next[64];
    int size = 1, level = 0;
    frontier[0] = uint8_t(king);
    distance[king] = 0;
    while (size > 0 && level < kRouteUnreachable - 1) {
        int nextSize = 0;
        for (int i = 0; i < size; ++i) {
            const int from = frontier[i];
            for (int df = -1; df <= 1; ++df)
                for (int dr = -1; dr <= 1; ++dr) {
                    const int f = FileOf(from) + df, r = RankOf(from) + dr;
                    if ((!df && !dr) || !OnBoard(f, r)) continue;
                    const int s = SquareOf(f, r);
                    if (distance[s] != 0xFF || board.m_aBoard[s] != EMPTY || IsSquareAttackedByWhite(board, f, r))
                        continue;
                    distance[s] = uint8_t(level + 1);
                    if (KingDistance(s, target) <= 2) return uint8_t(level + 1);
                    next[nextSize++] = uint8_t(s);
                }
        }
        for (int i = 0; i < nextSize; ++i) frontier[i] = next[i];
        size = nextSize;
        ++level;
    }
    return kRouteUnreachable;
}

bool IsSquareNearBlackKing(const TChessboard& node, int file, int rank) {
    const int df = board_geometry::Abs(file - node.m_chBlackKingFile);
    const int dr = board_geometry::Abs(rank - node.m_chBlackKingRank);
    return (df == 1 && dr <= 2) || (dr == 1 && df <= 2);
}
