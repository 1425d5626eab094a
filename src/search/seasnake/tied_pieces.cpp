#include "search/seasnake/tied_pieces.h"

#include "chess/board/attacks.h"

namespace {

bool HoldsWhiteMan(const TChessboard& node, int square) {
    const uint8_t code = node.m_aBoard[square];
    return IsWhitePiece(code) && code != WK;
}

} // namespace

bool AreSquaresAroundPieceWhite(TChessboard& node, int square) {
    const uint8_t code = node.m_aBoard[square];
    const int file = FileOf(square), rank = RankOf(square);
    if (code == WN) {
        const int8_t* jumps = KnightJumps(square);
        for (int k = 0; k < KnightJumpCount(square); ++k)
            if (!HoldsWhiteMan(node, square + jumps[k])) return false;
        return true;
    }
    if (code == WR || code == WQ) {
        static constexpr int kStraight[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (const auto& d : kStraight)
            if (OnBoard(file + d[0], rank + d[1]) && !HoldsWhiteMan(node, SquareOf(file + d[0], rank + d[1])))
                return false;
    }
    if (code == WB || code == WQ) {
        static constexpr int kDiagonal[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        for (const auto& d : kDiagonal) {
            const int f = file + d[0], r = rank + d[1];
            if (!OnBoard(f, r)) continue;
            const int s = SquareOf(f, r);
            if (HoldsWhiteMan(node, s)) continue;
            const bool edge = f == 0 || f == 7 || r == 0 || r == 7;
            if (edge && node.m_aBoard[s] == EMPTY && KingDistance(s, node.BlackKingSquare()) == 1) {
                TLiftedPiece lifted(node, square);
                if (!IsSquareAttackedByWhite(node, f, r)) continue;
            }
            return false;
        }
    }
    return true;
}
