#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "chess/board/window_mate_tests.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/shared_data.h"

namespace chess_board_window_mate_tests_test {

namespace {

TEST(IsMateInTwoByMoves, StalemateDoesNotCountMateDoes) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/2K5/8/1P6/8/8/8/8 w - - 0 1", 3); // b6 stalemates
    EXPECT_FALSE(IsMateInTwoByMoves(root));
    SetRootFromFEN(root, "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", 3); // Qc8 mates at once
    EXPECT_TRUE(IsMateInTwoByMoves(root));
}

TEST(IsMateInTwoByMoves, AgreesWithTheCachedMateInTwoOnPublishedProblems) {
    int rows = 0;
    for (const auto& p : ReadPublishedDirectmates()) {
        if (p.moves > 3 || (p.moves == 3 && !p.shortest)) continue;
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 3);
        EXPECT_EQ(IsMateInTwoByMoves(root), p.moves <= 2) << p.id;
        EXPECT_EQ(IsMateInTwoByMoves(root), FindMateInTwoCached(root) != 0) << p.id;
        ++rows;
    }
    EXPECT_GT(rows, 80);
}

} // namespace

}  // namespace chess_board_window_mate_tests_test
