// Geometric step tests of black men.
#include "chess/predicates/mobility/black_step_tests.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/board_builder.h"

namespace chess_predicates_mobility_black_step_tests_test {

namespace {

bool Blocked(const char* pieces, const char* square) {
    TChessboard b = BoardWithPieces(pieces);
    int s = Sq(square);
    return IsBlackPieceBlocked(b, s & 7, s >> 3);
}

TEST(IsBlackPieceBlocked, ByKind) {
    EXPECT_TRUE(Blocked("Kh1 kh8 na1 pb3 pc2", "a1"));
    EXPECT_FALSE(Blocked("Kh1 kh8 na1 pb3", "a1"));     // c2 empty
    EXPECT_FALSE(Blocked("Kh1 kh8 na1 pb3 Nc2", "a1")); // a white man can be taken
    EXPECT_FALSE(Blocked("Kh1 kh8 pe5 pe4 Pd4", "e5")); // something to take
    EXPECT_TRUE(Blocked("Kh1 kh8 pe5 pe4", "e5"));
    EXPECT_FALSE(Blocked("Kh1 kh8 pe5", "e5"));
    EXPECT_TRUE(Blocked("Kh1 ka1 qh8 pg8 ph7 pg7", "h8"));
    EXPECT_FALSE(Blocked("Kh1 ka1 qh8 pg8 ph7", "h8"));
    EXPECT_TRUE(Blocked("Kh1 ka1 rh8 pg8 ph7", "h8")); // the diagonal does not matter
    EXPECT_TRUE(Blocked("Kh1 ke5", "e5"));             // the king counts as blocked
    EXPECT_TRUE(Blocked("Kh1 ke5", "a3"));             // so does an empty square
}

// A pawn marked as blocked cannot push, but a man it can take frees it.
TEST(IsBlackPieceBlocked, MarkedPawnIsFreedOnlyByACapture) {
    for (const auto& [pieces, blocked] : {std::pair{"Kh1 kh8 pe5", true}, std::pair{"Kh1 kh8 pe5 Pd4", false},
                                          std::pair{"Kh1 kh8 pe5 Nf4 pe4", false}, std::pair{"Kh1 kh8 pe5 pd4", true}}) {
        TChessboard b = BoardWithPieces(pieces);
        b.m_aBoard[Sq("e5")] |= BLOCKED_PAWN_MARK;
        EXPECT_EQ(IsBlackPieceBlocked(b, 4, 4), blocked) << pieces;
    }
}

TEST(HasBlackPieceFreeNeighbour, OfficersOnly) {
    TChessboard b = BoardWithPieces("Kh1 ka8 pb6 pd4");
    EXPECT_FALSE(HasBlackPieceFreeNeighbour(b, Sq("b6")));
    b = BoardWithPieces("Kh1 ka8 ba1 pb2");
    EXPECT_FALSE(HasBlackPieceFreeNeighbour(b, Sq("a1")));
    b = BoardWithPieces("Kh1 ka8 ba1 Pb2");
    EXPECT_TRUE(HasBlackPieceFreeNeighbour(b, Sq("a1")));
}

TEST(IsBlackBishopDiagonallyAdjacent, FourDiagonals) {
    TChessboard b = BoardWithPieces("Kh1 ka8 bc3");
    EXPECT_TRUE(IsBlackBishopDiagonallyAdjacent(b, 3, 3));
    EXPECT_FALSE(IsBlackBishopDiagonallyAdjacent(b, 2, 3));
}

TEST(CanBlackPieceStep, PinsDecide) {
    TChessboard b = BoardWithPieces("Kh1 ke8 re5 Re1");
    EXPECT_TRUE(CanBlackPieceStep(b, Sq("e5"))); // along the file
    b = BoardWithPieces("Kh1 ke8 be5 Re1");
    EXPECT_FALSE(CanBlackPieceStep(b, Sq("e5"))); // every diagonal step leaves the pin line
    b = BoardWithPieces("Kh1 ke8 be5");
    EXPECT_TRUE(CanBlackPieceStep(b, Sq("e5")));
    b = BoardWithPieces("Kh1 ke8 ne5 Re1");
    EXPECT_FALSE(CanBlackPieceStep(b, Sq("e5")));
    b = BoardWithPieces("Kh1 ke8 ne5");
    EXPECT_TRUE(CanBlackPieceStep(b, Sq("e5")));
    b = BoardWithPieces("Kh1 ka8 pa7 pb7 pb8 Rc8");
    EXPECT_FALSE(CanBlackPieceStep(b, Sq("a8"))); // no flight for the king
}

// A black pawn marked as blocked may still take, but never push.
TEST(CanBlackPieceStep, BlockedPawnOnlyTakes) {
    for (const bool capture : {false, true}) {
        TChessboard b = BoardWithPieces(capture ? "Kh1 ka8 pe5 Nd4" : "Kh1 ka8 pe5");
        b.m_aBoard[Sq("e5")] = BP | BLOCKED_PAWN_MARK;
        EXPECT_EQ(CanBlackPieceStep(b, Sq("e5")), capture) << capture;
    }
}

TEST(HasMovableBlackBlocker, SquareBeyondMustBeOnTheBoard) {
    // The knight on a1 could take on c2, but beyond a1 lies no square.
    TChessboard b = BoardWithPieces("Kh8 kh6 bb2 na1 pa3 pc1 pc3 Pc2");
    EXPECT_FALSE(HasMovableBlackBlocker(b, Sq("b2")));
    b = BoardWithPieces("Kh8 kh6 bb2 na1 pa3 pc1 pc3");
    EXPECT_TRUE(HasMovableBlackBlocker(b, Sq("b2"))); // the pawn on c3 can push
    b = BoardWithPieces("Kh8 kh6 bc3 pb2 pb4 pd2 nd4");
    EXPECT_TRUE(HasMovableBlackBlocker(b, Sq("c3"))); // the knight on d4 can step
}

} // namespace

}  // namespace chess_predicates_mobility_black_step_tests_test
