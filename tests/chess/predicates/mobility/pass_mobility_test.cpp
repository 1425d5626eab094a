// Black's mobility after White passes.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "chess/predicates/mobility/blocked.h"
#include "chess/predicates/mobility/pass_mobility.h"
#include "support/node_checks.h"

namespace chess_predicates_mobility_pass_mobility_test {

namespace {

TEST(PassMobility, OfficersOnlyCountForTheOfficerTest) {
    TStandaloneBoard root;
    // King and pawns can move, but they are no officers.
    SetRootFromFEN(root, "7k/p7/8/8/8/8/8/K7 w - - 0 1", 7);
    EXPECT_EQ(CanBlackOfficerMoveAfterPass(root), 0);
    EXPECT_EQ(CountMobileBlackPiecesAfterPass(root), 2);
    SetRootFromFEN(root, "7k/p7/8/8/8/8/8/K5n1 w - - 0 1", 7);
    EXPECT_EQ(CanBlackOfficerMoveAfterPass(root), 1);
}

TEST(PassMobility, SquareSetKeepsEachSquareOnce) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/p7/8/8/8/8/8/K5n1 w - - 0 1", 7);
    SquareList23 squares{};
    EXPECT_EQ(CountMobileBlackPiecesAfterPass(root, &squares), 3);
    EXPECT_EQ(CountMobileBlackPiecesAfterPass(root, &squares), 3);
    EXPECT_EQ(squares.Count(), 3);
}

TEST(PassMobility, SingleQueenPositionGate) {
    TStandaloneBoard root;
    // Seven plies: no; the queen is not even lifted (the board stays as it was).
    SetRootFromFEN(root, "r5nk/6pp/8/8/8/8/8/K6Q w - - 0 1", 7);
    const TChessboard before = root;
    EXPECT_EQ(IsSingleQueenPosition(root, 0), 0);
    EXPECT_EQ(IsSingleQueenPosition(root, 1), 0);
    EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0);
    // Two white queens: no, whatever the plies.
    SetRootFromFEN(root, "r5nk/6pp/8/8/8/8/8/K5QQ w - - 0 1", 9);
    EXPECT_EQ(IsSingleQueenPosition(root, 1), 0);
}

} // namespace

}  // namespace chess_predicates_mobility_pass_mobility_test
