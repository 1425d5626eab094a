#include "chess/predicates/heuristic_tests/cutoff_predicates.h"

#include <gtest/gtest.h>
#include "support/reference_attacks.h"
#include <random>
#include <algorithm>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace chess_predicates_heuristic_tests_cutoff_predicates_test {

namespace {

// The box tests read the board as bits: they must agree with a walk over the
// box's squares for every radius, on random positions.
TEST(KingBoxTests, AgreeWithAWalkOverTheBoxOnRandomPositions) {
    std::mt19937 rng(20261225);
    int pawns = 0, near = 0;
    for (int n = 0; n < 400; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + n % 15, 1 + n % 15);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
        for (int radius = 0; radius <= 8; ++radius) {
            const int f0 = std::max(kf - radius - 1, 0), f1 = std::min(kf + radius + 1, 7);
            const int r0 = std::max(kr - radius - 1, 0), r1 = std::min(kr + radius + 1, 7);
            bool black = false;
            int bp = 0, wp = 0;
            for (int f = f0; f <= f1; ++f)
                for (int r = (r0 == 2 ? 1 : r0); r <= r1; ++r) {
                    const uint8_t code = squares[r * 8 + f];
                    const bool inBox = r >= r0;
                    black = black || (inBox && IsBlackPiece(code) && code != BK);
                    bp += inBox && code == BP;
                    wp += code == WP;
                }
            ASSERT_EQ(HasBlackPieceNearBlackKing(b, radius), black) << n << " " << radius;
            ASSERT_EQ(CountBlackPawnsInKingBox(b, radius), bp) << n << " " << radius;
            ASSERT_EQ(CountWhitePawnsInKingBox(b, radius), wp) << n << " " << radius;
            pawns += bp + wp;
            near += black;
        }
    }
    EXPECT_GT(pawns, 2000);
    EXPECT_GT(near, 1000);
}


TEST(KingBox, RadiusZeroIsTheSquareAroundTheKing) {
    // d4, e6 and f6 touch the king; c3, g7 and e3 stand two squares away.
    const TChessboard b = BoardWithPieces("Ka1 ke5 pd4 pe6 pf6 pc3 pg7 pe3");
    EXPECT_EQ(CountBlackPawnsInKingBox(b, 0), 3);
    EXPECT_EQ(CountBlackPawnsInKingBox(b, 1), 6);
    EXPECT_TRUE(HasBlackPieceNearBlackKing(b, 0));
    const TChessboard far = BoardWithPieces("Ka1 ke5 pc3");
    EXPECT_FALSE(HasBlackPieceNearBlackKing(far, 0)); // the king itself does not count
    EXPECT_TRUE(HasBlackPieceNearBlackKing(far, 1));
}

// A pawn with the blocked mark may not advance, but it is still a black pawn
// beside its king.
TEST(KingBox, ABlockedPawnIsStillAPawn) {
    TChessboard b = BoardWithPieces("Ka1 ke5 pd4 pe6 pc3");
    b.m_aBoard[Sq("d4")] = BP | BLOCKED_PAWN_MARK;
    b.m_aBoard[Sq("c3")] = BP | BLOCKED_PAWN_MARK;
    EXPECT_EQ(CountBlackPawnsInKingBox(b, 0), 2);
    EXPECT_EQ(CountBlackPawnsInKingBox(b, 1), 3);
}

TEST(KingBox, CornerKingWithRadiusOne) {
    // Files a to c, ranks 1 to 3: b2 and c3 are inside, d1 and a4 outside.
    const TChessboard b = BoardWithPieces("Kh8 ka1 pb2 pc3 pd1 pa4");
    EXPECT_EQ(CountBlackPawnsInKingBox(b, 1), 2);
    EXPECT_EQ(CountBlackPawnsInKingBox(BoardWithPieces("Kh8 ka1"), 1), 0);
}

TEST(KingBox, WhitePawnsOnTheirStartingRankCountWhenTheBoxReachesTheThirdRank) {
    // King e5, radius 1: ranks 3 to 7, lowered to the second.
    EXPECT_EQ(CountWhitePawnsInKingBox(BoardWithPieces("Ka1 ke5 Pe2 Pd3"), 1), 2);
    // King e6: the box starts on the fourth rank and stays there.
    EXPECT_EQ(CountWhitePawnsInKingBox(BoardWithPieces("Ka1 ke6 Pe2 Pd3"), 1), 0);
    EXPECT_EQ(CountWhitePawnsInKingBox(BoardWithPieces("Ka1 ke5"), 1), 0);
}

TEST(WhitePawnsIrrelevant, SecondRankPawnWithFiveMovesAndNoPawns) {
    TChessboard b = BoardWithPieces("Kh1 ka8 Pg2");
    b.m_nPlies = 9; // five White moves
    EXPECT_FALSE(AreWhitePawnsIrrelevant(b));
    b.m_nPlies = 7; // four: too slow to promote, and too far from the king on a8
    EXPECT_TRUE(AreWhitePawnsIrrelevant(b));
    TChessboard none = BoardWithPieces("Kh1 ka8 Rb1");
    none.m_nPlies = 21;
    EXPECT_TRUE(AreWhitePawnsIrrelevant(none));
}

TEST(DiagonalSquareNextToBlackKing, FirstDiagonalNeighbourInOrder) {
    const TChessboard b = BoardWithPieces("Kh1 ke5");
    EXPECT_EQ(FindDiagonalSquareNextToBlackKing(b, Sq("c3")), Sq("d4"));
    EXPECT_EQ(FindDiagonalSquareNextToBlackKing(b, Sq("f7")), Sq("e6")); // e6 before e8 and g6
    EXPECT_EQ(FindDiagonalSquareNextToBlackKing(b, Sq("a1")), NO_SQUARE);
}

TEST(LastMoveByPromotedBlackPiece, PromotedKnightAgainstOneThatStood) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/8/8/8/1p6/Q6K w - - 0 1", 9);
    MadeMove w1 = PlayWhite(root, Mv("a1", "a2"), false);
    MadeMove b1 = PlayBlack(*w1.node, Mv("b2", "b1", PROMO_KNIGHT), false);
    MadeMove w2 = PlayWhite(*b1.node, Mv("a2", "a3"), false);
    MadeMove b2 = PlayBlack(*w2.node, Mv("b1", "c3"), false);
    ASSERT_EQ(b2.result, 1);
    EXPECT_TRUE(IsLastMoveByPromotedBlackPiece(*b2.node));

    TStandaloneBoard other;
    SetRootFromFEN(other, "7k/8/8/8/8/8/8/Qn5K w - - 0 1", 9);
    MadeMove w = PlayWhite(other, Mv("a1", "a2"), false);
    MadeMove b = PlayBlack(*w.node, Mv("b1", "c3"), false);
    ASSERT_EQ(b.result, 1);
    EXPECT_FALSE(IsLastMoveByPromotedBlackPiece(*b.node));
    // A last move from the second rank or higher is never one.
    MadeMove k = PlayBlack(*w.node, Mv("h8", "g8"), false);
    EXPECT_FALSE(IsLastMoveByPromotedBlackPiece(*k.node));
}

} // namespace

}  // namespace chess_predicates_heuristic_tests_cutoff_predicates_test
