// The kings' surroundings after a black reply.
#include <gtest/gtest.h>

#include "search/defence/king_zone_tests.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"
#include "support/search_fixture.h"

namespace search_defence_king_zone_tests_test {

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
    // A pawn marked as blocked is still a pawn White can take.
    parent = BoardWithPieces("Kh1 ke8 pg6 rg8");
    node = BoardWithPieces("Kh1 ke8 pg6 ra8");
    parent.m_aBoard[Sq("g6")] |= BLOCKED_PAWN_MARK;
    node.m_aBoard[Sq("g6")] |= BLOCKED_PAWN_MARK;
    node.m_pPrev = &parent;
    EXPECT_TRUE(HasBlackPawnLostDefence(node));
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

// The white man next to the white king, pinned and bearing on the square the
// black piece came to, that Black wins; the nodes need their search data.
namespace pinned_neighbours {

struct Case {
    const char* label;
    const char* fen;
    const char* from; // the black piece's last move
    const char* to;
    int plain, forCheck;
};

TEST(TestWhitePiecesNextToWhiteKing, PinnedMenThatBlackWins) {
    const Case cases[] = {
        // Nb2 pinned by the queen on h8, bearing on d3 where the black bishop
        // came, attacked by the queen and the rook b8; the knight cannot move.
        {"knight on the diagonal", "1r5q/8/6k1/8/8/3b4/1N6/K7 w - - 0 1", "f5", "d3", 3, 3},
        // Bb1 pinned along the first rank by the rook h1 (guarded by the
        // king), attacked by both rooks: rook-type attackers only, so the
        // check form does not count it (a rank neighbour wants a bishop or queen).
        {"bishop on the rank", "1r6/8/8/8/8/3n4/7k/KB5r w - - 0 1", "e5", "d3", 3, 0},
        // Without the pinner the bishop is free: nothing counts.
        {"not pinned", "1r6/8/8/8/8/3n4/7k/KB6 w - - 0 1", "e5", "d3", 0, 0},
        // A white rook can come to b4 or h2 and guard the knight.
        {"a guard can come", "1r5q/8/6k1/8/7R/3b4/1N6/K7 w - - 0 1", "f5", "d3", 0, 0},
        // A bishop on its pin diagonal could still move along it: not pinned.
        {"bishop on the diagonal", "1r5q/8/8/7k/8/8/1B6/K1b5 w - - 0 1", "e3", "c1", 0, 0},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 9);
        root.m_LastMove = MakeMove4(Sq(c.from), Sq(c.to));
        const TNodeSnapshot before(root);
        EXPECT_EQ(TestWhitePiecesNextToWhiteKing(root), c.plain) << c.label;
        EXPECT_EQ(TestWhitePiecesNextToWhiteKingForCheck(root), c.forCheck) << c.label;
        EXPECT_EQ(before.Differences(root), "") << c.label;
    }
}

} // namespace pinned_neighbours

} // namespace

}  // namespace search_defence_king_zone_tests_test
