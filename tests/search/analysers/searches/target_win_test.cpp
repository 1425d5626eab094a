// Winning the piece on the target square within a few plies.
#include "search/analysers/searches/target_win.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/shared_data.h"

namespace search_analysers_searches_target_win_test {

namespace {

TEST(TargetWin, CapturesForksAndGuardedTargets) {
    struct Case {
        const char* fen;
        const char* target;
        int depth;
        bool wins;
        const char* from;
        const char* to;
    };
    // The rook on h2 keeps White able to win on material, so Black's replies
    // are searched rather than refused.
    const Case cases[] = {
        {"4k3/8/8/3n4/8/8/8/3RK3 w - - 0 1", "d5", 1, true, "d1", "d5"},    // a loose knight
        {"4k3/8/4p3/3n4/8/8/8/3RK3 w - - 0 1", "d5", 1, true, "d1", "d5"},  // taken, whatever follows
        {"4k3/8/4p3/3n4/8/8/8/4K3 w - - 0 1", "d5", 1, false, "", ""},      // nothing reaches it
        {"r3k3/8/8/3N4/8/8/7R/4K3 w - - 0 1", "a8", 1, false, "", ""},
        {"r3k3/8/8/3N4/8/8/7R/4K3 w - - 0 1", "a8", 3, true, "d5", "c7"},    // the fork
        {"r3k3/8/8/3N4/8/8/7R/4K3 w - - 0 1", "e8", 3, false, "", ""},       // never the king
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        node.m_pSearchData->m_chTargetSquare = int8_t(Sq(c.target));
        node.m_pSearchData->m_TargetWinMove = TMove{};
        EXPECT_EQ(CanWhiteWinTarget(node, c.depth), c.wins) << c.fen << " depth " << c.depth;
        if (!c.wins) continue;
        EXPECT_EQ(node.m_pSearchData->m_TargetWinMove.from, Sq(c.from)) << c.fen;
        EXPECT_EQ(node.m_pSearchData->m_TargetWinMove.to, Sq(c.to)) << c.fen;
    }
    TStandaloneBoard none;
    SetRootFromFEN(none, "4k3/8/8/3n4/8/8/8/3RK3 w - - 0 1", 9);
    none.m_pSearchData->m_chTargetSquare = -1;
    EXPECT_FALSE(CanWhiteWinTarget(none, 7));
}

} // namespace

}  // namespace search_analysers_searches_target_win_test
