// White officers walled in by Black's pawns: the bishop's test with its
// bounce off an edge square, and the list of shut-in pieces.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/shut_in_pieces.h"
#include "support/board_builder.h"

namespace chess_predicates_mobility_shut_in_pieces_test {

namespace {

TChessboard& FromFen(TStandaloneBoard& b, const char* fen) {
    bool castling = false, enPassant = false;
    EXPECT_TRUE(SetFromFEN(b, fen, castling, enPassant));
    b.m_nPlies = 5;
    return b;
}

bool SameBytes(const TChessboard& a, const TChessboard& b) {
    return std::memcmp(&a, &b, sizeof(TChessboard)) == 0;
}

TEST(IsWhiteBishopShutIn, BehindItsOwnFixedPawns) {
    TStandaloneBoard b;
    FromFen(b, "4k3/8/8/8/8/1p1p4/1P1P4/2B1K3 w - - 0 1");
    const TChessboard before = b;
    EXPECT_TRUE(IsWhiteBishopShutIn(b, Sq("c1")));
    EXPECT_TRUE(SameBytes(before, b));
    FromFen(b, "4k3/8/8/8/8/1p6/1P6/2B1K3 w - - 0 1");
    EXPECT_FALSE(IsWhiteBishopShutIn(b, Sq("c1")));
    // Not a white bishop, or off the board: no.
    EXPECT_FALSE(IsWhiteBishopShutIn(b, Sq("e1")));
    EXPECT_FALSE(IsWhiteBishopShutIn(b, 99));
}

TEST(IsWhiteBishopShutIn, ACornerBishopHasOneDirection) {
    TStandaloneBoard b;
    // b2 is a fixed white pawn: the bishop on a1 is shut in.
    FromFen(b, "4k3/8/8/8/8/1p6/1P6/B3K3 w - - 0 1");
    EXPECT_TRUE(IsWhiteBishopShutIn(b, Sq("a1")));
    FromFen(b, "4k3/8/8/8/8/8/8/B3K3 w - - 0 1");
    EXPECT_FALSE(IsWhiteBishopShutIn(b, Sq("a1")));
}

TEST(IsWhiteBishopShutIn, TheBounceOffAnEdgeSquareRestoresEverything) {
    TStandaloneBoard b;
    // Two white bishops, the one on b3 in the first slot; a2 holds a black
    // knight and b1 is free: the bishop is tried on a2, from where b3 (now
    // empty, on no edge) lets it out.
    PlacePieces(b, "Kh1 Bb3 Bh3 kh8 na2");
    b.m_nPlies = 5;
    ASSERT_EQ(b.m_aWhitePieceSquares[SLOT_B0], Sq("b3"));
    const TChessboard before = b;
    EXPECT_FALSE(IsWhiteBishopShutIn(b, Sq("b3")));
    EXPECT_TRUE(SameBytes(before, b));
}

TEST(ListShutInWhitePieces, CountsWithOrWithoutTheList) {
    TStandaloneBoard b;
    FromFen(b, "4k3/8/8/8/8/1p1p4/1P1P4/2B1K1N1 w - - 0 1");
    EXPECT_EQ(ListShutInWhitePieces(b), 1);
    uint8_t out[15] = {};
    ASSERT_EQ(ListShutInWhitePieces(b, out), 1);
    EXPECT_EQ(out[0], Sq("c1"));
}

TEST(IsWhitePieceMobile, PawnsKingsAndPieces) {
    struct Case {
        const char* fen;
        const char* square;
        int canMove;
    } cases[] = {
        {"4k3/8/8/3p4/3P4/8/8/4K3 w - - 0 1", "d4", 0},  // blocked, nothing to take
        {"4k3/8/8/2pp4/3P4/8/8/4K3 w - - 0 1", "d4", 1}, // takes on c5
        {"4k3/8/4p3/8/3P4/8/8/4K3 w - - 0 1", "d4", 1},  // d5 is a move, though e6 takes there
        {"4k3/8/8/8/3P4/8/8/4K3 w - - 0 1", "d4", 1},    // a free push
        {"4k3/8/8/8/8/8/PP6/RK6 w - - 0 1", "a1", 0},     // the rook walled in by its own men
        {"4k3/8/8/8/8/8/PP6/RK6 w - - 0 1", "b1", 1},     // the king has c1 and c2
        {"4k3/8/8/8/8/8/PP6/RK6 w - - 0 1", "e4", 0},     // an empty square
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard b;
        FromFen(b, c.fen);
        EXPECT_EQ(IsWhitePieceMobile(b, FileOf(Sq(c.square)), RankOf(Sq(c.square))), c.canMove != 0);
    }
}

TEST(IsSquareLostToBlackPawnOrBishop, CoverAndWhiteCapturers) {
    struct Case {
        const char* fen;
        bool covered;
    } cases[] = {
        {"4k3/8/2p5/3p4/8/8/8/4K3 w - - 0 1", true},      // c6 covers d5
        {"4k3/8/2p5/3p4/8/8/8/3RK3 w - - 0 1", true},     // a rook does not count
        {"4k3/8/2p5/3p4/8/8/8/3RK2B w - - 0 1", false},   // the h1 bishop takes there
        {"4k3/8/2p5/3p4/5N2/8/8/4K3 w - - 0 1", false},   // the f4 knight takes there
        {"4k3/8/8/3p4/2b5/8/8/4K3 w - - 0 1", true},      // the c4 bishop right below
        {"4k3/8/2p5/3p4/4P3/8/8/4K3 w - - 0 1", false},   // a white pawn takes there
        {"4k3/8/8/3p4/8/8/8/4K3 w - - 0 1", false},       // no cover at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard b;
        FromFen(b, c.fen);
        EXPECT_EQ(IsSquareLostToBlackPawnOrBishop(b, FileOf(Sq("d5")), RankOf(Sq("d5"))), c.covered);
    }
}

} // namespace

}  // namespace chess_predicates_mobility_shut_in_pieces_test
