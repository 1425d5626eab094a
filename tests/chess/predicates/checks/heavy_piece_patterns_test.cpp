#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "chess/predicates/checks/heavy_piece_patterns.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"

namespace chess_predicates_checks_heavy_piece_patterns_test {

namespace {

struct Node {
    TStandaloneBoard root;
    Node(const char* fen, int plies = 11) { SetRootFromFEN(root, fen, plies); }
};

TEST(IsWhiteQueenEndangered, NoSafeSquareLeft) {
    // The queen a1 is attacked by the rook c1; b1 and c1 (guarded by e3) are no refuge.
    Node trapped("7k/8/8/8/8/4b3/PP4K1/Q1r5 w - - 0 1");
    uint8_t out = 9;
    EXPECT_TRUE(IsWhiteQueenEndangered(trapped.root, out));
    EXPECT_EQ(out, 0);
    Node free("7k/8/8/8/8/8/PP4K1/Q1r5 w - - 0 1"); // Qxc1 is safe
    EXPECT_FALSE(IsWhiteQueenEndangered(free.root, out));
    Node unattacked("7k/8/8/8/8/8/PP4K1/Q7 w - - 0 1");
    EXPECT_FALSE(IsWhiteQueenEndangered(unattacked.root, out));
}

TEST(IsWhiteQueenEndangered, CheckerThatAttacksTheQueenAlone) {
    // The rook e1 checks and attacks the queen a1; the knight d3 guards e1.
    Node check("8/7k/8/8/8/3n4/8/Q3r1K1 w - - 0 1");
    uint8_t out = 0;
    EXPECT_TRUE(IsWhiteQueenEndangered(check.root, out));
    EXPECT_EQ(out, 1);
    // A second white attacker of e1 wins the exchange.
    Node backed("8/7k/4R3/8/8/3n4/8/Q3r1K1 w - - 0 1");
    EXPECT_FALSE(IsWhiteQueenEndangered(backed.root, out));
    EXPECT_EQ(out, 0);
}

TEST(IsBlackKingFencedAtDistanceTwo, RookTwoFilesAway) {
    Node fence("8/8/8/4k3/8/8/8/2R3K1 w - - 0 1");
    EXPECT_TRUE(IsBlackKingFencedAtDistanceTwo(fence.root));
    Node blocked("8/8/8/4k3/8/2P5/8/2R3K1 w - - 0 1");
    EXPECT_FALSE(IsBlackKingFencedAtDistanceTwo(blocked.root));
    Node far("8/8/8/4k3/8/8/8/Q5K1 w - - 0 1"); // four files and four ranks away
    EXPECT_FALSE(IsBlackKingFencedAtDistanceTwo(far.root));
    Node queen("8/8/8/4k3/8/Q7/8/6K1 w - - 0 1"); // two ranks below, a3 sees e3
    EXPECT_TRUE(IsBlackKingFencedAtDistanceTwo(queen.root));
}

TEST(IsOnBlackKingPinLine, SquareBetweenTheKingAndAWhiteLinePiece) {
    Node line("4k3/8/8/8/8/8/8/4R1K1 w - - 0 1");
    EXPECT_TRUE(IsOnBlackKingPinLine(line.root, Sq("e4")));
    EXPECT_FALSE(IsOnBlackKingPinLine(line.root, Sq("e8"))); // the king's own square
    EXPECT_FALSE(IsOnBlackKingPinLine(line.root, Sq("d4")));
}

TEST(CanWhiteWinPieceOnSquare, PlainCaptureAndTheKingsNeighbourhood) {
    uint8_t out = 0;
    Node loose("k7/8/8/n7/8/8/8/R5K1 w - - 0 1");
    EXPECT_TRUE(CanWhiteWinPieceOnSquare(loose.root, 0, 4, out));
    EXPECT_EQ(out, Sq("a1"));
    // Next to the black king one taker is not enough; a second cover is.
    Node alone("8/8/4k3/3n4/8/8/8/3R2K1 w - - 0 1");
    EXPECT_FALSE(CanWhiteWinPieceOnSquare(alone.root, 3, 4, out));
    Node covered("8/8/4k3/3n4/8/1B6/8/3R2K1 w - - 0 1");
    EXPECT_TRUE(CanWhiteWinPieceOnSquare(covered.root, 3, 4, out));
    // The white king beside d5 is the second cover (it cannot take itself:
    // the black king guards d5).
    Node king("8/8/4k3/3n4/2K5/8/8/3R4 w - - 0 1");
    EXPECT_TRUE(CanWhiteWinPieceOnSquare(king.root, 3, 4, out));
    EXPECT_EQ(out, Sq("d1"));
}

TEST(CanWhiteWinPieceOnSquare, InCheckOnlyTheKingTakes) {
    uint8_t out = 0;
    // The rook e8 checks; the knight d2 next to the white king is taken by it.
    Node king("4r2k/8/8/8/8/8/3n4/4K3 w - - 0 1");
    EXPECT_TRUE(CanWhiteWinPieceOnSquare(king.root, 3, 1, out));
    EXPECT_EQ(out, Sq("e1"));
    Node far("4r2k/8/8/n7/8/8/8/R3K3 w - - 0 1"); // the rook a1 may not take a5
    EXPECT_FALSE(CanWhiteWinPieceOnSquare(far.root, 0, 4, out));
}

TEST(CanWhiteWinPieceOnSquare, EnPassantLandsBehindThePawn) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", 10);
    TChessboard& node = PlayByHand(root, "d7-d5");
    uint8_t out = 0;
    EXPECT_TRUE(CanWhiteWinPieceOnSquare(node, 3, 4, out));
    EXPECT_EQ(out, Sq("e5"));
}

TEST(CanWhiteWinPieceOnSquare, CaptureWithDiscoveredCheck) {
    uint8_t out = 0;
    // Nxf6 uncovers the rook e1: g7xf6 does not answer the check.
    Node away("4k3/6p1/5p2/8/4N3/8/8/4R1K1 w - - 0 1");
    EXPECT_TRUE(CanWhiteWinPieceOnSquare(away.root, 5, 5, out));
    EXPECT_EQ(out, Sq("e4"));
    // Nxd8 lands next to the king, which takes back out of the check.
    Node beside("3bk3/8/4N3/8/8/8/8/4R1K1 w - - 0 1");
    EXPECT_FALSE(CanWhiteWinPieceOnSquare(beside.root, 3, 7, out));
    // Unless White covers d8.
    Node viaA8("R2bk3/8/4N3/8/8/8/8/4R1K1 w - - 0 1");
    EXPECT_TRUE(CanWhiteWinPieceOnSquare(viaA8.root, 3, 7, out));
}

TEST(EscapeDirections, CornerRookAndQueen) {
    Node rook("r6k/8/8/8/8/8/8/6K1 w - - 0 1");
    EXPECT_EQ(CountBlackRookEscapeDirections(rook.root, Sq("a8")), 2);
    Node queen("q6k/8/8/8/8/8/8/6K1 w - - 0 1");
    EXPECT_EQ(CountBlackQueenEscapeDirections(queen.root, Sq("a8")), 3);
    // Boxed in by its own men: nothing.
    Node boxed("rn5k/pp6/8/8/8/8/8/6K1 w - - 0 1");
    EXPECT_EQ(CountBlackRookEscapeDirections(boxed.root, Sq("a8")), 0);
    // a7 is empty and safe but a dead end: no direction either.
    Node deadEnd("rn5k/1p6/p7/8/8/8/8/6K1 w - - 0 1");
    EXPECT_EQ(CountBlackRookEscapeDirections(deadEnd.root, Sq("a8")), 0);
}

TEST(EscapeDirections, WhiteKnightBesideTheRook) {
    // The knight b8, guarded by the rook b1, is a way out for the rook a8.
    Node rook("rN5k/p7/8/8/8/8/8/1R4K1 w - - 0 1");
    EXPECT_EQ(CountBlackRookEscapeDirections(rook.root, Sq("a8")), 1);
    // Not for a queen: she leaves by the diagonal only (b7 is guarded, c6 is not).
    Node queen("qN5k/p7/8/8/8/8/8/1R4K1 w - - 0 1");
    EXPECT_EQ(CountBlackQueenEscapeDirections(queen.root, Sq("a8")), 1);
}

void ListFigures(TSearchData& sd, std::initializer_list<const char*> squares) {
    sd.m_nUnblockFigures = 0;
    for (const char* s : squares)
        sd.m_aUnblockSquares[sd.m_nUnblockFigures++] = uint8_t(Sq(s));
}

TEST(TestListedPiecesNextToLastMoveSquare, ShutInRookBesideTheLastMove) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "5k1r/7p/8/8/8/8/8/4K3 b - - 0 1", 10);
    ListFigures(*root.m_pSearchData, {"h8"});
    EXPECT_TRUE(TestListedPiecesNextToLastMoveSquare(PlayByHand(root, "f8-g8")));
    EXPECT_FALSE(TestListedPiecesNextToLastMoveSquare(PlayByHand(root, "f8-e8"))); // not beside h8
    SetRootFromFEN(root, "5k1r/8/8/8/8/8/8/4K3 b - - 0 1", 10);                    // h7 open: not shut in
    EXPECT_FALSE(TestListedPiecesNextToLastMoveSquare(PlayByHand(root, "f8-g8")));
}

TEST(TestListedPiecesNextToLastMoveSquare, StopsAtTheFirstFigureThatLeft) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "1n3k1r/7p/8/8/8/8/8/4K3 b - - 0 1", 10);
    ListFigures(*root.m_pSearchData, {"h8", "b8", "a1"});
    TChessboard& a = PlayByHand(root, "b8-c6");
    TChessboard& b = PlayByHand(a, "e1-e2");
    TChessboard& c = PlayByHand(b, "f8-g8");
    std::memset(c.m_aFigureSquares, 0x77, 8);
    EXPECT_FALSE(TestListedPiecesNextToLastMoveSquare(c));
    EXPECT_EQ(c.m_aFigureSquares[0], Sq("h8"));
    EXPECT_EQ(c.m_aFigureSquares[1], Sq("c6"));
    EXPECT_EQ(c.m_aFigureSquares[2], 0x77);
}

} // namespace

}  // namespace chess_predicates_checks_heavy_piece_patterns_test
