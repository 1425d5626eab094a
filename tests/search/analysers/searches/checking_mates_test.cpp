// Mates by checks: a mate at once, a check every reply to which is mated at
// once, and never a mate that published problems say does not exist.
#include "search/analysers/searches/checking_mates.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"
#include "support/shared_data.h"

namespace search_analysers_searches_checking_mates_test {

namespace {

TEST(CheckingMates, MateAtOnceAndByTwoChecks) {
    struct Case {
        const char* fen;
        int plies;
        bool mates;
    };
    const Case cases[] = {
        {"k7/8/1K6/8/8/8/8/7R w - - 0 1", 1, true},  // Rh8 mate
        {"8/6k1/R7/8/8/8/8/KR6 w - - 0 1", 1, false}, // no mate at once
        {"8/6k1/R7/8/8/8/8/KR6 w - - 0 1", 3, true},  // Rb7+ K8 any, Ra8 mate
        // The knight can take on b7 and every other check lets the king out.
        {"3n4/6k1/R7/8/8/8/8/KR6 w - - 0 1", 3, false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, c.plies);
        const TNodeSnapshot before(node);
        EXPECT_EQ(GenerateWhiteMovesAgainstBlackKing(node), c.mates) << c.fen << " plies " << c.plies;
        EXPECT_EQ(before.Differences(node), "") << c.fen;
    }
}

TEST(CheckingMates, NeverAShorterMateThanPublishedProblemsAllow) {
    // A problem marked shortest has no mate in n - 1: with three plies the
    // test must fail on every such problem of three moves or more, and with
    // one ply on every one of two moves or more. A mate in one is found.
    const std::vector<PublishedProblem> problems = ReadPublishedDirectmates();
    ASSERT_FALSE(problems.empty());
    int checked = 0;
    for (const PublishedProblem& p : problems) {
        if (p.moves < 1) continue;
        if (p.moves == 1) {
            TStandaloneBoard node;
            SetRootFromFEN(node, p.fen, 1);
            EXPECT_TRUE(GenerateWhiteMovesAgainstBlackKing(node)) << p.id;
            continue;
        }
        if (!p.shortest) continue;
        const int plies = p.moves >= 3 ? 3 : 1;
        TStandaloneBoard node;
        SetRootFromFEN(node, p.fen, plies);
        EXPECT_FALSE(GenerateWhiteMovesAgainstBlackKing(node)) << p.id;
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

} // namespace

}  // namespace search_analysers_searches_checking_mates_test
