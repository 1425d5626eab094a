#include "search/seasnake/generator/pendulum_approach_needs_interim.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/free_piece_moves.h"

bool BlackHasFreeReply(TChessboard& node, const TMove& approach) {
    if (node.m_nPlies == 0) return false;
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    for (int i = 0; i < n; ++i) {
        const TMove& r = replies[i];
        if (r.from == approach.to && r.to == approach.from) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = r;
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0 || child.m_nPlies == 0) return true;
        if (child.m_chWhiteCheck == -1) {
            if (!IsMateInOne(child)) return true;
            continue;
        }
        if (FindMateWithinThreePlies(child)) continue;
        if (r.to != approach.from || HasBlackPieceMoveWithoutQuickMate(child)) return true;
    }
    return false;
}
