// Flight squares of both kings, safe squares around a square, white pieces
// near the black king and black moves onto a square.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/setup.h"
#include "chess/predicates/kings/king_area.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "support/board_builder.h"

namespace chess_predicates_kings_king_neighbourhood_test {

namespace {

bool Same(const TChessboard& a, const TChessboard& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(KingNeighbourhood, BlackKingFlightsWithTheKingLifted) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 kh8 Ra7");
    const TChessboard before = b;
    EXPECT_EQ(BlackKingHasFlightSquare(b, 7, 7), 1); // g8 is free
    EXPECT_TRUE(Same(before, b));
    // In check from a8: h8 lies behind the king on the checking line.
    PlacePieces(b, "Ka1 kg8 Ra8 Rb7");
    EXPECT_EQ(BlackKingHasFlightSquare(b, 6, 7), 0);
    PlacePieces(b, "Ka1 kg8 Ra8 Rb6");
    EXPECT_EQ(BlackKingHasFlightSquare(b, 6, 7), 1); // the seventh rank is open
}

TEST(KingNeighbourhood, SafeNeighboursOfAnySquare) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 kh8 Rg1");
    EXPECT_EQ(CountBlackKingSafeNeighbours(b, 7, 7), 1); // h7 (g7, g8 on the g-file)
    EXPECT_EQ(CountBlackKingSafeNeighbours(b, 0, 7), 3); // a corner has three neighbours
    // Around h7 the lifted king's own square h8 counts when it is safe.
    EXPECT_EQ(CountBlackKingSafeNeighbours(b, 7, 6), 2); // h6 and h8; the g-file is covered
    PlacePieces(b, "Ke1 ke8 pd8 pf8");
    const TChessboard before = b;
    EXPECT_EQ(CountBlackKingSafeNeighbours(b, 4, 7), 3); // d7, e7, f7; d8 and f8 hold black men
    EXPECT_TRUE(Same(before, b));
}

TEST(KingNeighbourhood, WhiteKingFlights) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 kh8 rb8 qh2");
    const TChessboard before = b;
    EXPECT_EQ(WhiteKingHasEscapeSquare(b), 0); // b-file and second rank covered
    EXPECT_TRUE(Same(before, b));
    PlacePieces(b, "Ka1 kh8 rb8");
    EXPECT_EQ(WhiteKingHasEscapeSquare(b), 1);
    PlacePieces(b, "Ka1 kh8 ra8 Pa2 Pb2 Nb1");
    EXPECT_EQ(WhiteKingHasEscapeSquare(b), 0); // every neighbour holds a white man
}

TEST(KingNeighbourhood, PiecesNearTheBlackKing) {
    struct Case {
        const char* pieces;
        const char* piece;
        int near;
    };
    const Case cases[] = {
        {"Ka1 ke5 Nb3", "b3", 1},                               // three files, two ranks: max 3, sum 5
        {"Ka1 ke5 Nb2", "b2", 0},                               // three and three: sum 6
        {"Ka1 ke5 Be3", "e3", 1},                               // on the king's file two ranks away
        {"Ka1 ke5 Be2", "e2", 0},     {"Ka1 ke5 Pd4", "d4", 1}, // one rank below
        {"Ka1 ke5 Pe6", "e6", 0},                               // above the king
        {"Ka1 ke5 Rh4", "h4", 1},                               // along the fourth rank to f4
        {"Ka1 ke5 Rh4 Pg4", "h4", 0}, {"Ka1 ke5 Rd1", "d1", 1}, // up the d-file to d4
        {"Ka1 ke5 Rd1 Pd3", "d1", 0}, {"Ka1 ke5 Rb1", "b1", 0}, // neither file nor rank within one
        {"Ka8 ke5 Qb1", "b1", 1},                               // diagonally to e4
        {"Ka8 ke5 Qb1 Nc2", "b1", 0}, {"Ka1 ke5 Qh2", "h2", 1}, // diagonally towards the king, reaching f4
        {"Ka1 ke5 Qh2 Ng3", "h2", 0}, {"Ka1 ke5 Bc7", "c7", 1}, // two files and two ranks
        {"Kh1 ke5 Ba1", "a1", 1},                               // the long diagonal reaches d4
        {"Kc3 ke5", "c3", 0},                                   // a king never counts
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        EXPECT_EQ(IsPieceNearBlackKing(b, Sq(c.piece) & 7, Sq(c.piece) >> 3), c.near) << c.pieces;
    }
}

TEST(KingNeighbourhood, BlackMovesOntoASquare) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 ke8 nc6 Bh1");
    EXPECT_EQ(HasLegalMoveFromSquare(b, 4, 4), 1); // the knight can jump to e5
    // Pinned against its king, the knight counts no more.
    PlacePieces(b, "Ka1 ke8 nc6 Bb5");
    EXPECT_EQ(HasLegalMoveFromSquare(b, 4, 4), 0);
    // The piece on the square itself: counted when it has a legal move.
    PlacePieces(b, "Ka1 kh8 ne5");
    EXPECT_EQ(HasLegalMoveFromSquare(b, 4, 4), 1);
    // A pawn on the king's file with the square below free moves without the pin test.
    PlacePieces(b, "Ka1 ke8 pe7 Re2");
    EXPECT_EQ(HasLegalMoveFromSquare(b, 4, 5), 1);
    // The king goes to an unattacked neighbour, not to an attacked one.
    PlacePieces(b, "Ka1 ke8 Rf1");
    EXPECT_EQ(HasLegalMoveFromSquare(b, 3, 7), 1);
    EXPECT_EQ(HasLegalMoveFromSquare(b, 5, 7), 0);
}

} // namespace

}  // namespace chess_predicates_kings_king_neighbourhood_test
