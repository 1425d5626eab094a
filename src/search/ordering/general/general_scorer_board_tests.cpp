#include "search/ordering/general/general_scorer_board_tests.h"

#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/queries/board_scans.h"
#include "search/analysers/material/small_patterns.h"
#include "search/seasnake/generator/promotion_race.h"

bool CanBlackWinMaterial(TChessboard& node) {
    for (int s = 0; s < 64; ++s) {
        const uint8_t prey = node.m_aBoard[s];
        if (!IsWhitePiece(prey) || prey == WK || prey == WP) continue;
        const int f = FileOf(s), r = RankOf(s);
        uint8_t capturers[2 * kMaxMenPerSide];
        const uint8_t n = ListBlackCapturersOfSquare(node, f, r, capturers);
        if (n == 0) continue;
        if (!IsAttackedByWhite(node, f, r)) return true;
        for (uint8_t i = 0; i < n; ++i)
            if (capturers[i] < 64 && PieceValue(node.m_aBoard[capturers[i]]) < PieceValue(prey)) return true;
    }
    return false;
}

bool IsBlackKingRouteOpen(TChessboard& child, int depth) {
    const int black = child.BlackKingSquare(), white = child.WhiteKingSquare();
    uint8_t dist[64];
    for (uint8_t& d : dist)
        d = 255;
    uint8_t queue[64];
    int head = 0, tail = 0;
    dist[white] = 0;
    queue[tail++] = uint8_t(white);
    while (head < tail) {
        const int s = queue[head++];
        if (KingDistance(s, black) <= 2) return true;
        if (dist[s] >= depth) continue;
        for (int r = RankOf(s) - 1; r <= RankOf(s) + 1; ++r)
            for (int f = FileOf(s) - 1; f <= FileOf(s) + 1; ++f) {
                if (!OnBoard(f, r)) continue;
                const int t = SquareOf(f, r);
                if (dist[t] != 255 || IsWhitePiece(child.m_aBoard[t]) || IsSquareAttackedByBlack(child, f, r))
                    continue;
                dist[t] = uint8_t(dist[s] + 1);
                queue[tail++] = uint8_t(t);
            }
    }
    return false;
}

