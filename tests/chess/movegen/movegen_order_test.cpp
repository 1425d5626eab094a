// The order in which the per-piece generators write their records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/movegen_reference.h"

namespace chess_movegen_movegen_order_test {

namespace {

using Names = std::vector<std::string>;

Names White(const TChessboard& b, const char* square) {
    TMove list[32];
    return MoveNames(list, GenerateWhitePieceMoves(b, Sq(square), list));
}

Names Black(const TChessboard& b, const char* square) {
    TMove list[32];
    return MoveNames(list, GenerateBlackPieceMoves(b, Sq(square), list));
}

// A root board with the given pieces; White to move when `whiteToMove`.
void Root(TStandaloneBoard& b, const std::string& pieces, bool whiteToMove) {
    PlacePieces(b, pieces);
    b.m_nPlies = b.m_nRootPlies = whiteToMove ? 9 : 8;
}

TEST(MovegenOrder, QueenRookLinesThenBishopLines) {
    TStandaloneBoard b;
    Root(b, "Qd4", true);
    EXPECT_EQ(White(b, "d4"),
              (Names{"d4d5", "d4d6", "d4d7", "d4d8", "d4d3", "d4d2", "d4d1", "d4e4", "d4f4",
                     "d4g4", "d4h4", "d4c4", "d4b4", "d4a4", "d4e5", "d4f6", "d4g7", "d4h8",
                     "d4c5", "d4b6", "d4a7", "d4e3", "d4f2", "d4g1", "d4c3", "d4b2", "d4a1"}));
    // Black's queen the same way; a rook on a8 goes south first, then east.
    Root(b, "qd4 ra8", false);
    EXPECT_EQ(Black(b, "d4").size(), 27u);
    EXPECT_EQ(Black(b, "d4")[0], "d4d5");
    EXPECT_EQ(Black(b, "d4")[14], "d4e5");
    Root(b, "ra8", false);
    EXPECT_EQ(Black(b, "a8"), (Names{"a8a7", "a8a6", "a8a5", "a8a4", "a8a3", "a8a2", "a8a1", "a8b8", "a8c8",
                                     "a8d8", "a8e8", "a8f8", "a8g8", "a8h8"}));
}

TEST(MovegenOrder, SlidersStopAtPiecesAndTakeOnlyEnemies) {
    TStandaloneBoard b;
    Root(b, "Rd4 Pd6 nf4 Bb2 pc3 Na1", true);
    EXPECT_EQ(White(b, "d4"),
              (Names{"d4d5", "d4d3", "d4d2", "d4d1", "d4e4", "d4f4", "d4c4", "d4b4", "d4a4"}));
    EXPECT_EQ(White(b, "b2"), (Names{"b2c3", "b2a3", "b2c1"}));
}

TEST(MovegenOrder, KnightJumpsAndEmptyOrForeignSquares) {
    TStandaloneBoard b;
    Root(b, "Na1 nh8 Kd4", true);
    EXPECT_EQ(White(b, "a1"), (Names{"a1b3", "a1c2"}));
    EXPECT_EQ(Black(b, "h8"), (Names{"h8g6", "h8f7"}));
    EXPECT_TRUE(White(b, "h8").empty());
    EXPECT_TRUE(Black(b, "a1").empty());
    EXPECT_TRUE(Black(b, "c3").empty());
    // King steps: south, south-west, south-east, north, north-west, north-east, west, east.
    EXPECT_EQ(White(b, "d4"), (Names{"d4d3", "d4c3", "d4e3", "d4d5", "d4c5", "d4e5", "d4c4", "d4e4"}));
}

TEST(MovegenOrder, PromotionsInFourKindsLeaveByteThree) {
    TStandaloneBoard b;
    Root(b, "Pb7 ra8 Ke1 ke8", true);
    TMove list[16];
    for (TMove& m : list)
        m.score = 0x5A;
    const uint8_t n = GenerateWhitePawnMoves(b, 1, 6, list);
    EXPECT_EQ(MoveNames(list, n),
              (Names{"b7b8q", "b7b8r", "b7b8b", "b7b8n", "b7a8q", "b7a8r", "b7a8b", "b7a8n"}));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(list[i].score, 0x5A) << i;
    Root(b, "pg2 Nh1 Ke1 ke8", false);
    EXPECT_EQ(Black(b, "g2"),
              (Names{"g2g1q", "g2g1r", "g2g1b", "g2g1n", "g2h1q", "g2h1r", "g2h1b", "g2h1n"}));
}

TEST(MovegenOrder, EnPassantNeedsTheDoubleStepAndAParent) {
    TStandaloneBoard root;
    Root(root, "Ke1 ke8 Pe5 pd7", false);
    TChessboard& after = PlayByHand(root, "d7-d5");
    EXPECT_EQ(White(after, "e5"), (Names{"e5e6", "e5d6"}));
    // The same board at a root node (no parent), even with the double step recorded.
    TStandaloneBoard bare;
    Root(bare, "Ke1 ke8 Pe5 pd5", true);
    bare.m_LastMove = MakeMove4(Sq("d7"), Sq("d5"));
    EXPECT_EQ(White(bare, "e5"), (Names{"e5e6"}));

    Root(root, "Ke1 ke8 pd4 Pe2 Pc2", true);
    EXPECT_EQ(Black(PlayByHand(root, "e2-e4"), "d4"), (Names{"d4d3", "d4e3"}));
    EXPECT_EQ(Black(PlayByHand(root, "c2-c4"), "d4"), (Names{"d4d3", "d4c3"}));
    // A single step next to the pawn gives nothing.
    Root(root, "Ke1 ke8 pd4 Pe3", true);
    EXPECT_EQ(Black(PlayByHand(root, "e3-e4"), "d4"), (Names{"d4d3"}));
}

TEST(MovegenOrder, CastlingAfterTheStepsWhenFullyLegal) {
    TStandaloneBoard b;
    Root(b, "Ke1 Ra1 Rh1 kh8 na3", true); // the knight attacks b1 only among the castling squares
    Names moves = White(b, "e1");
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(Names(moves.end() - 2, moves.end()), (Names{"e1g1", "e1c1"}));
    Root(b, "Ke1 Ra1 Rh1 kh8 nb2", true); // now d1 is attacked
    moves = White(b, "e1");
    EXPECT_EQ(moves.back(), "e1g1");
    EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1c1"), 0);

    Root(b, "ke8 ra8 rh8 Kh1", false);
    moves = Black(b, "e8");
    EXPECT_EQ(moves.size(), 7u);
    EXPECT_EQ(Names(moves.end() - 2, moves.end()), (Names{"e8g8", "e8c8"}));
    b.m_chBlackCheck = 0; // in check: no castling whatever attacks the squares
    EXPECT_EQ(Black(b, "e8").size(), 5u);
}

TEST(MovegenOrder, NoCastlingAfterTheKingWentAndCameBack) {
    TStandaloneBoard root;
    Root(root, "Ke1 Ra1 Rh1 kh8 pa7", true);
    TChessboard& back =
        PlayByHand(PlayByHand(PlayByHand(PlayByHand(root, "e1-e2"), "a7-a6"), "e2-e1"), "a6-a5");
    for (const std::string& m : White(back, "e1"))
        EXPECT_TRUE(m != "e1g1" && m != "e1c1") << m;
    // A rook that left its corner and came back.
    TChessboard& rook =
        PlayByHand(PlayByHand(PlayByHand(PlayByHand(root, "h1-h2"), "a7-a6"), "h2-h1"), "a6-a5");
    EXPECT_EQ(White(rook, "e1").back(), "e1c1");
}

TEST(MovegenOrder, PawnNearTheBlackKingKeepsTheLineClosed) {
    TStandaloneBoard b;
    Root(b, "Pe3 ke8 Kh1 nd4 nf4", true);
    TMove list[16];
    EXPECT_EQ(MoveNames(list, GenerateWhitePawnMovesNearKing(b, 4, 2, list)), (Names{"e3d4", "e3f4"}));
    EXPECT_EQ(MoveNames(list, GenerateWhitePawnMoves(b, 4, 2, list)), (Names{"e3e4", "e3d4", "e3f4"}));
    Root(b, "Pc6 ke8 Kh1 nb7 nd7", true);
    EXPECT_EQ(MoveNames(list, GenerateWhitePawnMovesNearKing(b, 2, 5, list)), (Names{"c6c7", "c6b7"}));
}

} // namespace

}  // namespace chess_movegen_movegen_order_test
