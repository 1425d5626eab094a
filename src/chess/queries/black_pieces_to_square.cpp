#include "chess/queries/black_pieces_to_square.h"

#include "chess/board/lines.h"

namespace {

struct TCollector {
    const TChessboard& node;
    int file, rank;
    uint8_t* out;
    uint8_t n = 0;

    bool Pinned(int s) const { return MoveExposesBlackKing(node, FileOf(s), RankOf(s), file, rank); }

    // Walks from (f, r) in direction (df, dr); the first black piece whose code
    // matches `mask` is a plain entry unless `xray`, those behind it x-ray entries.
    void WalkLine(int f, int r, int df, int dr, uint8_t mask, bool xray) {
        for (; OnBoard(f, r); f += df, r += dr) {
            int s = SquareOf(f, r);
            uint8_t c = node.m_aBoard[s];
            if (!c) continue;
            if ((c & mask) != mask) return;
            if (!Pinned(s)) out[n++] = uint8_t(s | (xray ? XRAY_ENTRY : 0));
            xray = true;
        }
    }
};

} // namespace

uint8_t FindBlackPiecesThatCanGoTo(const TChessboard& node, int file, int rank, uint8_t* out) {
    TCollector c{node, file, rank, out};
    const uint8_t* a = node.m_aBoard;
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BP] && rank < 6) {
        for (int side : {-1, 1}) {
            int f = file + side, r = rank + 1;
            if (!OnBoard(f, r) || (a[SquareOf(f, r)] & 0xDF) != BP) continue;
            int s = SquareOf(f, r);
            if (!c.Pinned(s)) out[c.n++] = uint8_t(s);
            if (n[CNT_BB] + n[CNT_BQ]) c.WalkLine(f + side, r + 1, side, 1, 0x84, true);
        }
    }
    if (n[CNT_BN]) {
        const int sq = SquareOf(file, rank);
        const int8_t* jumps = KnightJumps(sq);
        for (int k = 0; k < KnightJumpCount(sq); ++k) {
            int s = sq + jumps[k];
            if (a[s] == BN && !c.Pinned(s)) out[c.n++] = uint8_t(s);
        }
    }
    if (n[CNT_BB] + n[CNT_BQ]) {
        static constexpr int8_t kDiagonals[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        for (const auto& d : kDiagonals)
            c.WalkLine(file + d[0], rank + d[1], d[0], d[1], 0x84, false);
    }
    if (n[CNT_BR] + n[CNT_BQ]) {
        static constexpr int8_t kStraights[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (const auto& d : kStraights)
            c.WalkLine(file + d[0], rank + d[1], d[0], d[1], 0x88, false);
    }
    return c.n;
}
