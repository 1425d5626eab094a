// The kings' surroundings after a black reply.
#include <gtest/gtest.h>

#include "search/defence/king_zone_tests.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"

namespace {

TEST(CountWhiteKingFlights, CapturesCountOwnPiecesNot) {
    TChessboard b = BoardWithPieces("Ka1 Pa2 kh8 nb1");
    const TNodeSnapshot before(b);
    EXPECT_EQ(CountWhiteKingFlights(b), 2); // b1 (an undefended knight) and b2
    EXPECT_EQ(before.Differences(b), "");
    // The king lifted: a rook's line through its square covers the square behind it.
    b = BoardWithPieces("Kd1 kh8 ra1");
    EXPECT_EQ(CountWhiteKingFlights(b), 3); // d2, c2, e2; c1 and e1 stay on the rook's rank
}

TEST(CountBlackKingStepsToCentre, StepsOverUnattackedSquares) {
    TChessboard b = BoardWithPieces("Kd1 Rd8 kd5");
    const TNodeSnapshot before(b);
    EXPECT_EQ(CountBlackKingStepsToCentre(b), 0); // in the box, attacked or not
    b = BoardWithPieces("Kh1 ka8");
    EXPECT_EQ(CountBlackKingStepsToCentre(b), 2); // b7, c6
    // Walled in: the answer is capped at 6.
    b = BoardWithPieces("Kh1 Rb1 Qc7 ka8");
    EXPECT_EQ(CountBlackKingStepsToCentre(b), 6);
    // The rook's file cuts the corner off the box: unreachable, also 6.
    b = BoardWithPieces("Kh1 Rb1 ka8");
    EXPECT_EQ(CountBlackKingStepsToCentre(b), 6);
    b = BoardWithPieces("Kd1 Rd8 kd5");
    EXPECT_EQ(before.Differences(b), "");
}

TEST(CountBlackKingStepsToFreedom, OverEmptySquares) {
    TChessboard b = BoardWithPieces("Kh1 ka8");
    EXPECT_EQ(CountBlackKingStepsToFreedom(b), 2);
    b = BoardWithPieces("Kh1 Pc6 ka8");
    EXPECT_EQ(CountBlackKingStepsToFreedom(b), 3); // round the pawn
}

TEST(CanBlackKingWalkToOpenSquare, OnlyWhitesAttackDecides) {
    TChessboard b = BoardWithPieces("Kh1 ka8");
    EXPECT_TRUE(CanBlackKingWalkToOpenSquare(b, 2, 0, 7));
    // A white rook on the b-file and one on the 7th rank shut the corner.
    b = BoardWithPieces("Kh1 Rb1 Rh7 ka8");
    EXPECT_FALSE(CanBlackKingWalkToOpenSquare(b, 2, 0, 7));
}

TEST(HasBlackPawnLostDefence, AgainstTheParent) {
    TChessboard parent = BoardWithPieces("Kh1 kf7 pg6 rg8");
    TChessboard node = BoardWithPieces("Kh1 kf7 pg6 ra8");
    node.m_pPrev = &parent;
    EXPECT_FALSE(HasBlackPawnLostDefence(node)); // the king still guards g6
    parent = BoardWithPieces("Kh1 ke8 pg6 rg8");
    node = BoardWithPieces("Kh1 ke8 pg6 ra8");
    node.m_pPrev = &parent;
    EXPECT_TRUE(HasBlackPawnLostDefence(node));
    // A pawn four files from the king is not looked at.
    parent = BoardWithPieces("Kh1 ka8 pe6 re8");
    node = BoardWithPieces("Kh1 ka8 pe6 rb8");
    node.m_pPrev = &parent;
    EXPECT_FALSE(HasBlackPawnLostDefence(node));
}

TEST(CountUndefendedWhitePiecesNextToBlackKing, ChainsOfSingleDefenders) {
    EXPECT_EQ(CountUndefendedWhitePiecesNextToBlackKing(BoardWithPieces("Kh1 Rd7 ke8")), 1);
    // The rook d7 is defended only by the bishop f8, itself undefended: both count.
    EXPECT_EQ(CountUndefendedWhitePiecesNextToBlackKing(BoardWithPieces("Kh1 Re7 Bf8 ke8")), 2 * 256 + 2);
    // A second defender of the rook keeps it out.
    EXPECT_EQ(CountUndefendedWhitePiecesNextToBlackKing(BoardWithPieces("Kh1 Re7 Bf8 Ra7 ke8")), 1 * 256 + 2);
    // Pawns are not listed.
    EXPECT_EQ(CountUndefendedWhitePiecesNextToBlackKing(BoardWithPieces("Kh1 Pd7 Pf7 ke8")), 0);
}

} // namespace
