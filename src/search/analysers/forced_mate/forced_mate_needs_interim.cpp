#include "search/analysers/forced_mate/forced_mate_needs_interim.h"

#include "chess/board/attacks.h"
#include "chess/predicates/move_direction.h"

uint8_t GenerateWhiteKingStepsOffLine(const TChessboard& node, int file, int rank, TMove* list) {
    using board_geometry::Abs;
    using board_geometry::Sign;
    const int from = SquareOf(file, rank), k = node.BlackKingSquare();
    const int df = FileOf(k) - file, dr = RankOf(k) - rank;
    const bool onLine = (df != 0 || dr != 0) && (df == 0 || dr == 0 || Abs(df) == Abs(dr));
    uint8_t n = 0;
    for (int sf = -1; sf <= 1; ++sf)
        for (int sr = -1; sr <= 1; ++sr) {
            if ((sf == 0 && sr == 0) || !OnBoard(file + sf, rank + sr)) continue;
            const int to = SquareOf(file + sf, rank + sr);
            if (IsWhitePiece(node.m_aBoard[to])) continue;
            const TMove m = MakeMove4(from, to);
            if (onLine && IsMoveOnLine(m, Sign(df), Sign(dr))) continue;
            list[n++] = m;
        }
    return n;
}
