#include "search/findmate/shuttle_moves.h"

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mobility/free_piece_moves.h"
#include "search/findmate/repetition.h"

namespace {

// Black's reply, made on `after`, keeps Black shuttling between the two
// squares of its last move `last`.
bool KeepsShuttling(TChessboard& after, const TMove& reply, const TMove& last) {
    if (reply.from == last.to && reply.to == last.from) return FindEarlierOccurrence(after) == nullptr;
    if (reply.to != last.from || after.m_nPlies <= 1) return false;
    const int free = (after.m_nHeuristics & SH_SEASNAKE) ? HasBlackPieceMoveWithoutQuickMate(after)
                                                         : HasBlackPieceMoveWithoutMateInOne(after);
    return free <= 0;
}

} // namespace

bool LeavesBlackOnlyShuttling(TChessboard& node, TChessboard& child) {
    const TMove last = node.m_LastMove;
    TMove replies[256];
    const int n = GenerateBlackReplies(child, replies);
    return EveryMadeBlackMove(child, replies, n, [&](TChessboard& after, const TMove& reply) {
        return KeepsShuttling(after, reply, last);
    });
}

uint8_t GenerateKeyWhiteFigureMoves(TChessboard& node, TMove* out) {
    TMove moves[256];
    const uint8_t count = GenerateAllWhiteMoves(node, moves);
    uint8_t kept = 0;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (LeavesBlackOnlyShuttling(node, child)) out[kept++] = moves[i];
    }
    return kept;
}
