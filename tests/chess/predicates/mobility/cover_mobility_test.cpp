// Whether a black piece can come to cover a square, the quick mobility test of
// one black piece, and the black pieces with a legal move on Black's turn.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_snapshot.h"
#include "support/search_fixture.h"

namespace chess_predicates_mobility_cover_mobility_test {

namespace {

TChessboard& FromFen(TStandaloneBoard& b, const char* fen) {
    bool castling = false, enPassant = false;
    EXPECT_TRUE(SetFromFEN(b, fen, castling, enPassant));
    return b;
}

TEST(CanBlackPieceCoverSquare, RookOnTheTargetsFileTakesOnlyAWhitePiece) {
    TStandaloneBoard b;
    FromFen(b, "7k/8/8/8/8/7K/8/r7 w - - 0 1");
    const int a1 = Sq("a1"), a5 = Sq("a5");
    EXPECT_FALSE(CanBlackPieceCoverSquare(b, a1, a5)); // it covers a5 already
    PutPiece(b, Sq("a3"), WP);
    const TNodeSnapshot snapshot(b);
    EXPECT_TRUE(CanBlackPieceCoverSquare(b, a1, a5)); // it takes the pawn
    EXPECT_EQ(snapshot.Differences(b), "");
    b.m_aBoard[Sq("a3")] = BP;
    EXPECT_FALSE(CanBlackPieceCoverSquare(b, a1, a5));
    EXPECT_FALSE(CanBlackPieceCoverSquare(b, Sq("b2"), a5)); // no black piece there
}

TEST(CanBlackPieceCoverSquare, PiecesByKind) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 bc1");
    EXPECT_TRUE(CanBlackPieceCoverSquare(b, Sq("c1"), Sq("e3"))); // d2 already looks at e3
    PlacePieces(b, "Kh1 kh8 ba1");
    EXPECT_TRUE(CanBlackPieceCoverSquare(b, Sq("a1"), Sq("c3")));
    // A pawn on b2 cannot come to cover c4 or e3; taking on c1 it promotes to a
    // knight covering d3 or a queen covering e3.
    PlacePieces(b, "Kh5 kh8 pb2");
    EXPECT_FALSE(CanBlackPieceCoverSquare(b, Sq("b2"), Sq("c4")));
    EXPECT_FALSE(CanBlackPieceCoverSquare(b, Sq("b2"), Sq("e3")));
    PlacePieces(b, "Kh5 kh8 pb2 Rc1");
    EXPECT_TRUE(CanBlackPieceCoverSquare(b, Sq("b2"), Sq("d3")));
    EXPECT_TRUE(CanBlackPieceCoverSquare(b, Sq("b2"), Sq("e3")));
    // The king two squares away steps next to the target unless White covers the way.
    PlacePieces(b, "Kh1 kc4 Ba2");
    EXPECT_FALSE(CanBlackPieceCoverSquare(b, Sq("c4"), Sq("e6"))); // d5 is covered through c4
    PlacePieces(b, "Kh1 kc4");
    EXPECT_TRUE(CanBlackPieceCoverSquare(b, Sq("c4"), Sq("e6")));
    // A rook over a corner square, and a rook uncovering its queen behind along a diagonal.
    PlacePieces(b, "Kh1 kh8 rb2");
    EXPECT_TRUE(CanBlackPieceCoverSquare(b, Sq("b2"), Sq("e5")));
    PlacePieces(b, "Kh1 kh8 qa1 rb2 pb3 pc2");
    EXPECT_TRUE(CanBlackPieceCoverSquare(b, Sq("b2"), Sq("d4")));
    b.m_aBoard[Sq("b1")] = BN;
    b.m_aBoard[Sq("a2")] = BN;
    EXPECT_FALSE(CanBlackPieceCoverSquare(b, Sq("b2"), Sq("d4")));
}

TEST(CanBlackPieceCoverSquare, CastlingBringsTheRook) {
    TStandaloneBoard b;
    FromFen(b, "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1");
    b.m_nPlies = 10;
    EXPECT_TRUE(CanBlackPieceCoverSquare(b, Sq("e8"), Sq("f5")));  // 0-0 puts the rook on f8
    EXPECT_TRUE(CanBlackPieceCoverSquare(b, Sq("e8"), Sq("d3")));  // 0-0-0 puts it on d8
    EXPECT_FALSE(CanBlackPieceCoverSquare(b, Sq("e8"), Sq("c5"))); // no rook reaches c5
    // After the rook went back to h8 in the line the right is gone.
    TChessboard& n3 = PlayByHand(PlayByHand(PlayByHand(b, "h8-h7"), "e1-d1"), "h7-h8");
    EXPECT_FALSE(CanBlackPieceCoverSquare(n3, Sq("e8"), Sq("f5")));
    EXPECT_TRUE(CanBlackPieceCoverSquare(n3, Sq("e8"), Sq("d3")));
    EXPECT_EQ(n3.m_aBoard[Sq("e8")], BK);
}

TEST(CanOtherBlackPieceCoverSquare, PinnedPiecesAreSkipped) {
    TStandaloneBoard b;
    // The knight on d7 could come to b6 and guard c4, but the bishop on a4 pins it.
    PlacePieces(b, "Kh1 Ba4 ke8 nd7 Qc4");
    EXPECT_FALSE(CanOtherBlackPieceCoverSquare(b, 2, 3));
    PlacePieces(b, "Kh1 ke8 nd7 Qc4");
    EXPECT_TRUE(CanOtherBlackPieceCoverSquare(b, 2, 3));
    // The piece on the square itself does not count.
    PlacePieces(b, "Kh1 kh8 nc4");
    EXPECT_FALSE(CanOtherBlackPieceCoverSquare(b, 2, 3));
}

TEST(CanPieceOnSquareMove, EnPassantAfterTheDoubleStep) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Pd2 Pe3 kh8 pe4");
    b.m_nPlies = 5;
    TChessboard& after = PlayByHand(b, "d2-d4");
    EXPECT_EQ(CanPieceOnSquareMove(after, 4, 3), 1); // e3 blocked, d4 taken en passant
    PlacePieces(b, "Kh1 Pd3 Pe3 kh8 pe4");
    b.m_nPlies = 5;
    TChessboard& after2 = PlayByHand(b, "d3-d4");
    EXPECT_EQ(CanPieceOnSquareMove(after2, 4, 3), 0);
    // White pieces and empty squares never move here; a boxed knight does not either.
    EXPECT_EQ(CanPieceOnSquareMove(after2, 3, 3), 0);
    PlacePieces(b, "Kh1 kh8 na1 pb3 pc2");
    EXPECT_EQ(CanPieceOnSquareMove(b, 0, 0), 0);
    PlacePieces(b, "Kh1 kh8 qa1 pa2 pb1 pb2");
    EXPECT_EQ(CanPieceOnSquareMove(b, 0, 0), 0);
    b.m_aBoard[Sq("b2")] = EMPTY;
    EXPECT_EQ(CanPieceOnSquareMove(b, 0, 0), 1);
}

