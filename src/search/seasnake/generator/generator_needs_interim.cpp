#include "search/seasnake/generator/generator_needs_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "search/findmate/budgeted_mates.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/short_mate.h"

uint8_t CanWhiteForcePieceBack(TChessboard& node, uint8_t a, uint8_t b) {
    if (node.m_nPlies == 0) return 0;
    TMove moves[248];
    const int n = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move) || child.m_nPlies == 0) continue;
        TMove replies[248];
        const int count = GenerateBlackReplies(child, replies);
        int legal = 0, surviving = 0;
        bool onlyBack = true;
        for (int j = 0; j < count; ++j) {
            TChessboard& after = ChildOnNextRecord(child);
            TMove reply = replies[j];
            const int8_t made = MakeBlackMove(after, reply, 0);
            if (made == 0) continue;
            ++legal;
            const bool survives =
                made < 0 || after.m_nPlies == 0 || (!FindMateWithinThreePlies(after) && !IsShortMate(after));
            if (!survives) continue;
            ++surviving;
            if (replies[j].from != a || replies[j].to != b) onlyBack = false;
        }
        if (legal == 0 && child.m_chBlackCheck != -1) return 1;
        if (surviving == 1 && onlyBack) return 1;
    }
    return 0;
}

uint8_t FindTrackedPieceMateWithDepth(TChessboard& node, int depth, uint8_t tracked, uint8_t goal) {
    if (depth < 1) return 0;
    return IsMateWithinBudget(node, uint16_t(depth), int8_t(tracked), int8_t(goal)) ? 1 : 0;
}

uint8_t ContinueTrackedPieceMate(TChessboard& node, int budget, uint8_t tracked, uint8_t goal) {
    if (budget < 1) return 0;
    return IsMateWithinBudget(node, uint16_t(budget), int8_t(tracked), int8_t(goal)) ? 1 : 0;
}

uint8_t IsLastMovedPieceHanging(TChessboard& node) {
    if (node.WhiteToMove() || !node.m_pPrev) return 0;
    const TMove& m = node.m_LastMove;
    if (m.IsNull() || m.from > 63 || m.to > 63) return 0;
    const uint8_t piece = node.m_aBoard[m.to];
    if ((piece & KIND_MASK) == KING || node.m_pPrev->m_aBoard[m.to] != EMPTY) return 0;
    const int f = FileOf(m.to), r = RankOf(m.to);
    return IsSquareAttackedByBlack(node, f, r) && !IsSquareAttackedByWhite(node, f, r) ? 1 : 0;
}
