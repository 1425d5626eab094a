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

