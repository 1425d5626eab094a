// Can one piece move, how much room has it, and is a white piece shut in?
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "chess/queries/piece_mobility.h"
#include "chess/queries/shut_in_pieces.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"

namespace chess_queries_piece_mobility_test {

namespace {

TEST(PieceMobility, BoxedRookAndEdgePins) {
    TStandaloneBoard b;
    // The rook a8 boxed in by its own pieces cannot move, though not pinned.
    PlacePieces(b, "Kh1 ra8 pa7 nb8 kd5");
    EXPECT_FALSE(CanBlackRookMove(b, 0, 7));
    PlacePieces(b, "Kh1 qa8 pa7 pb7 nb8 kd5");
    EXPECT_FALSE(CanBlackQueenMove(b, 0, 7));
    PlacePieces(b, "Kh1 qa8 pa7 nb8 kd5");
    EXPECT_TRUE(CanBlackQueenMove(b, 0, 7)); // the diagonal step to b7
    EXPECT_FALSE(CanBlackRookMove(b, 0, 7));
    PlacePieces(b, "Kh1 ra8 pa7 kd5");
    EXPECT_TRUE(CanBlackRookMove(b, 0, 7));
    // A knight on the edge whose king is off the edge is never taken as pinned.
    PlacePieces(b, "Kh1 nh5 kf5 Ra5");
    EXPECT_TRUE(CanBlackKnightMove(b, 7, 4));
    // The same knight between its king and the rook inside the board is pinned.
    PlacePieces(b, "Kh1 ne5 kf5 Ra5");
    EXPECT_FALSE(CanBlackKnightMove(b, 4, 4));
    EXPECT_TRUE(CanBlackPieceMove2(b, 5, 4));  // the king has flights
    EXPECT_FALSE(CanBlackPieceMove2(b, 0, 4)); // a white rook
    EXPECT_FALSE(CanBlackPieceMove2(b, 0, 0)); // an empty square
    // The white knight's twin: pinned against the white king by a black rook.
    PlacePieces(b, "Ke1 Ne4 re8 kh8");
    EXPECT_FALSE(CanWhiteKnightMove(b, 4, 3));
    PlacePieces(b, "Ke1 Ne4 kh8");
    EXPECT_TRUE(CanWhiteKnightMove(b, 4, 3));
}

TEST(PieceMobility, KnightSquaresCountTheKingOnlyWithFlagOne) {
    TStandaloneBoard b;
    // Knight a1: its jumps b3 and c2, a black pawn on b3 and the black king on c2.
    PlacePieces(b, "Kh8 na1 pb3 kc2");
    EXPECT_TRUE(AreKnightSquaresBlackOrOff(b, 0, 0, 1));
    EXPECT_FALSE(AreKnightSquaresBlackOrOff(b, 0, 0, 0));
    EXPECT_FALSE(AreKnightSquaresBlackOrOff(b, 0, 0, 2));
    PlacePieces(b, "Kh8 na1 pb3 kh1");
    EXPECT_FALSE(AreKnightSquaresBlackOrOff(b, 0, 0, 1));
}

TEST(PieceMobility, OpenNeighboursAndSafeDirections) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ra8 Nb8 kh8");
    EXPECT_EQ(CountOpenOrthogonalNeighbours(b, 56), 2); // a7 empty, b8 white
    EXPECT_EQ(CountOpenDiagonalNeighbours(b, 56), 1);
    PlacePieces(b, "Kh1 ra8 nb8 pa7 kh8");
    EXPECT_EQ(CountOpenOrthogonalNeighbours(b, 56), 0);
    // The rook d4: a white knight to take on the right, the only other open
    // way (down) is the excluded one.
    PlacePieces(b, "Kh1 rd4 Ne4 pc4 pd5 kh8");
    EXPECT_EQ(CountBlackRookSafeDirections(b, Sq("d4"), MakeDirection(0, -1)), 1);
    EXPECT_EQ(CountBlackRookSafeDirections(b, Sq("d4"), MakeDirection(1, 0)), 1);
    PlacePieces(b, "Kh1 rd4 pe4 pc4 pd5 kh8");
    EXPECT_EQ(CountBlackRookSafeDirections(b, Sq("d4"), MakeDirection(0, -1)), 0);
    // The queen form skips the excluded direction and its reverse.
    PlacePieces(b, "Kh1 qd4 pc3 pc4 pc5 pd5 pe5 pe4 pe3 kh8");
    EXPECT_EQ(CountBlackQueenSafeDirections(b, Sq("d4"), MakeDirection(0, 1)), 0);
    EXPECT_EQ(CountBlackQueenSafeDirections(b, Sq("d4"), MakeDirection(1, 0)), 1);
    EXPECT_EQ(GetCheapestWhiteCapturerCode(b, 3, 2), 0);
    PlacePieces(b, "Kh1 Qd1 Nb2 Rh3 pd3 kh8");
    EXPECT_EQ(GetCheapestWhiteCapturerCode(b, 3, 2), WN);
}

TEST(ShutInPieces, SquaresHeldByBlackPawns) {
    TStandaloneBoard b;
    // A white pawn blocked by a black piece with nothing to take is held.
    PlacePieces(b, "Kh1 Pc4 pc5 kh8");
    EXPECT_TRUE(IsSquareHeldByBlackPawn(b, 2, 3));
    PlacePieces(b, "Kh1 Pc4 pc5 pd5 kh8");
    EXPECT_TRUE(IsSquareHeldByBlackPawn(b, 2, 3)); // then the pawn d5 guards c4
    // On the sixth rank and above nothing is held; a black officer there is not.
    PlacePieces(b, "Kh1 pb8 kh8");
    EXPECT_FALSE(IsSquareHeldByBlackPawn(b, 2, 6));
    PlacePieces(b, "Kh1 pb5 nc4 kh8");
    EXPECT_FALSE(IsSquareHeldByBlackPawn(b, 2, 3));
    PlacePieces(b, "Kh1 pb5 kh8");
    EXPECT_TRUE(IsSquareHeldByBlackPawn(b, 2, 3));
}

TEST(ShutInPieces, QueenInTheCornerAndBishopBehindItsPawns) {
    TStandaloneBoard b;
    // Queen a1; a2, b1 and b2 hold white pawns blocked by black pawns: held.
    PlacePieces(b, "Kh8 Qa1 Pa2 Pb2 pa3 pb3 Bb1 pc2 kh1");
    b.m_nPlies = b.m_nRootPlies = 9;
    TNodeSnapshot before(b);
    EXPECT_TRUE(IsWhiteQueenShutIn(b, Sq("a1")));
    EXPECT_EQ(before.Differences(b), "");
    PlacePieces(b, "Kh8 Qa1 Pa2 Pb2 pa3 pb3 kh1");
    EXPECT_FALSE(IsWhiteQueenShutIn(b, Sq("a1"))); // b1 is open
    // A bishop on c1 behind fixed pawns b2 and d2.
    PlacePieces(b, "Kh8 Bc1 Pb2 Pd2 pb3 pd3 kh1");
    EXPECT_TRUE(IsWhiteBishopShutInByOwnPawns(b, Sq("c1")));
    PlacePieces(b, "Kh8 Bc1 Pb2 Pd2 pb3 kh1");
    EXPECT_FALSE(IsWhiteBishopShutInByOwnPawns(b, Sq("c1"))); // d2 can advance
    // A rook in the corner behind a fixed pawn and a held square.
    PlacePieces(b, "Kh8 Ra1 Pa2 pa3 Nb1 kh1");
    EXPECT_FALSE(IsWhiteRookShutInByOwnPawns(b, Sq("a1")));
}

} // namespace

}  // namespace chess_queries_piece_mobility_test
