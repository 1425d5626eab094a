#include <gtest/gtest.h>
#include "support/reference_attacks.h"
#include <random>
#include <algorithm>

#include "chess/board/setup.h"
#include "chess/predicates/kings/king_area.h"
#include "support/board_builder.h"

namespace chess_predicates_kings_king_area_test {

namespace {

// The pawn window is read from the board as bits: it must agree with a walk
// over its squares on random positions.
TEST(KingArea, PawnWindowAgreesWithAWalkOnRandomPositions) {
    std::mt19937 rng(20261226);
    int counted = 0;
    for (int n = 0; n < 600; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + n % 15, n % 8);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
        const int expected = CountWhitePawnsInWindow(squares, kf, kr, 2, 2);
        ASSERT_EQ(CountWhitePawnsNearBlackKing(b), expected) << n;
        counted += expected;
    }
    EXPECT_GT(counted, 150);
}


TEST(KingArea, FlightsWithTheKingOnAndOff) {
    TStandaloneBoard b;
    PlacePieces(b, "Kg1 ra1 kc8");
    // The king on g1 shields h1 from the rook; lifted it does not.
    EXPECT_EQ(CountWhiteKingFlightSquares(b), 4); // f2 g2 h2 h1
    EXPECT_EQ(HasWhiteKingFlightSquare(b), 1);
    EXPECT_EQ(WhiteKingHasEscapeSquare(b), 1);
    EXPECT_EQ(b.m_aBoard[6], WK);
    PlacePieces(b, "Kh1 ra1 rb2 kc8");
    EXPECT_EQ(CountWhiteKingFlightSquares(b), 0);
    EXPECT_EQ(HasWhiteKingFlightSquare(b), 0);
    EXPECT_EQ(WhiteKingHasEscapeSquare(b), 0);
    // An undefended black piece next to the king is a flight; a defended one
    // and a white piece are not; squares next to the black king are attacked.
    PlacePieces(b, "Ka1 nb1 Pa2 kc2");
    EXPECT_EQ(CountWhiteKingFlightSquares(b), 0); // b1 and b2 are next to the black king
    PlacePieces(b, "Ka1 nb1 Pa2 kh8");
    EXPECT_EQ(CountWhiteKingFlightSquares(b), 2); // b1 (takes the knight), b2
    PlacePieces(b, "Ka1 nb1 Pa2 rb8 kh8");
    EXPECT_EQ(CountWhiteKingFlightSquares(b), 0);
    EXPECT_EQ(WhiteKingHasEscapeSquare(b), 0);
}

TEST(KingArea, EscapeOrderTakesTheFirstFreeSquare) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke4 kh8 ra3 rh5");
    // Rank 3 and rank 5 are covered; e4's own rank: d4 and f4 are free.
    EXPECT_EQ(WhiteKingHasEscapeSquare(b), 1);
    EXPECT_EQ(CountWhiteKingFlightSquares(b), 2);
}

TEST(KingArea, PawnWindowInFrontOfTheBlackKing) {
    struct Case {
        const char* pieces;
        int expected;
    } cases[] = {
        // Black king on a8: files a-c, ranks 6 and 7 (indices 5, 6).
        {"Kh1 ka8 Pa7 Pc6 Pd6 Pb5", 2},
        // Black king on e1: files c-g, the second rank only.
        {"Kh8 ke1 Pc2 Pg2 Ph2 Pe3", 2},
        // Black king on h4: files f-h, ranks 2 to 5 (indices 1 to 4).
        {"Ka8 kh4 Pf2 Pg5 Ph6 Pe3", 2},
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        EXPECT_EQ(CountWhitePawnsNearBlackKing(b), c.expected) << c.pieces;
    }
}

} // namespace

}  // namespace chess_predicates_kings_king_area_test
