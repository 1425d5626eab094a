#include "chess/movegen/perft.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_summary.h"
#include "chess/movegen/movegen_white.h"

uint64_t Perft(TChessboard& node, int depth, TPerftLastPly lastPly) {
    if (depth == 0) return 1;
    TMove list[248];
    const bool white = node.WhiteToMove();
    if (depth == 1 && lastPly == TPerftLastPly::Filtered) {
        const int n = GenerateMovesOfSideToMove(node, list);
        return white ? FilterLegalWhiteMoves(node, list, uint8_t(n)) : FilterLegalBlackMoves(node, list, uint8_t(n));
    }
    uint64_t leaves = 0;
    // All the node's moves are made from one position: summarized once, for
    // the side to move out of check (in check every move takes the full tests).
    // White's castlings are generated on the summary too.
    TMoveSummary summary;
    const bool inCheck = (white ? node.m_chWhiteCheck : node.m_chBlackCheck) >= 0;
    if (!inCheck) SummarizeMoves(summary, node, white);
    const TMoveSummary* s = inCheck ? nullptr : &summary;
    if (depth == 1 && white) return uint64_t(CountMadeWhiteMovesOfNode(node, s));
    const int n = white && s ? GenerateAllWhiteMoves(node, list, summary) : GenerateMovesOfSideToMove(node, list);
    if (depth == 1)
        return uint64_t(CountMadeBlackMoves(node, list, n, s));
    // Every child is built on the same record: the node's next one.
    TChessboard& child = *NextStackRecord(node);
    for (int i = 0; i < n; ++i) {
        child = node;
        child.m_pPrev = &node;
        const int made = white ? MakeWhiteMove<false>(child, list[i], s) : MakeBlackMove<false>(child, list[i], 0, s);
        if (made) leaves += Perft(child, depth - 1, lastPly);
    }
    return leaves;
}
