#include "search/probes/white_move_lists.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "search/analysers/kings/mobility_counts.h"
#include "search/probes/probe_helpers.h"

uint8_t MinBlackMobilityAfterWhiteMove(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int men = 1 + n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] + n[CNT_BP];
    uint8_t least = uint8_t(men + 1);
    if (node.m_nPlies == 0 || !node.WhiteToMove()) return least;
    uint8_t mobileNow[24] = {};
    ListBlackPiecesWithLegalMove(node, mobileNow);
    const uint8_t* nowEnd = mobileNow + mobileNow[23];
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < count && least > 0; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, moves[i]) || child.m_chBlackCheck != -1) continue;
        uint8_t mobileAfter[24] = {};
        ListBlackPiecesWithLegalMove(child, mobileAfter);
        uint8_t freed = 0;
        for (int k = 0; k < mobileAfter[23]; ++k)
            if (std::find(static_cast<const uint8_t*>(mobileNow), nowEnd, mobileAfter[k]) == nowEnd) ++freed;
        if (freed < least) least = freed;
    }
    return least;
}

uint8_t ListWhiteCandidateMoves(TChessboard& node, int, TMove* out) {
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(node, moves);
    uint8_t kept = 0;
    for (int i = 0; i < n; ++i) {
        const int t = moves[i].to;
        const uint8_t taken = t < 64 ? node.m_aBoard[t] : EMPTY;
        const uint8_t mover = node.m_aBoard[moves[i].from];
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, moves[i])) continue;
        const bool forNothing = t < 64 && node.m_chWhiteCheck == -1 && child.m_chBlackCheck == -1 && PieceValue(taken) < PieceValue(mover) &&
                                probes::BlackCanTakeOn(child, t) && !IsSquareAttackedByWhite(child, FileOf(t), RankOf(t));
        if (!forNothing) out[kept++] = moves[i];
    }
    return kept;
}
