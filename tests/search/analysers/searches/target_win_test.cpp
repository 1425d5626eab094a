// Winning the piece on the target square within a few plies, and the short
// forced-mate search, against positions and published problems.
#include "search/analysers/searches/target_win.h"

#include <gtest/gtest.h>

#include "search/analysers/searches/forced_win.h"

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

TEST(TargetWin, ForcedMateWithinPliesOnPublishedProblems) {
    // Depth 1 or 2 finds a mate in one, 3 a mate in two; a shortest problem
    // of n moves has no mate within 2n - 3 plies but one within 2n - 1.
    const std::vector<PublishedProblem> problems = ReadPublishedDirectmates();
    ASSERT_FALSE(problems.empty());
    int checked = 0;
    for (const PublishedProblem& p : problems) {
        if (p.moves < 1 || p.moves > 3 || !p.shortest) continue;
        TStandaloneBoard node;
        SetRootFromFEN(node, p.fen, 2 * p.moves - 1);
        EXPECT_FALSE(SearchForcedWin(node, 0)) << p.id;
        EXPECT_TRUE(SearchForcedWin(node, 2 * p.moves - 1)) << p.id;
        if (p.moves > 1) {
            EXPECT_FALSE(SearchForcedWin(node, 2 * p.moves - 3)) << p.id;
        }
        ++checked;
    }
    EXPECT_GT(checked, 60);
}

} // namespace

}  // namespace search_analysers_searches_target_win_test
