#include "chess/predicates/kings/king_moves_off_line.h"

#include "chess/board/attacks.h"
#include "chess/board/castling.h"

namespace {

constexpr int E1 = 4, A1 = 0, H1 = 7;

void Put(TMove* moves, uint8_t& n, int from, int to) {
    moves[n].from = uint8_t(from);
    moves[n].to = uint8_t(to);
    moves[n].promo = 0;
    ++n;
}

bool OnDiagonalOf(int file, int rank, int kf, int kr) {
    int df = file - kf, dr = rank - kr;
    return df != 0 && (df == dr || df == -dr);
}

} // namespace

uint8_t GenerateWhiteKingMovesOffLine(const TChessboard& node, int file, int rank, TMove* moves) {
    static constexpr int8_t kSteps[8][2] = {{0, -1}, {-1, -1}, {1, -1}, {0, 1},
                                            {-1, 1}, {1, 1},   {-1, 0}, {1, 0}};
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int from = SquareOf(file, rank);
    const bool onKingLine = file == kf || rank == kr;
    uint8_t n = 0;
    for (const auto& step : kSteps) {
        int f = file + step[0], r = rank + step[1];
        if (!OnBoard(f, r) || IsWhitePiece(node.m_aBoard[SquareOf(f, r)])) continue;
        if (onKingLine ? (f == kf || r == kr) : OnDiagonalOf(f, r, kf, kr)) continue;
        Put(moves, n, from, SquareOf(f, r));
    }
    // Castling: the rook lands next to the king's square and checks along the first rank.
    const uint8_t* a = node.m_aBoard;
    if (from != E1 || a[E1] != WK || kr != 0 || !board_geometry::LineIsClear(a, E1, kf) ||
        node.m_chWhiteCheck != -1)
        return n;
    if (a[5] == EMPTY && a[6] == EMPTY && a[H1] == WR && CastlingRightKept(node, E1, H1) &&
        !IsSquareAttackedByBlack(node, 5, 0) && !IsSquareAttackedByBlack(node, 6, 0))
        Put(moves, n, E1, 6);
    if (a[3] == EMPTY && a[2] == EMPTY && a[1] == EMPTY && a[A1] == WR && CastlingRightKept(node, E1, A1) &&
        !IsSquareAttackedByBlack(node, 3, 0) && !IsSquareAttackedByBlack(node, 2, 0))
        Put(moves, n, E1, 2);
    return n;
}
