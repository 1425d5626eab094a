#include "solver/measures/black_escape_reply.h"

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "search/defence/move_list_scoring.h"
#include "search/heuristics/branches/position_test.h"

bool HasBlackEscapeReply(TChessboard& node) {
    const uint32_t heuristics = node.m_nHeuristics;
    node.m_nHeuristics &= ~uint32_t(SH_FINDFORCEDMATE);
    TMove replies[248];
    const int n = GenerateBlackReplies(node, replies);
    bool escape = false;
    for (int i = 0; i < n && !escape; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[i];
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        escape = made < 0 || TestSpecialHeuristics(child, nullptr) != 0 || FindShortMateUpTo(child, 2, 2, true) != 0;
    }
    node.m_nHeuristics = heuristics;
    return escape;
}
