// Pawn and square predicates of the move orderings.
#include "search/heuristics/mobility/ordering_predicates.h"

#include <gtest/gtest.h>

#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_heuristics_mobility_ordering_predicates_test {

namespace {

TEST(PawnPathAttacked, FromTheSeventhRankDown) {
    // The black rook on a6 covers the sixth rank only.
    const TChessboard sixth = BoardWithPieces("Kh1 kh8 ra6");
    EXPECT_FALSE(IsPawnPathAttackedByBlack(sixth, 4, 5)); // only e7 is looked at
    EXPECT_TRUE(IsPawnPathAttackedByBlack(sixth, 4, 4));
    // On the seventh or eighth rank nothing is looked at.
    const TChessboard seventh = BoardWithPieces("Kh1 kh8 rb7");
    EXPECT_TRUE(IsPawnPathAttackedByBlack(seventh, 4, 5));
    EXPECT_FALSE(IsPawnPathAttackedByBlack(seventh, 4, 6));
    EXPECT_FALSE(IsPawnPathAttackedByBlack(seventh, 4, 7));
}

TEST(PawnsOnAFile, BelowAheadAndFrontSpan) {
    const TChessboard b = BoardWithPieces("Kh1 kh8 Pe2 pe7 pb5");
    EXPECT_FALSE(HasWhitePawnBelowOnFile(b, 4, 0));
    EXPECT_FALSE(HasWhitePawnBelowOnFile(b, 4, 1));
    EXPECT_TRUE(HasWhitePawnBelowOnFile(b, 4, 2));
    EXPECT_TRUE(HasBlackPawnAheadOnFile(b, 4, 3));
    EXPECT_FALSE(HasBlackPawnAheadOnFile(b, 4, 6));
    EXPECT_FALSE(HasBlackPawnAheadOnFile(b, 3, 1));
    // From the a-file only files a and b are looked at.
    EXPECT_TRUE(HasBlackPawnInFrontSpan(b, 0, 2));
    EXPECT_FALSE(HasBlackPawnInFrontSpan(b, 0, 4));
    EXPECT_FALSE(HasBlackPawnInFrontSpan(BoardWithPieces("Kh1 kh8 pc5"), 0, 2));
    EXPECT_TRUE(HasBlackPawnInFrontSpan(b, 5, 3)); // e7 is next to the f-file
    EXPECT_FALSE(HasBlackPawnInFrontSpan(b, 4, 6));
}

TEST(PawnsOnAFile, BlockedBlackPawnAheadIsNoPlainPawn) {
    // A pawn the user marked as blocked carries its own code: the file test
    // asks for the plain pawn code only, the span test for any black pawn.
    TChessboard b = BoardWithPieces("Kh1 kh8 pe6");
    b.m_aBoard[Sq("e6")] = BP | BLOCKED_PAWN_MARK;
    EXPECT_FALSE(HasBlackPawnAheadOnFile(b, 4, 3));
    EXPECT_TRUE(HasBlackPawnInFrontSpan(b, 4, 3));
    EXPECT_TRUE(HasBlackPawnInFrontSpan(b, 3, 3));
}

TEST(UnattackedSquareInBox, SameFileWidensToThreeFiles) {
    // e4 and e5: files d to f, the fourth and fifth ranks, d4 first.
    EXPECT_EQ(FindUnattackedSquareInBox(BoardWithPieces("Ka1 kh8"), Sq("e4"), Sq("e5")), Sq("d4"));
    // With the d-file covered the next square is f4 (e4 and e5 are the corners themselves).
    EXPECT_EQ(FindUnattackedSquareInBox(BoardWithPieces("Ka1 kh8 rd8"), Sq("e4"), Sq("e5")), Sq("f4"));
    // Rooks on d8 and f8 cover both added files: none.
    EXPECT_EQ(FindUnattackedSquareInBox(BoardWithPieces("Ka1 kh8 rd8 rf8"), Sq("e4"), Sq("e5")), NO_SQUARE);
}

TEST(UnattackedSquareInBox, FileByFile) {
    // e4 and f5 span a 2 x 2 box scanned file by file: e5 comes before f4.
    EXPECT_EQ(FindUnattackedSquareInBox(BoardWithPieces("Ka1 kh8"), Sq("e4"), Sq("f5")), Sq("e5"));
    EXPECT_EQ(FindUnattackedSquareInBox(BoardWithPieces("Ka1 kh8 re8"), Sq("e4"), Sq("f5")), Sq("f4"));
    // On the a-file the box widens only inwards.
    EXPECT_EQ(FindUnattackedSquareInBox(BoardWithPieces("Ke1 kh8"), Sq("a1"), Sq("a2")), Sq("b1"));
}

TEST(UnattackedSquareInBox, EdgeRanksAndNone) {
    // a1 alone: files a-b, ranks 1-2; every other square covered gives 255.
    EXPECT_EQ(FindUnattackedSquareInBox(BoardWithPieces("Kh1 kh8 ra8 rb8"), Sq("a1"), Sq("a1")), NO_SQUARE);
    EXPECT_EQ(FindUnattackedSquareInBox(BoardWithPieces("Kh1 kh8 ra8"), Sq("a1"), Sq("a1")), Sq("b1"));
    // On the eighth rank the box is the seventh and eighth ranks.
    EXPECT_EQ(FindUnattackedSquareInBox(BoardWithPieces("Kh1 kh6 ra1"), Sq("d8"), Sq("e8")), Sq("d7"));
    // Corners outside the board are none.
    EXPECT_EQ(FindUnattackedSquareInBox(BoardWithPieces("Kh1 kh8"), 64, Sq("e8")), NO_SQUARE);
}

TEST(MoveScorePairRecord, HoldsMoveAndScore) {
    const MoveScorePair pair = MakeMoveScorePair(Mv("e2", "e4"), 200);
    EXPECT_EQ(pair.move.from, Sq("e2"));
    EXPECT_EQ(pair.move.to, Sq("e4"));
    EXPECT_EQ(pair.score, 200);
}

TEST(WhitePawnBelowIsolated, PawnRightBelowWithNobodyBeside) {
    struct IsolatedCase {
        const char* pieces;
        const char* square;
        bool expected;
    } cases[] = {
        {"ka8 Pe4 Kh1", "e5", true},
        {"ka8 Pe4 Nd4 Kh1", "e5", false}, // a white man beside the pawn
        {"ka8 Pe4 nd4 Kh1", "e5", true},  // a black one there does not count
        {"ka8 Pe4 bf5 Kh1", "e5", false}, // a black man beside the square
        {"ka8 Pe3 Kh1", "e5", false},     // the pawn not right below
        {"ka8 Pa4 Kh1", "a5", true},      // edge file: one neighbour
        {"ka8 Kh1", "e1", false},         // nothing below the first rank
    };
    for (const IsolatedCase& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(IsWhitePawnBelowIsolated(b, FileOf(Sq(c.square)), RankOf(Sq(c.square))), c.expected)
            << c.pieces << " " << c.square;
    }
}

} // namespace

}  // namespace search_heuristics_mobility_ordering_predicates_test
