// The black king's flight squares with the king on its square or lifted, the
// pieces next to it, and the knight squares walled in by black pieces.
#include <gtest/gtest.h>

#include "chess/board/fen.h"
#include "chess/predicates/kings/king_zone.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"

namespace chess_predicates_kings_king_zone_test {

namespace {

TEST(KingZone, FlightsWithTheKingOnItsSquareOrLifted) {
    TStandaloneBoard b;
    bool castling = false, enPassant = false;
    ASSERT_TRUE(SetFromFEN(b, "K7/8/8/8/8/8/5ppp/R5k1 b - - 0 1", castling, enPassant));
    const TNodeSnapshot snapshot(b);
    // h1 lies behind the king on the rook's rank: a flight only while the king stands on g1.
    EXPECT_EQ(CountBlackKingFlightsUpToTwo(b), 1);
    EXPECT_FALSE(HasMoreBlackKingFlightsThan(b, 0));
    EXPECT_FALSE(HasMoreBlackKingFlightsThan(b, 8));
    EXPECT_EQ(snapshot.Differences(b), "");
    PlacePieces(b, "Ka8 ke4");
    EXPECT_EQ(CountBlackKingFlightsUpToTwo(b), 2);
    EXPECT_TRUE(HasMoreBlackKingFlightsThan(b, 0));
    EXPECT_TRUE(HasMoreBlackKingFlightsThan(b, 7));
    EXPECT_FALSE(HasMoreBlackKingFlightsThan(b, 8));
    EXPECT_EQ(b.m_aBoard[Sq("e4")], BK);
}

TEST(KingZone, PiecesNextToTheKingAndBlockedKnightSquares) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke1 kh8 pg7 ph7 rf8 pb3 pc2");
    EXPECT_EQ(CountBlackPiecesNextToBlackKing(b), 2);
    EXPECT_TRUE(IsKnightSquareBlockedByBlack(b, 0, 0));
    PlacePieces(b, "Ke1 kb3 pc2");
    EXPECT_FALSE(IsKnightSquareBlockedByBlack(b, 0, 0));
}

} // namespace

}  // namespace chess_predicates_kings_king_zone_test
