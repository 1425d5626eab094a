// The queen manoeuvre search whose Black plies try only the black king's moves.
#include <gtest/gtest.h>

#include <algorithm>

#include "search/forcing/short_forcing_searches.h"
#include "search/analysers/searches/queen_manoeuvre.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"
#include "support/search_fixture.h"

namespace search_analysers_searches_queen_manoeuvre_test {

namespace {

TEST(QueenManoeuvre, TargetBoardAndMissingQueen) {
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("k7/8/8/8/8/8/8/K6R w - - 0 1", 11);
    TMoveVector answers;
    // The board already equals the target: success before any queen test.
    EXPECT_EQ(FindMateWithMoveVector(root, 11, answers, root.m_aBoard, true), 1);
    EXPECT_TRUE(answers.empty());
    // No queen: every White ply fails, and nothing is left in the tree.
    uint8_t other[64];
    std::copy(root.m_aBoard, root.m_aBoard + 64, other);
    other[Sq("h1")] = EMPTY;
    for (int budget : {1, 3, 5}) {
        EXPECT_EQ(FindMateWithMoveVector(root, budget, answers, other, true), 0) << budget;
        EXPECT_TRUE(answers.empty());
    }
    EXPECT_EQ(FindMateWithMoveVector(root, 3, answers, nullptr, true), 0);
}

TEST(QueenManoeuvre, TakingTheBlackQueenSucceedsWhenBlackCannotTakeBack) {
    TSearchFixture fx;
    uint8_t target[64] = {};
    TChessboard& free = fx.SetRoot("k7/8/8/8/3q4/8/8/K2Q4 w - - 0 1", 11);
    TMoveVector answers;
    EXPECT_EQ(FindMateWithMoveVector(free, 1, answers, target, false), 1);
    // Guarded by the e5 pawn the capture is an ordinary move, and with one
    // ply nothing else succeeds.
    TChessboard& guarded = fx.SetRoot("k7/8/8/4p3/3q4/8/8/K2Q4 w - - 0 1", 11);
    const TNodeSnapshot snapshot(guarded);
    answers.clear();
    EXPECT_EQ(FindMateWithMoveVector(guarded, 1, answers, target, false), 0);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(snapshot.Differences(guarded), "");
}

TEST(QueenManoeuvre, BlackPliesTryOnlyTheKing) {
    TSearchFixture fx;
    uint8_t target[64] = {};
    // The black king has no legal move: the king-only ply succeeds, while the
    // twin must answer the knight's moves.
    TChessboard& root = fx.SetRoot("k7/8/8/2Q5/8/8/8/K6n w - - 0 1", 11);
    TChessboard& stuck = fx.Play(root, "c5c7");
    TMoveVector answers;
    EXPECT_EQ(FindMateWithMoveVector(stuck, 2, answers, target, false), 1);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(SearchQueenManoeuvre(stuck, 2, answers, target, false));
    // Budget 0 at a Black ply fails.
    EXPECT_EQ(FindMateWithMoveVector(stuck, 0, answers, target, false), 0);
}

TEST(QueenManoeuvre, KingOnTheEighthRankAboveAWhitePawn) {
    TSearchFixture fx;
    uint8_t target[64] = {};
    // Every king move starts above the e7 pawn: none needs an answer.
    TChessboard& above = fx.Play(fx.SetRoot("4k3/8/4P3/8/8/8/8/K7 w - - 0 1", 11), "e6e7");
    TMoveVector answers;
    EXPECT_EQ(FindMateWithMoveVector(above, 2, answers, target, false), 1);
    EXPECT_TRUE(answers.empty());
    // With the pawn a rank lower the replies are tried, and White has no queen to answer.
    TChessboard& lower = fx.Play(fx.SetRoot("4k3/8/8/4P3/8/8/8/K7 w - - 0 1", 11), "e5e6");
    EXPECT_EQ(FindMateWithMoveVector(lower, 2, answers, target, false), 0);
    EXPECT_TRUE(answers.empty());
}

TEST(QueenManoeuvre, ACheckWhoseOnlyEvasionGivesTheTarget) {
    TSearchFixture fx;
    // Qg2+ leaves only Kb8 (a7 and b7 are the white king's).
    TChessboard& root = fx.SetRoot("k7/8/1K6/8/8/8/8/6Q1 w - - 0 1", 11);
    uint8_t target[64];
    const TChessboard& reached = fx.Play(fx.Play(root, "g1g2"), "a8b8");
    std::copy(reached.m_aBoard, reached.m_aBoard + 64, target);
    TMoveVector answers;
    EXPECT_EQ(FindMateWithMoveVector(root, 1, answers, target, false), 1);
    // The same board with the white king elsewhere is reached by no last move.
    target[Sq("b6")] = EMPTY;
    target[Sq("c5")] = WK;
    answers.clear();
    EXPECT_EQ(FindMateWithMoveVector(root, 1, answers, target, false), 0);
    EXPECT_TRUE(answers.empty());
}

} // namespace

}  // namespace search_analysers_searches_queen_manoeuvre_test
