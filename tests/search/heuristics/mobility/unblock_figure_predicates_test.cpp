// White's capture on a square that keeps a seventh-rank pawn's promotion.
#include "search/heuristics/mobility/unblock_figure_predicates.h"

#include <gtest/gtest.h>

#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_heuristics_mobility_unblock_figure_predicates_test {

namespace {

TEST(CanWhiteCaptureOnSquareKeepingPromotion, BlackRecapturesDecide) {
    const struct {
        const char* fen;
        int plies;
        bool keeps;
    } cases[] = {
        {"6k1/6q1/8/4n3/8/8/8/4RK2 w - - 0 1", 5, false},   // no pawn on the seventh rank
        {"6k1/1P6/8/4n3/8/8/8/4RK2 w - - 0 1", 5, true},    // Rxe5 and nothing takes back
        {"6k1/1P4q1/8/4n3/8/8/8/4RK2 w - - 0 1", 5, false}, // Qxe5 covers b8
        {"6k1/1P4q1/8/4n3/8/8/8/4RKR1 w - - 0 1", 5, true}, // the queen is pinned on the g-file
        {"6k1/1P6/8/4n3/8/8/8/4RK2 w - - 0 1", 2, false},   // too few plies left
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, c.plies);
        EXPECT_EQ(CanWhiteCaptureOnSquareKeepingPromotion(b, Sq("e5")), c.keeps) << c.fen;
    }
}

} // namespace

} // namespace search_heuristics_mobility_unblock_figure_predicates_test
