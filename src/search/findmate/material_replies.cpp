#include "search/findmate/material_replies.h"

#include <algorithm>

#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/checks/heavy_piece_patterns.h"
#include "search/forcing/short_forcing_searches.h"
#include "search/seasnake/king_route_squares.h"
#include "chess/board/square_tests.h"

namespace {

} // namespace

bool TestBlackRepliesKeepMaterial(TChessboard& node) {
    TMove replies[248];
    const int n = GenerateBlackReplies(node, replies);
    for (int i = 0; i < n; ++i) {
        const TMove& m = replies[i];
        if (node.m_aBoard[m.from] == BK && !m.IsNull() && SquareEdgeDistance(m.to) < SquareEdgeDistance(m.from))
            continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = m;
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        if (made < 0) return false;
        if (!m.IsNull() && node.m_aBoard[m.to] != EMPTY) return false;
        const uint8_t* c = child.m_aPieceCounts;
        if (!(c[CNT_BQ] | c[CNT_BR] | c[CNT_BB] | c[CNT_BN])) return false;
        if (child.m_chWhiteCheck == -1 && CanWhiteWinSomeBlackOfficer(child)) return false;
    }
    return true;
}

