#include "chess/predicates/kings/king_zone.h"

#include "chess/board/attacks.h"

namespace {

// The black king's neighbours in the order file offset -1, 0, +1 (outer) and
// rank offset -1, 0, +1 (inner); stops when `visit` answers true.
template <class Visit> void ForEachBlackKingNeighbour(const TChessboard& node, Visit visit) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((df || dr) && OnBoard(f, r) && visit(f, r)) return;
        }
}

} // namespace

uint8_t CountBlackKingFlightsUpToTwo(const TChessboard& node) {
    uint8_t n = 0;
    ForEachBlackKingNeighbour(node, [&](int f, int r) {
        if (!IsBlackPiece(node.At(f, r)) && !IsAttackedByWhite(node, f, r)) ++n;
        return n >= 2;
    });
    return n;
}

bool HasMoreBlackKingFlightsThan(TChessboard& node, int n) {
    const int king = node.BlackKingSquare();
    node.m_aBoard[king] = EMPTY;
    int found = 0;
    bool more = false;
    ForEachBlackKingNeighbour(node, [&](int f, int r) {
        if (!IsBlackPiece(node.At(f, r)) && !IsAttackedByWhite(node, f, r)) more = ++found > n;
        return more;
    });
    node.m_aBoard[king] = BK;
    return more;
}

bool IsKnightSquareBlockedByBlack(const TChessboard& node, int file, int rank) {
    const int square = SquareOf(file, rank);
    const int8_t* jumps = KnightJumps(square);
    for (int k = 0, n = KnightJumpCount(square); k < n; ++k) {
        const uint8_t code = node.m_aBoard[square + jumps[k]];
        if (!IsBlackPiece(code) || code == BK) return false;
    }
    return true;
}
