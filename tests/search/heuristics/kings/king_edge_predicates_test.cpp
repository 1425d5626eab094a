#include "search/heuristics/kings/king_edge_predicates.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "search/heuristics/pawns/promoted_piece_predicates.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_heuristics_kings_king_edge_predicates_test {

namespace {

TEST(BlackRealPiece, AKnightJustPromotedIsNoneBelowTheRoot) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/8/8/8/1p6/Q6K w - - 0 1", 9);
    EXPECT_FALSE(HasBlackRealPiece(root)); // no officer at all
    MadeMove w1 = PlayWhite(root, Mv("a1", "a2"), false);
    MadeMove b1 = PlayBlack(*w1.node, Mv("b2", "b1", PROMO_KNIGHT), false);
    ASSERT_EQ(b1.result, 1);
    EXPECT_FALSE(HasBlackRealPiece(*b1.node));
    MadeMove w2 = PlayWhite(*b1.node, Mv("a2", "a3"), false);
    EXPECT_FALSE(HasBlackRealPiece(*w2.node)); // Black to move: the parent's last move decides
    MadeMove b2 = PlayBlack(*w2.node, Mv("h8", "g8"), false);
    EXPECT_TRUE(HasBlackRealPiece(*b2.node)); // promoted earlier in the line

    // The same knight at the root.
    TStandaloneBoard atRoot;
    SetRootFromFEN(atRoot, "7k/8/8/8/8/8/8/Qn5K w - - 0 1", 9);
    EXPECT_TRUE(HasBlackRealPiece(atRoot));
    EXPECT_TRUE(HasBlackRealPiece(BoardWithPieces("Kh1 ka8 nb1 bc1")));
}

TEST(LastMoveReversal, NeedsAGrandparentAndTheSameSideMovingBack) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/8/8/8/8/8/K2Q4 w - - 0 1", 9);
    EXPECT_FALSE(IsLastMoveReversal(root));
    MadeMove w1 = PlayWhite(root, Mv("d1", "d2"), false);
    MadeMove b1 = PlayBlack(*w1.node, Mv("a8", "b8"), false);
    EXPECT_FALSE(IsLastMoveReversal(*b1.node));
    MadeMove w2 = PlayWhite(*b1.node, Mv("d2", "d1"), false);
    EXPECT_TRUE(IsLastMoveReversal(*w2.node));
    MadeMove w3 = PlayWhite(*b1.node, Mv("d2", "d3"), false);
    EXPECT_FALSE(IsLastMoveReversal(*w3.node));
    EXPECT_FALSE(DidLastMoveTouchRootBlackKingSquare(*w2.node));
    EXPECT_TRUE(DidLastMoveTouchRootBlackKingSquare(*b1.node));
}

TEST(DiscoveredCheckBattery, KnightOrBishopInFrontOfALinePiece) {
    EXPECT_TRUE(HasWhiteDiscoveredCheckBattery(BoardWithPieces("Ka1 Re1 Ne4 ke8")));
    EXPECT_FALSE(HasWhiteDiscoveredCheckBattery(BoardWithPieces("Ka1 Re1 Re4 ke8"))); // a rook on the file moves along it
    EXPECT_TRUE(HasWhiteDiscoveredCheckBattery(BoardWithPieces("Ka1 Re1 Be4 ke8")));
    EXPECT_TRUE(HasWhiteDiscoveredCheckBattery(BoardWithPieces("Kh1 Ba4 Rc6 ke8")));
    EXPECT_FALSE(HasWhiteDiscoveredCheckBattery(BoardWithPieces("Ka1 Re1 Ne4 pe6 ke8")));
}

TEST(KeepBlackKingOnEdge, OnlyTheInnerNeighboursCount) {
    TStandaloneBoard b;
    // King h8: of its neighbours only g7 lies inside; Qg1 covers it after Qg1-g6 as well.
    SetRootFromFEN(b, "7k/8/8/8/8/8/8/K5Q1 w - - 0 1", 9);
    EXPECT_TRUE(CanWhiteKeepBlackKingOnEdge(b));
    // Black pieces around the king make no inner flight either.
    SetRootFromFEN(b, "6bk/6p1/8/8/8/8/8/K7 w - - 0 1", 9);
    EXPECT_TRUE(CanWhiteKeepBlackKingOnEdge(b));
    // The king in the centre: no White move covers every inner neighbour.
    SetRootFromFEN(b, "8/8/8/4k3/8/8/8/K7 w - - 0 1", 9);
    EXPECT_FALSE(CanWhiteKeepBlackKingOnEdge(b));
}