TEST(MobileBlackPieces, PawnFlagAndTheCheckerOfAPass) {
    TSearchFixture f;
    // Black: a cornered king and two pawns that can only push.
    TChessboard& root = f.SetRoot("7k/5K2/6P1/8/p7/8/1p6/8 w - - 0 1", 9);
    EXPECT_EQ(CountMobileBlackPieces(root, 0), 0);
    EXPECT_EQ(CountMobileBlackPieces(root, 1), 2);
    EXPECT_EQ(HasMobileBlackPiece(root), 0);
    // White in check from a pinned rook: after White's pass the checker counts.
    TChessboard& r2 = f.SetRoot("7k/4N3/7P/4r1N1/3B4/8/8/4K3 w - - 0 1", 9);
    ASSERT_EQ(r2.m_chWhiteCheck, Sq("e5"));
    EXPECT_EQ(HasMobileBlackPiece(r2), 1);
    r2.m_chWhiteCheck = -1;
    EXPECT_EQ(HasMobileBlackPiece(r2), 0);
}

TEST(NonBlackNeighbour, CornerQueenBoxedIn) {
    EXPECT_FALSE(HasNonBlackNeighbourSquare(BoardWithPieces("Kh1 kh8 qa1 pa2 pb1 pb2"), 0, 0));
    EXPECT_TRUE(HasNonBlackNeighbourSquare(BoardWithPieces("Kh1 kh8 qa1 pa2 pb1"), 0, 0));
    EXPECT_TRUE(HasNonBlackNeighbourSquare(BoardWithPieces("Kh1 kh8 qa1 pa2 pb1 Pb2"), 0, 0));
}

} // namespace

}  // namespace chess_predicates_mobility_cover_mobility_test
