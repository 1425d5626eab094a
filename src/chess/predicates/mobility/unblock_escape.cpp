#include "chess/predicates/mobility/unblock_escape.h"

#include "chess/board/attacks.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"

using board_geometry::Abs;
using board_geometry::Sign;

namespace {

bool NotBlackAt(const TChessboard& node, int file, int rank) {
    return !IsBlackPiece(node.At(file, rank));
}

// One pass of the escape test with goal square D for the piece on P.
bool EscapesTowards(const TChessboard& node, int p, int w, int d) {
    const uint8_t code = node.m_aBoard[p];
    const int pf = FileOf(p), pr = RankOf(p);
    const int df = FileOf(d) - pf, dr = RankOf(d) - pr;
    if (code == BN) return Abs(df) * Abs(dr) == 2 && !IsPinnedAgainstBlackKing(node, pf, pr);
    const bool straight = (df == 0) != (dr == 0);
    const bool diagonal = df != 0 && Abs(df) == Abs(dr);
    if (!((straight && (code & ROOK) && IsBlackPiece(code)) ||
          (diagonal && (code & BISHOP) && IsBlackPiece(code))))
        return false;
    const int sf = Sign(df), sr = Sign(dr);
    if (MoveExposesBlackKing(node, pf, pr, pf + sf, pr + sr)) return false;
    const bool mayStep = node.m_pSearchData && node.m_pSearchData->m_bUnblockEff;
    int nextToListed = -1;
    for (int f = pf + sf, r = pr + sr; OnBoard(f, r); f += sf, r += sr) {
        const int s = SquareOf(f, r);
        const uint8_t there = node.m_aBoard[s];
        if (IsBlackPiece(there)) break;
        const int distance = KingDistance(s, w);
        if (!mayStep || distance > 1) return true;
        if (distance == 1) nextToListed = s;
        if (there) break;
    }
    return nextToListed >= 0 && CanMoveOnFromUnblockSquare(node, w, nextToListed, code, sf, sr);
}

} // namespace

bool CanUnblockFigureEscape(const TChessboard& node, int a, int k) {
    const int p = node.m_aFigureSquares[a];
    if (p >= 64) return false;
    const TSearchData& sd = *node.m_pSearchData;
    const int w = sd.m_aUnblockSquares[a], t = sd.m_aUnblockSquares[k];
    for (int d = node.m_LastMove.from;; d = t) {
        if (d < 64 && d != p && EscapesTowards(node, p, w, d)) return true;
        if (d == t || d == p || t == p) return false;
    }
}

bool CanMoveOnFromUnblockSquare(const TChessboard& node, int listedSquare, int square, uint8_t code, int df,
                                int dr) {
    const int bf = FileOf(square), br = RankOf(square);
    switch (code) {
    case BB:
        if (OnBoard(bf - df, br + dr) && NotBlackAt(node, bf - df, br + dr)) return true;
        return OnBoard(bf + df, br - dr) && NotBlackAt(node, bf + df, br - dr);
    case BR:
        if (df == 0) {
            if (bf > 0 && NotBlackAt(node, bf - 1, br)) return true;
            return bf < 7 && NotBlackAt(node, bf + 1, br);
        }
        if (br > 0 && NotBlackAt(node, bf, br - 1)) return true;
        return br < 7 && NotBlackAt(node, bf, br + 1);
    case BQ:
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y) {
                if ((x == 0 && y == 0) || !OnBoard(bf + x, br + y)) continue;
                if (IsBlackPiece(node.At(bf + x, br + y))) {
                    if (OnBoard(bf + 2 * x, br + 2 * y) && NotBlackAt(node, bf + 2 * x, br + 2 * y))
                        return true;
                } else if (KingDistance(SquareOf(bf + x, br + y), listedSquare) > 1) {
                    return true;
                }
            }
        return false;
    default:
        return false;
    }
}