TEST(RecaptureLikeForLike, RookTakenNextToTheKing) {
    TStandaloneBoard root;
    // Black's rook takes the white rook on f7 next to its king on g8; the
    // white king on g6 guards f7, so a recapture there is kept.
    SetRootFromFEN(root, "6k1/5R2/6K1/8/8/8/5r2/5Q2 b - - 0 1", 10);
    MadeMove b = PlayBlack(root, Mv("f2", "f7"), false);
    ASSERT_EQ(b.result, 1);
    EXPECT_TRUE(CanWhiteRecaptureLikeForLike(*b.node)); // the queen retakes
    SetRootFromFEN(root, "6k1/5R2/6K1/4N3/8/8/5r2/8 b - - 0 1", 10);
    MadeMove c = PlayBlack(root, Mv("f2", "f7"), false);
    ASSERT_EQ(c.result, 1);
    EXPECT_FALSE(CanWhiteRecaptureLikeForLike(*c.node)); // only a knight or the king retakes
}

TEST(BlackKingRestrainedForPromotion, LoneQueenAgainstQueenAndPawns) {
    // Three flight squares for the black king in the centre: not restrained.
    TStandaloneBoard b;
    SetRootFromFEN(b, "8/8/8/4k3/8/2q5/p7/K1Q5 w - - 0 1", 9);
    EXPECT_FALSE(IsBlackKingRestrainedForPromotion(b));
    // Without black pawns the pattern does not apply.
    SetRootFromFEN(b, "8/8/8/4k3/8/2q5/8/K1Q5 w - - 0 1", 9);
    EXPECT_TRUE(IsBlackKingRestrainedForPromotion(b));
}

TEST(BlackQueenCaptureUnanswered, OnlyTheKingRetakesADefendedSquare) {
    TStandaloneBoard root;
    // The queen takes the knight that the d4 bishop pins against the king; only
    // the king attacks b2, and the bishop defends it.
    SetRootFromFEN(root, "7k/8/8/8/3b4/8/1N5q/K7 b - - 0 1", 10);
    MadeMove b = PlayBlack(root, Mv("h2", "b2"), false);
    ASSERT_EQ(b.result, 1);
    EXPECT_TRUE(IsBlackQueenCaptureUnanswered(*b.node));
    // A rook on b8 retakes as well.
    SetRootFromFEN(root, "1R6/7k/8/8/3b4/8/1N5q/K7 b - - 0 1", 10);
    MadeMove c = PlayBlack(root, Mv("h2", "b2"), false);
    ASSERT_EQ(c.result, 1);
    EXPECT_FALSE(IsBlackQueenCaptureUnanswered(*c.node));
    // A knight that was free to move: unanswered at once.
    SetRootFromFEN(root, "7k/8/8/8/8/8/1N5q/K7 b - - 0 1", 10);
    MadeMove d = PlayBlack(root, Mv("h2", "b2"), false);
    ASSERT_EQ(d.result, 1);
    EXPECT_TRUE(IsBlackQueenCaptureUnanswered(*d.node));
}

// The queen takes the knight, and with the bishop and the knight on f7 three
// white pieces bear on the squares next to the king; the gain counts only
// when Black cannot win as much back at once, here the rook on c2 that the
// b3 pawn takes.
TEST(CanWhiteWinMaterialKeepingNet, GainMustSurviveBlacksBestCapture) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/6N1/2Bn4/8/2R5/Q6K w - - 0 1", 9);
    EXPECT_TRUE(CanWhiteWinMaterialKeepingNet(root));
    SetRootFromFEN(root, "4k3/8/8/6N1/2Bn4/1p6/2R5/Q6K w - - 0 1", 9);
    EXPECT_FALSE(CanWhiteWinMaterialKeepingNet(root));
    // Fewer than five plies left: no search.
    SetRootFromFEN(root, "4k3/8/8/6N1/2Bn4/8/2R5/Q6K w - - 0 1", 3);
    EXPECT_FALSE(CanWhiteWinMaterialKeepingNet(root));
}

} // namespace

}  // namespace search_heuristics_kings_king_edge_predicates_test
