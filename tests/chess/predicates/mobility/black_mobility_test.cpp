#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"
#include "support/reference_attacks.h"

namespace chess_predicates_mobility_black_mobility_test {

namespace {

TEST(BlackKingFlightSquares, CornerAndAnUndefendedWhitePiece) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Ng7 kh8"); // g7 holds an undefended knight: a flight
    EXPECT_EQ(CountBlackKingFlightSquares(b), 3);
    EXPECT_EQ(ListBlackKingFlightSquares(b), 3);
    const uint8_t* listed = b.m_pSearchData->m_aBlackKingFlights;
    EXPECT_EQ(listed[0], Sq("g7")); // file offset outermost: g7, g8, h7
    EXPECT_EQ(listed[1], Sq("g8"));
    EXPECT_EQ(listed[2], Sq("h7"));
    PlacePieces(b, "Ka1 Qg6 kh8"); // the queen takes g7, g8 and h7
    b.m_pSearchData->m_aBlackKingFlights[0] = 99;
    EXPECT_EQ(ListBlackKingFlightSquares(b), 0);
    EXPECT_EQ(b.m_pSearchData->m_aBlackKingFlights[0], 99); // nothing written
}

// The count asks all neighbours at once: it must agree with the square test
// asked of each neighbour, slots complete or not.
TEST(BlackKingFlightSquares, CountAgreesWithTheSquareTestOnRandomPositions) {
    std::mt19937 rng(20261220);
    int counted = 0;
    for (int n = 0; n < 800; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + n % 15, n % 12);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        if (n % 3 == 0) b.m_bSlotsComplete = 0;
        const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
        int expected = 0;
        for (int f = kf - 1; f <= kf + 1; ++f)
            for (int r = kr - 1; r <= kr + 1; ++r) {
                if ((f == kf && r == kr) || unsigned(f) > 7 || unsigned(r) > 7) continue;
                if (!IsBlackPiece(b.m_aBoard[r * 8 + f]) && !IsAttackedByWhite(b, f, r)) ++expected;
            }
        ASSERT_EQ(CountBlackKingFlightSquares(b), expected) << n;
        counted += expected;
    }
    EXPECT_GT(counted, 800);
}

// The king is taken off for the lifted count through the occupied squares
// alone: the answer must be that of a walk over a board without the king.
TEST(BlackKingFlightSquares, LiftedCountAgreesWithAWalkWithoutTheKing) {
    std::mt19937 rng(20261222);
    int shadowed = 0;
    for (int n = 0; n < 800; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + n % 15, n % 12);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        if (n % 3 == 0) b.m_bSlotsComplete = 0;
        uint8_t lifted[64];
        const int king = CopyWithoutBlackKing(squares, lifted);
        int expected = 0;
        for (int s = 0; s < 64; ++s)
            if (s != king && KingDistance(s, king) == 1 && !IsBlackPiece(squares[s]) &&
                NaiveAttackers(lifted, s, true, true).empty())
                ++expected;
        ASSERT_EQ(FlightsWithKingLifted(b), expected) << n;
        ASSERT_EQ(FlightsWithKingSquareEmptied(b), expected) << n;
        ASSERT_TRUE(std::equal(squares, squares + 64, b.m_aBoard)) << n;
        shadowed += CountBlackKingFlightSquares(b) - expected;
    }
    EXPECT_GT(shadowed, 20); // the king's shadow was met often enough to tell the two apart
}

TEST(CountBlackKingFlightsAfterMove, TheKingNoLongerShadowsTheCheckingLine) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/8/8/4k3/8/8/K6R w - - 0 1", 9);
    const TMove check = Mv("h1", "h4");
    TNodeSnapshot before(root);
    EXPECT_EQ(CountBlackKingFlightsAfterMove(root, check), 6); // d4 lies behind the king on the rook's rank
    EXPECT_EQ(before.Differences(root), "");
    const MadeMove played = PlayWhite(root, check);
    ASSERT_EQ(played.result, 1);
    EXPECT_EQ(CountBlackKingFlightSquares(*played.node), 7); // the king on e4 still blocks the line to d4
}

// A move that the move-maker refuses leaves a half-made record behind, and a
// black reply after which White cannot win is not looked at either: both
// answer 8, the most room a king can have.
TEST(CountBlackKingFlightsAfterMove, RefusedOrHopelessMovesGiveEight) {
    TStandaloneBoard pinned;
    SetRootFromFEN(pinned, "4r2k/8/8/8/8/8/4R3/4K3 w - - 0 1", 9);
    ASSERT_EQ(PlayWhite(pinned, Mv("e2", "a2")).result, 0); // the rook is pinned to its king
    EXPECT_EQ(CountBlackKingFlightsAfterMove(pinned, Mv("e2", "a2")), 8);
    EXPECT_EQ(CountBlackKingFlightsAfterMove(pinned, Mv("e2", "e7")), 1); // g8 only

    TStandaloneBoard bare;
    SetRootFromFEN(bare, "k7/8/8/8/8/8/1r6/KR6 b - - 0 1", 10);
    ASSERT_LT(PlayBlack(bare, Mv("b2", "b1")).result, 0); // White keeps only the king
    EXPECT_EQ(CountBlackKingFlightsAfterMove(bare, Mv("b2", "b1")), 8);
}

TEST(IsBlackKingAreaCoveredByWhiteQueen, TheQueenAloneIsNotEnough) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Qd3 ke5");
    EXPECT_FALSE(IsBlackKingAreaCoveredByWhiteQueen(b, 4, 4));
    PlacePieces(b, "Ka1 Qd3 Nf2 ke5"); // e4 now by the queen and the knight
    EXPECT_TRUE(IsBlackKingAreaCoveredByWhiteQueen(b, 4, 4));
}

TEST(HasBlackKingFlightWithQueenOn, QueenMovedForTheTestAndBack) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Qa2 Pg6 kh8 rg7");
    TNodeSnapshot before(b);
    EXPECT_FALSE(HasBlackKingFlightWithQueenOn(b, Sq("d8"))); // g8 and h7 both taken
    EXPECT_TRUE(HasBlackKingFlightWithQueenOn(b, Sq("h4")));
    EXPECT_EQ(before.Differences(b), "");
    EXPECT_EQ(b.m_aWhitePieceSquares[SLOT_Q], Sq("a2"));
}

TEST(TestSquareWithPieceLifted, SafeNeighboursWithAPieceTakenAway) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Rg1 kh8 pg7");
    EXPECT_EQ(TestSquareWithPieceLifted(b, 7, 7, Sq("g7")), 1); // the rook now takes g7 and g8: h7 stays
    EXPECT_EQ(TestSquareWithPieceLifted(b, 7, 7, Sq("g1")), 2); // the rook gone: g8 and h7 (g7 holds a pawn)
}

} // namespace

} // namespace chess_predicates_mobility_black_mobility_test
