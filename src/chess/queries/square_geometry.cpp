#include "chess/queries/square_geometry.h"

#include "chess/board/attacks.h"

using board_geometry::Abs;

namespace {

// True when v lies strictly between a and b.
inline bool StrictlyBetween(int v, int a, int b) {
    return a < b ? (a < v && v < b) : (b < v && v < a);
}

inline bool OnDiagonal(int a, int b) {
    return Abs(FileOf(a) - FileOf(b)) == Abs(RankOf(a) - RankOf(b));
}

} // namespace

uint8_t IsSquareBetween(int s, int t, int u) {
    if (RankOf(t) == RankOf(u))
        return RankOf(s) == RankOf(t) && StrictlyBetween(FileOf(s), FileOf(t), FileOf(u));
    if (FileOf(t) == FileOf(u))
        return FileOf(s) == FileOf(t) && StrictlyBetween(RankOf(s), RankOf(t), RankOf(u));
    if (OnDiagonal(t, u))
        return OnDiagonal(s, t) && OnDiagonal(s, u) && StrictlyBetween(FileOf(s), FileOf(t), FileOf(u));
    return 0;
}

void ListCommonNeighbourSquares(int a, int z, SquareList23& list) {
    list.Clear();
    const int fa = FileOf(a), ra = RankOf(a), fz = FileOf(z), rz = RankOf(z);
    const int df = Abs(fa - fz), dr = Abs(ra - rz);
    const int midFile = (fa + fz) / 2, midRank = (ra + rz) / 2;
    auto add = [&](int file, int rank) { list.Add(uint8_t(SquareOf(file, rank))); };
    if (df == 2) {
        if (dr == 2) {
            add(midFile, midRank);
        } else if (dr == 1) {
            add(midFile, ra);
            add(midFile, rz);
        } else {
            if (ra < 7) add(midFile, ra + 1);
            add(midFile, ra);
            if (ra > 0) add(midFile, ra - 1);
        }
    } else if (df == 1) {
        add(fa, midRank);
        add(fz, midRank);
    } else {
        if (fa > 0) add(fa - 1, midRank);
        add(fa, midRank);
        if (fa < 7) add(fa + 1, midRank);
    }
}

bool HasRouteShortcut(const TChessboard& board, const uint8_t* route, int count, int s, const uint8_t* barred) {
    for (int i = 0; i < count; ++i) {
        const int r = route[i];
        const int distance = KingDistance(r, s);
        if (distance <= 1) return true;
        if (distance != 2 || i == count - 1) continue;
        SquareList23 common;
        ListCommonNeighbourSquares(r, s, common);
        for (int k = 0; k < common.Count(); ++k) {
            const int c = common[k];
            if (barred && barred[c] == 1) continue;
            if (!IsWhitePiece(board.m_aBoard[c]) && !IsSquareAttackedByBlack(board, FileOf(c), RankOf(c)))
                return true;
        }
    }
    return false;
}
