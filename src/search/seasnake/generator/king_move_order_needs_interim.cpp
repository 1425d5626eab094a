#include "search/seasnake/generator/king_move_order_needs_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/queries/sea_snake_guard.h"

bool IsKingSquareSafeFromPendulum(TChessboard& node, int file, int rank) {
    if (!node.m_pSearchData || file < 0 || file > 7 || rank < 0 || rank > 7) return true;
    const SeaSnakeRecord& r = node.m_pSearchData->m_SeaSnake;
    const uint8_t p2 = r.m_chPendulumSquare2, p1 = r.m_chPendulumSquare1;
    uint8_t d;
    if (p2 < 64 && node.m_aBoard[p2] == r.m_chPendulumPiece)
        d = p2;
    else if (p1 < 64 && node.m_aBoard[p1] == r.m_chPendulumPiece)
        d = p1;
    else
        d = FindSquareOfGuard(&node, r);
    if (d > 63 || !IsBlackPiece(node.m_aBoard[d])) return true;
    uint8_t e;
    if (d == p2)
        e = p1;
    else if (d == p1)
        e = p2;
    else
        return true;
    if (e > 63 || IsBlackPiece(node.m_aBoard[e])) return true;
    const int df = FileOf(e) - FileOf(d), dr = RankOf(e) - RankOf(d);
    const int adf = df < 0 ? -df : df, adr = dr < 0 ? -dr : dr;
    if (KingDistance(d, e) > 1 && (df == 0 || dr == 0 || adf == adr)) {
        const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
        for (int f = FileOf(d) + sf, q = RankOf(d) + sr; f != FileOf(e) || q != RankOf(e); f += sf, q += sr)
            if (node.m_aBoard[SquareOf(f, q)] != EMPTY) return true;
    }
    if (node.m_nPlies == 0) return true;
    TChessboard& child = ChildOnNextRecord(node);
    TMove swing = MakeMove4(d, e);
    const int8_t made = MakeBlackMove(child, swing, 0);
    if (made < 0) return false;
    if (made == 0) return true;
    return !IsSquareAttackedByBlack(child, file, rank);
}
