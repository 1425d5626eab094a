#include "chess/predicates/kings/counts.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/queries/square_finders.h"

using board_geometry::Abs;
using board_geometry::Sign;

uint8_t CountBlackPawnsNearBlackKing(const TChessboard& b) {
    uint8_t n = 0;
    for (int r = b.m_chBlackKingRank - 2; r <= b.m_chBlackKingRank + 2; ++r)
        for (int f = b.m_chBlackKingFile - 2; f <= b.m_chBlackKingFile + 2; ++f)
            if (OnBoard(f, r) && (b.m_aBoard[r * 8 + f] & ~BLOCKED_PAWN_MARK) == BP) ++n;
    return n;
}

uint8_t NextBlackPieceSquare(const uint8_t* board, int square) {
    for (int s = square >= 64 ? 0 : square + 1; s < 64; ++s) {
        const uint8_t code = board[s];
        if (IsBlackPiece(code) && code != BK && (code & ~BLOCKED_PAWN_MARK) != BP) return uint8_t(s);
    }
    return NO_SQUARE;
}

uint8_t CollectAttackersOfBlackKingZone(const TChessboard& node, SquareList23& list) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            uint8_t found[kMaxMenPerSide + 1];
            const uint8_t n = FindPiecesReachingSquare(node, f, r, found);
            for (uint8_t i = 0; i < n && list.Count() < 23; ++i)
                if (node.m_aBoard[found[i]] != WP) list.Add(found[i]);
        }
    return uint8_t(list.Count());
}

namespace {

// Walking from s towards the goal line by the step, a square within one line
// of the king is reached over empty squares.
bool ReachesNearKing(const uint8_t* a, int s, int df, int dr, int bk) {
    for (int f = FileOf(s) + df, r = RankOf(s) + dr; OnBoard(f, r); f += df, r += dr) {
        const int q = SquareOf(f, r);
        if (df == 0 ? Abs(r - RankOf(bk)) <= 1 : Abs(f - FileOf(bk)) <= 1) return true;
        if (a[q]) return false;
    }
    return false;
}

} // namespace

bool ReachesBlackKingZone(const TChessboard& node, int file, int rank) {
    const uint8_t code = node.At(file, rank);
    const int s = SquareOf(file, rank), bk = node.BlackKingSquare();
    const int df = Abs(file - FileOf(bk)), dr = Abs(rank - RankOf(bk));
    const uint8_t* a = node.m_aBoard;
    if (code == BN) return KingDistance(s, bk) <= 3 && !(df == 3 && dr == 3);
    if (code == BR || code == BQ) {
        if (df <= 1) {
            if (dr <= 1 || ReachesNearKing(a, s, 0, Sign(RankOf(bk) - rank), bk)) return true;
        } else if (dr <= 1 && ReachesNearKing(a, s, Sign(FileOf(bk) - file), 0, bk)) {
            return true;
        }
    }
    if (code != BB && code != BQ) return false;
    if (df == 0 || dr == 0) return df + dr <= 2;
    const int sf = Sign(FileOf(bk) - file), sr = Sign(RankOf(bk) - rank);
    for (int f = file + sf, r = rank + sr; OnBoard(f, r); f += sf, r += sr) {
        const int q = SquareOf(f, r);
        if (KingDistance(q, bk) <= 1) return true;
        if (a[q]) return false;
    }
    return false;
}
