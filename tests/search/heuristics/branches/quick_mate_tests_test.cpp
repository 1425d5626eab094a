#include "search/heuristics/branches/quick_mate_tests.h"

#include <gtest/gtest.h>

#include "support/search_fixture.h"

namespace search_heuristics_branches_quick_mate_tests_test {

TEST(IsForcedMateInThreePlies, MateInOneOrByACheck) {
    struct Case {
        const char* fen;
        int plies;
        bool forced;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 5, true},   // Ra8 mates at once
        {"Q4r1k/4b1pp/8/8/8/8/8/5RK1 w - - 0 1", 3, true}, // 1.Rxf8+ Bxf8 2.Qxf8 mate
        {"Q4r1k/4b1pp/8/8/8/8/8/5RK1 w - - 0 1", 2, false}, // no room for the second move
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 5, false},       // 1.Kb6 Kb8 2.Rh8 mate is quiet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture fx;
        EXPECT_EQ(IsForcedMateInThreePlies(fx.SetRoot(c.fen, uint16_t(c.plies), 1, 0)), c.forced);
    }
}

TEST(IsQuickMateAfterWhiteMove, MatedOrEveryReplyMatedInOne) {
    struct Case {
        const char* fen;
        bool quick;
    } cases[] = {
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", true},  // mated already
        {"k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", false},     // stalemate is no mate
        {"k7/8/1K6/8/8/8/8/7R b - - 0 1", true},       // Kb8 only, Rh8 mates
        {"k7/8/2K5/8/8/8/8/7R b - - 0 1", false},      // Ka7 escapes the mate in one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture fx;
        EXPECT_EQ(IsQuickMateAfterWhiteMove(fx.SetRoot(c.fen, 6, 1, 0)), c.quick);
    }
}

}  // namespace search_heuristics_branches_quick_mate_tests_test
