#include "search/probes/white_move_lists.h"

#include "chess/board/attacks.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "search/probes/probe_helpers.h"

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
