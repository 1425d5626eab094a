// The single-queen mate on the board: the queen's mating squares, the
// pattern and its blockade lists, and the detector's record.
#include "chess/predicates/mobility/single_queen_pattern.h"

#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace chess_predicates_mobility_single_queen_pattern_test {

namespace {

uint32_t Packed(std::initializer_list<const char*> squares) {
    uint32_t v = 255;
    for (const char* s : squares)
        v = v * 256 + uint32_t(Sq(s));
    return v;
}

TEST(SingleQueenMateSquares, OpenBoardHasNone) {
    EXPECT_EQ(FindSingleQueenMateSquares(BoardWithPieces("Ke4 ke6")), kNoSingleQueenSquares);
}

// With black pawns on a7 and b7 the queen mates on a8 from c8 and on b8
// from d8; the corner comes last.
TEST(SingleQueenMateSquares, CornerAfterTheOthers) {
    const TChessboard b = BoardWithPieces("Ke4 ke6 pa7 pb7");
    EXPECT_TRUE(IsSingleQueenMateSquare(b, 0, 7));
    EXPECT_TRUE(IsSingleQueenMateSquare(b, 1, 7));
    EXPECT_FALSE(IsSingleQueenMateSquare(b, 2, 7));
    EXPECT_EQ(FindSingleQueenMateSquares(b), Packed({"b8", "a8"}));
    // With a7 alone only the corner is left: one square s packs as 255 x 256 + s.
    EXPECT_EQ(FindSingleQueenMateSquares(BoardWithPieces("Ke4 ke6 pa7")), 255u * 256 + uint32_t(Sq("a8")));
}

// Eight squares qualify; four are kept, equals in the order a1, a2 .. h8, so
// a position always gives the same list.
TEST(SingleQueenMateSquares, AtMostFourInAFixedOrder) {
    const TChessboard b = BoardWithPieces("Ke4 ke6 pa7 pb7 pg7 ph7 pa2 pb2 pg2 ph2");
    const uint32_t packed = FindSingleQueenMateSquares(b);
    EXPECT_EQ(packed,
              uint32_t(Sq("b1")) << 24 | uint32_t(Sq("b8")) << 16 | uint32_t(Sq("g1")) << 8 | Sq("g8"));
    EXPECT_EQ(FindSingleQueenMateSquares(b), packed);
    EXPECT_FALSE(IsAnySingleQueenSquareFarFromWhiteKing(BoardWithPieces("Kb2 ke6"), Packed({"b1", "c3"})));
    EXPECT_TRUE(IsAnySingleQueenSquareFarFromWhiteKing(BoardWithPieces("Kb2 ke6"), Packed({"b1", "e4"})));
}

TEST(SingleQueenPattern, PiecesUnderDefendedBlackPawns) {
    // The white king and rook stand under black pawns that knights defend.
    const TChessboard held = BoardWithPieces("Kh2 Qd1 Ra4 ka8 pa5 ph3 nb7 ng1");
    EXPECT_TRUE(IsSingleQueenMatePattern(held));
    // Defended only by the black king: not held.
    EXPECT_FALSE(IsSingleQueenMatePattern(BoardWithPieces("Kh2 Qd1 Ra4 kb6 pa5 ph3 ng1")));
    // A piece above the sixth rank is never under a pawn.
    EXPECT_FALSE(IsSingleQueenMatePattern(BoardWithPieces("Kh2 Qd1 Rb7 ka1 pb8 ph3 ng1")));
}

TEST(SingleQueenPattern, BlockadeListsLeaveOutTheQueenAndTheBlackKing) {
    const TChessboard b = BoardWithPieces("Kh2 Qd1 Ra4 ka8 pa5 ph3 nb7 ng1");
    SquareList64 fixed{}, held{};
    SplitPiecesForBlockade(b, fixed, held);
    EXPECT_FALSE(fixed.Contains(uint8_t(Sq("d1"))));
    EXPECT_FALSE(fixed.Contains(uint8_t(Sq("a8"))));
    for (const char* s : {"g1", "h2", "h3", "a4", "b7"})
        EXPECT_TRUE(fixed.Contains(uint8_t(Sq(s)))) << s;
    EXPECT_FALSE(fixed.Contains(uint8_t(Sq("a5")))); // a2 and a3 are open below it
    EXPECT_EQ(fixed.Count(), 5);
    EXPECT_EQ(held.Count(), 0); // h3 is defended by the knight
    SplitPiecesForBlockade(BoardWithPieces("Kh2 Qd1 ka8 ph3"), fixed, held);
    EXPECT_TRUE(held.Contains(uint8_t(Sq("h3"))));
    EXPECT_EQ(FindSingleQueenMateSquares(b), FindSingleQueenMateSquares(b));
}

TEST(DetectSingleQueenMate, NothingSwitchedWithoutThePattern) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Qd1 ka8 pa7");
    b.m_nPlies = 11;
    EXPECT_FALSE(DetectSingleQueenMate(b));
    EXPECT_EQ(b.m_nHeuristics & SH_SINGLEQUEENMATE, 0u);
    EXPECT_EQ(b.m_pSearchData->m_bSingleQueenPending, 255);
    b.m_nHeuristics |= SH_SINGLEQUEENMATE; // switched on earlier: kept
    EXPECT_TRUE(DetectSingleQueenMate(b));
}

} // namespace

}  // namespace chess_predicates_mobility_single_queen_pattern_test
