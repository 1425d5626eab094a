// Useful black moves and White's strong answers to them.
#include "search/heuristics/mobility/safe_black_moves.h"

#include <gtest/gtest.h>

#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_heuristics_mobility_safe_black_moves_test {

namespace {

TEST(HasGoodBlackMoveFromSquare, PawnPushesAndRefutations) {
    TStandaloneBoard root;
    // d5-d4: a white pawn can take there and two white men reach it, no black cover.
    SetRootFromFEN(root, "8/8/8/3p4/8/4PN2/8/k3K3 b - - 0 1", 10);
    EXPECT_FALSE(HasGoodBlackMoveFromSquare(root, Sq("d5"), false));
    SetRootFromFEN(root, "8/8/8/3p4/8/4P3/8/k3K3 b - - 0 1", 10);
    EXPECT_TRUE(HasGoodBlackMoveFromSquare(root, Sq("d5"), false)); // one white man reaches d4
    EXPECT_FALSE(HasGoodBlackMoveFromSquare(root, Sq("d5"), true)); // the pawn form tries no push
    // A move after which White can no longer win is good at once.
    SetRootFromFEN(root, "8/8/8/8/8/1k6/P7/4K1N1 b - - 0 1", 10);
    EXPECT_TRUE(HasGoodBlackMoveFromSquare(root, Sq("b3"), false));
    // A move into a mate in one is not good.
    SetRootFromFEN(root, "6k1/5ppp/8/8/8/8/8/3R2K1 b - - 0 1", 10);
    EXPECT_FALSE(HasGoodBlackMoveFromSquare(root, Sq("h7"), true)); // no capture at all
    SetRootFromFEN(root, "7k/6pp/8/8/8/8/n7/3R2K1 b - - 0 1", 10);
    EXPECT_FALSE(HasGoodBlackMoveFromSquare(root, Sq("a2"), false)); // every knight move allows Rd8 mate
    EXPECT_TRUE(HasGoodBlackMoveFromSquare(root, Sq("g7"), false));  // g6 gives the king a flight
}

TEST(HasGoodBlackMoveFromSquare, CheckOrLossForgivenWhenWhiteHasNoStrongAnswer) {
    TStandaloneBoard root;
    // g3xf2+ checks and the pawn can be taken, but after every White answer
    // the black king keeps a flight: the capture is useful.
    SetRootFromFEN(root, "R7/8/8/3k4/8/6p1/5N2/4K3 b - - 0 1", 10);
    EXPECT_TRUE(HasGoodBlackMoveFromSquare(root, Sq("g3"), true));
}

// The knight's every move lands where a white pawn takes it, and White keeps
// the boxed king without a flight whatever it answers: no good move. With
// g2 blocked the checking capture is the pawn's only move, forgiven because
// the black king keeps a flight after every White answer.
TEST(HasGoodBlackMoveFromSquare, LossOrCheckJudgedByWhitesAnswers) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4n2k/6pp/1P6/4P3/8/8/B7/K7 b - - 0 1", 10);
    EXPECT_FALSE(HasGoodBlackMoveFromSquare(root, Sq("e8"), false));
    SetRootFromFEN(root, "R7/8/8/3k4/8/6p1/5NP1/4K3 b - - 0 1", 10);
    EXPECT_TRUE(HasGoodBlackMoveFromSquare(root, Sq("g3"), false));
}

TEST(AllWhiteMovesLeaveKingEscape, CheckAnsweredByTakingTheLastFlight) {
    TStandaloneBoard root;
    // After ...Rd1+ the king steps out and the bishop keeps g8: no flight.
    SetRootFromFEN(root, "7k/6pp/8/8/8/8/B7/3r2K1 w - - 0 1", 9);
    EXPECT_FALSE(AllWhiteMovesLeaveKingEscape(root));
    SetRootFromFEN(root, "7k/6pp/8/8/8/8/8/3r2K1 w - - 0 1", 9);
    EXPECT_TRUE(AllWhiteMovesLeaveKingEscape(root));
}

TEST(AllWhiteMovesLeaveKingEscape, StrongAnswers) {
    TStandaloneBoard root;
    // White has no legal move at all.
    SetRootFromFEN(root, "8/8/8/8/8/1q6/2k5/K7 w - - 0 1", 9);
    EXPECT_TRUE(AllWhiteMovesLeaveKingEscape(root));
    // The back rank: Rd8 leaves the king no flight and the rook cannot be taken.
    SetRootFromFEN(root, "6k1/5ppp/8/8/8/8/8/3R2K1 w - - 0 1", 9);
    EXPECT_FALSE(AllWhiteMovesLeaveKingEscape(root)); // Rd8 leaves no flight, the rook is safe
    SetRootFromFEN(root, "6k1/5pp1/7p/8/8/8/8/3R2K1 w - - 0 1", 9);
    EXPECT_TRUE(AllWhiteMovesLeaveKingEscape(root)); // h7 is a flight after any rook move
}

} // namespace

}  // namespace search_heuristics_mobility_safe_black_moves_test
