// Tests of the squares around the black king.
#include "chess/predicates/kings/black_king_neighbourhood.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/board_builder.h"

namespace chess_predicates_kings_black_king_neighbourhood_test {

namespace {

bool Pattern(std::vector<const char*> names) {
    std::vector<uint8_t> squares;
    for (const char* n : names)
        squares.push_back(uint8_t(Sq(n)));
    return IsCornerFlightPattern(squares.data(), int(squares.size()));
}

TEST(IsCornerFlightPattern, CornerWithItsEdgeNeighbours) {
    EXPECT_TRUE(Pattern({"a1", "b1", "a2"}));  // two near-corner squares
    EXPECT_TRUE(Pattern({"a1", "b1", "c1"}));  // b1 and c1 are neighbours on the edge
    EXPECT_FALSE(Pattern({"b1", "c1"}));       // no corner
    EXPECT_FALSE(Pattern({"a1", "c2"}));       // no near-corner square
    EXPECT_FALSE(Pattern({"h8", "g8", "e8"})); // g8 has no edge neighbour listed
    EXPECT_FALSE(Pattern({}));
}

TEST(WhiteRookGuards, FileAndRankWalks) {
    // The rank walk runs to the board's edge both ways, the a-file included.
    TChessboard b = BoardWithPieces("Kh1 ke4 Ra4");
    EXPECT_TRUE(WhiteRookGuardsRank(b, 3));
    b = BoardWithPieces("Kh1 ke4 Ra4 nb4");
    EXPECT_FALSE(WhiteRookGuardsRank(b, 3));
    b = BoardWithPieces("Kh1 ke4 Rb4");
    EXPECT_TRUE(WhiteRookGuardsRank(b, 3));
    b = BoardWithPieces("Kh1 ke4 Qh4");
    EXPECT_TRUE(WhiteRookGuardsRank(b, 3));
    b = BoardWithPieces("Kh1 ke4 Re1");
    EXPECT_TRUE(WhiteRookGuardsFile(b, 4)); // the file test walks down to the first rank
    b = BoardWithPieces("Kh1 ke4 Re1 pe2");
    EXPECT_FALSE(WhiteRookGuardsFile(b, 4));
    b = BoardWithPieces("Kh1 ke4 Rd8 pd6");
    EXPECT_FALSE(WhiteRookGuardsFile(b, 3)); // the first man up the file is black
    b = BoardWithPieces("Kh1 ke4 Rd4");
    EXPECT_TRUE(WhiteRookGuardsFile(b, 3)); // on the square at the king's rank
    EXPECT_FALSE(WhiteRookGuardsFile(b, 8));
    EXPECT_FALSE(WhiteRookGuardsRank(b, -1));
}

TEST(CanBlackOfficerReachKingNeighbour, PinsAndPawnsDoNotCount) {
    // The rook reaches d8, e7 and f7 only by leaving its pin line.
    TChessboard b = BoardWithPieces("Kh1 ke8 rd7 Ba4");
    EXPECT_FALSE(CanBlackOfficerReachKingNeighbour(b));
    b = BoardWithPieces("Kh1 ke8 rd7");
    EXPECT_TRUE(CanBlackOfficerReachKingNeighbour(b));
    b = BoardWithPieces("Ka1 ke8 pc8 Pe7 pf8 pd6");
    EXPECT_FALSE(CanBlackOfficerReachKingNeighbour(b)); // only pawns reach the neighbours
}

TEST(CountFreeSquaresTwoFromBlackKing, StopsAtThree) {
    TChessboard b = BoardWithPieces("Kh1 ka8");
    EXPECT_EQ(CountFreeSquaresTwoFromBlackKing(b), 3); // five free squares, counted up to 3
    b = BoardWithPieces("Kh1 ka8 Rc1 Rh6");
    // c6, c7, c8 on the c-file, a6 and b6 on the sixth rank: all covered.
    EXPECT_EQ(CountFreeSquaresTwoFromBlackKing(b), 0);
}

TEST(CountFreeSquaresAroundWeighted, EdgeSquaresCountHalf) {
    TChessboard b = BoardWithPieces("Kh8 kd5");
    const TChessboard before = b;
    EXPECT_EQ(CountFreeSquaresAroundWeighted(b, 0, 0), 2); // a2, b1, b2: 3 - 2 / 2
    EXPECT_EQ(CountFreeSquaresAroundWeighted(b, 3, 3), 8);
    EXPECT_EQ(std::memcmp(&before, &b, sizeof b), 0);
    b = BoardWithPieces("Kh8 ka1 Rh2");
    // Around the king's own square, the king lifted: a2 and b2 on the rook's rank.
    EXPECT_EQ(CountFreeSquaresAroundWeighted(b, 0, 0), 1);
}

int FourAgainstThreeOf(TChessboard& b, std::vector<const char*> names, TFreeLineCloser closer) {
    std::vector<uint8_t> squares;
    for (const char* n : names)
        squares.push_back(uint8_t(Sq(n)));
    return FourAgainstThree(b, squares.data(), int(squares.size()), closer);
}

bool ClosesEveryLine(TChessboard&, int, bool) { return true; }
bool ClosesOnlyTheDFile(TChessboard&, int line, bool onFile) { return onFile && line == 3; }

TEST(FourAgainstThree, EdgeHeldLineAndCloser) {
    // b2 with a1, a2, a3 and b1: three on the a-file, all on the edge.
    TChessboard b = BoardWithPieces("Kh8 Rh3 kb2");
    EXPECT_EQ(FourAgainstThreeOf(b, {"a1", "a2", "a3", "b1"}, nullptr), 3);
    // e5 with d4, d5, d6 and f5: the d-file is open inside the board.
    b = BoardWithPieces("Kh8 Rh1 ke5");
    const std::vector<const char*> free = {"d4", "d5", "d6", "f5"};
    EXPECT_EQ(FourAgainstThreeOf(b, free, nullptr), -1);
    EXPECT_EQ(FourAgainstThreeOf(b, free, ClosesEveryLine), 3);
    EXPECT_EQ(FourAgainstThreeOf(b, free, ClosesOnlyTheDFile), 3);
    // A rook on the c-file, two files beyond the king, holds the line already.
    b = BoardWithPieces("Kh8 Rc1 ke5");
    EXPECT_EQ(FourAgainstThreeOf(b, free, nullptr), 3);
    // Three on the sixth rank: the closer is asked for the rank.
    b = BoardWithPieces("Kh8 Rh1 ke5");
    EXPECT_EQ(FourAgainstThreeOf(b, {"d6", "e6", "f6", "d4"}, ClosesOnlyTheDFile), -1);
    EXPECT_EQ(FourAgainstThreeOf(b, {"d6", "e6", "f6", "d4"}, ClosesEveryLine), 3);
    // A queen and a rook with no black officer near the king hold a line of
    // three that nothing else holds; four flights with no three on one line
    // are never held that way.
    b = BoardWithPieces("Kh8 Qh1 Rg1 ke5");
    EXPECT_EQ(FourAgainstThreeOf(b, {"d4", "d5", "d6", "f5"}, nullptr), 3);
    EXPECT_EQ(FourAgainstThreeOf(b, {"d4", "f6", "d6", "f4"}, nullptr), -1);
    b = BoardWithPieces("Kh8 Qh1 Rg1 ke5 nb5");
    EXPECT_EQ(FourAgainstThreeOf(b, {"d4", "d5", "d6", "f5"}, nullptr), -1); // the knight reaches d6
    b = BoardWithPieces("Kh8 Qh1 Nb1 ke5");
    EXPECT_EQ(FourAgainstThreeOf(b, {"d4", "d5", "d6", "f5"}, nullptr), -1);
}

} // namespace

}  // namespace chess_predicates_kings_black_king_neighbourhood_test
