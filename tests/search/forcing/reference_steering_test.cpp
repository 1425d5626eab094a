#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "search/forcing/reference_steering.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"

namespace search_forcing_reference_steering_test {

namespace {

SquareList23 Squares(std::initializer_list<const char*> names) {
    SquareList23 list;
    list.Clear();
    for (const char* s : names)
        list.Add(uint8_t(Sq(s)));
    return list;
}

TEST(CountWhiteDifferences, MissingOfficerRejectsAtOnce) {
    TStandaloneBoard node, reference;
    PlacePieces(node, "Kg1 Rd1 kg8");
    PlacePieces(reference, "Kh1 Ra1 Nc3 kg8");
    SquareList23 differences;
    differences.Clear();
    EXPECT_EQ(CountWhiteDifferences(node, reference, Squares({}), differences), 1);
    EXPECT_EQ(differences.Count(), 0);
}

TEST(CountWhiteDifferences, SquaresWhereWhiteDiffers) {
    TStandaloneBoard node, reference;
    PlacePieces(node, "Kg1 Rd1 Pe4 kg8 pf5");
    PlacePieces(reference, "Kg1 Ra1 kg8 pf5");
    SquareList23 differences;
    differences.Clear();
    EXPECT_EQ(CountWhiteDifferences(node, reference, Squares({}), differences), 0);
    // d1 differs; e4 holds a pawn the black pawn f5 could take.
    ASSERT_EQ(differences.Count(), 1);
    EXPECT_EQ(differences[0], Sq("d1"));
    // With a pawn list only the listed pawns excuse.
    differences.Clear();
    CountWhiteDifferences(node, reference, Squares({"a7"}), differences);
    EXPECT_EQ(differences.Count(), 2);
}

TEST(CountBlackDifferences, ListedPawnExcusesOnce) {
    TStandaloneBoard node, reference;
    PlacePieces(node, "Kg1 kg8 pc5 pd5");
    PlacePieces(reference, "Kg1 kg8 pc6 pd6");
    SquareList23 differences;
    differences.Clear();
    EXPECT_EQ(CountBlackDifferences(node, reference, Squares({"c6"}), differences), 0);
    ASSERT_EQ(differences.Count(), 1); // c6 excuses one of the two pawns only
    differences.Clear();
    CountBlackDifferences(node, reference, Squares({}), differences);
    EXPECT_EQ(differences.Count(), 2);
}

TEST(MatchesReferencePosition, PawnDifferencesAwayFromTheBlackKing) {
    TStandaloneBoard node, reference;
    PlacePieces(reference, "Kg1 Qd1 kg8 pa6 ph6");
    PlacePieces(node, "Kg1 Qd1 kg8 pa5 ph6");
    EXPECT_TRUE(MatchesReferencePosition(node, reference, Squares({})));
    PlacePieces(node, "Kg1 Qd1 kg8 pa6 ph5"); // h6 is two squares from g8
    EXPECT_FALSE(MatchesReferencePosition(node, reference, Squares({})));
    EXPECT_TRUE(MatchesReferencePosition(node, reference, Squares({"h6"})));
    PlacePieces(node, "Kg1 Qd2 kg8 pa6 ph6"); // a piece differs
    EXPECT_FALSE(MatchesReferencePosition(node, reference, Squares({})));
}

TEST(OrderMovesTowardsReference, ReachingMovesFirstRefusedLast) {
    TStandaloneBoard node, reference;
    SetRootFromFEN(node, "6k1/8/8/8/8/8/8/3Q2K1 w - - 0 1", 11);
    SetRootFromFEN(reference, "6k1/8/8/8/3Q4/8/8/6K1 w - - 0 1", 11);
    TMove moves[4] = {Mv("d1", "d8"), Mv("d1", "d2"), Mv("d1", "d4"), Mv("g1", "g8")};
    OrderMovesTowardsReference(node, moves, 4, reference, Squares({}));
    EXPECT_EQ(moves[0].to, Sq("d4"));       // reaches the reference
    EXPECT_EQ(moves[1].to, Sq("d8"));       // a safe check (-5)
    EXPECT_EQ(moves[2].to, Sq("d2"));       // a safe quiet move
    EXPECT_EQ(moves[3].SignedScore(), 127); // Kg1-g8 is no move
}

TEST(CanWhiteForceReferencePosition, BlackCaptureBreaksTheWay) {
    TStandaloneBoard node, reference;
    SetRootFromFEN(reference, "8/5K1k/8/8/8/Q7/8/8 w - - 0 1", 11);
    // Black's only move is Kh8-h7, then Qa2-a3 reaches the reference.
    SetRootFromFEN(node, "7k/5K2/8/8/8/8/Q7/8 b - - 0 1", 10);
    EXPECT_TRUE(CanWhiteForceReferencePosition(node, 2, reference, Squares({}), false, false));
    // Here the only move Kxh7 takes a pawn: the same way is broken.
    SetRootFromFEN(node, "7k/5K1P/8/8/8/8/Q7/8 b - - 0 1", 10);
    EXPECT_FALSE(CanWhiteForceReferencePosition(node, 2, reference, Squares({}), false, false));
    // White to move reaches it at once.
    SetRootFromFEN(node, "8/5K1k/8/8/8/8/Q7/8 w - - 0 1", 11);
    EXPECT_TRUE(CanWhiteForceReferencePosition(node, 1, reference, Squares({}), false, false));
}

} // namespace

}  // namespace search_forcing_reference_steering_test
