#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/heuristic_tests/one_colour_play.h"
#include "support/board_builder.h"

namespace chess_predicates_heuristic_tests_one_colour_play_test {

namespace {

std::set<std::pair<int, int>> Squares(const TKnightSquaresNextToKing& r) {
    std::set<std::pair<int, int>> out;
    for (int i = 0; i < r.m_nCount; ++i)
        out.insert({r.m_aSquares[i][0], r.m_aSquares[i][1]});
    return out;
}

TEST(ListKnightSquaresNextToKing, MatchesTheKnightsAttacksNextToTheKing) {
    // Every knight square within reach of a king in the middle of the board:
    // the listed squares are exactly the king's neighbours the knight attacks.
    const int king = Sq("e5");
    for (int knight = 0; knight < 64; ++knight) {
        if (knight == king) continue;
        std::set<std::pair<int, int>> expected;
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr) {
                const int f = 4 + df, r = 4 + dr;
                const int jf = f - FileOf(knight), jr = r - RankOf(knight);
                if ((df || dr) && jf * jf + jr * jr == 5) expected.insert({f, r});
            }
        EXPECT_EQ(Squares(ListKnightSquaresNextToKing(knight, king)), expected) << knight;
    }
    // Two squares diagonally away: two squares, each one step from the king.
    EXPECT_EQ(Squares(ListKnightSquaresNextToKing(Sq("g7"), king)),
              (std::set<std::pair<int, int>>{{4, 5}, {5, 4}}));
    // Beside the king on its file: the two squares on the far side.
    EXPECT_EQ(Squares(ListKnightSquaresNextToKing(Sq("e6"), king)),
              (std::set<std::pair<int, int>>{{3, 3}, {5, 3}}));
    // Off the board squares are dropped.
    EXPECT_EQ(ListKnightSquaresNextToKing(Sq("a2"), Sq("a1")).m_nCount, 0);
    EXPECT_EQ(Squares(ListKnightSquaresNextToKing(Sq("c1"), Sq("a1"))),
              (std::set<std::pair<int, int>>{{0, 1}}));
}

TEST(IsWhiteKnightCoveringBlackKing, NoKnightPassesAndADoublyCoveredSquareFails) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Bd3 ke5");
    ASSERT_TRUE(b.m_bSlotsComplete);
    EXPECT_TRUE(IsWhiteKnightCoveringBlackKing(b));
    PlacePieces(b, "Ka1 Nc3 ke5"); // attacks d5 and e4, covered by nothing else
    EXPECT_TRUE(IsWhiteKnightCoveringBlackKing(b));
    PlacePieces(b, "Ka1 Nc3 Rd1 Re1 ke5"); // d5 and e4 both covered twice: the knight is not needed
    EXPECT_FALSE(IsWhiteKnightCoveringBlackKing(b));
}

TEST(ArePawnsOnOneSquareColour, WhitePawnThatCanStillDoubleStep) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 ke8");
    EXPECT_TRUE(ArePawnsOnOneSquareColour(b, 0));
    PlacePieces(b, "Ka1 Pb2 ke8"); // b2 is dark (colour 0) but may still go two
    EXPECT_FALSE(ArePawnsOnOneSquareColour(b, 0));
    PlacePieces(b, "Ka1 Pc3 pc4 ke8"); // the white pawn on dark c3 rammed by the black pawn on light c4
    EXPECT_TRUE(ArePawnsOnOneSquareColour(b, 0));
    EXPECT_FALSE(ArePawnsOnOneSquareColour(b, 1));
}

TEST(TrySwitchEdgeToSurroundedHeuristic, OnlyWithQueenAndBishop) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Qd1 Nb1 ke8");
    b.m_pSearchData->m_bEdgeStrict = 1;
    b.m_pSearchData->m_nFFMCustomRelaxations = 0;
    b.m_nHeuristics = SH_KEEPKINGONTHEEDGE;
    EXPECT_FALSE(TrySwitchEdgeToSurroundedHeuristic(b));
    EXPECT_EQ(b.m_nHeuristics, uint32_t(SH_KEEPKINGONTHEEDGE));
    PlacePieces(b, "Ka1 Qd1 Bb1 ke8");
    b.m_nHeuristics = SH_KEEPKINGONTHEEDGE;
    EXPECT_TRUE(TrySwitchEdgeToSurroundedHeuristic(b));
    EXPECT_EQ(b.m_nHeuristics, uint32_t(SH_ASSERTBLACKKINGSURROUNDED));
}

TEST(HasWhiteBishopsOnBothColours, SlotsAndScanAgree) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Bc1 Bf1 ke8");
    EXPECT_TRUE(HasWhiteBishopsOnBothColours(b));
    b.m_bSlotsComplete = 0;
    EXPECT_TRUE(HasWhiteBishopsOnBothColours(b));
    PlacePieces(b, "Ka1 Bc1 Be3 ke8");
    EXPECT_FALSE(HasWhiteBishopsOnBothColours(b));
}

TEST(IsBishopDetachable, FarFromItsKingOrAttackedOnTheOtherColour) {
    auto detachable = [](const char* pieces, const char* bishop) {
        TStandaloneBoard b;
        PlacePieces(b, pieces);
        b.m_nPlies = b.m_nRootPlies = 9;
        return IsBishopDetachable(b, Sq(bishop));
    };
    EXPECT_EQ(detachable("Ka1 Rd1 ke8 bb4", "b4"), 1); // far from its king
    EXPECT_EQ(detachable("Ka1 Rd1 ke8 bd8", "d8"), 1); // attacked on the colour its king does not stand on
    EXPECT_EQ(detachable("Ka1 Rf1 ke8 bf7", "f7"), 0); // attacked on its king's colour
    EXPECT_EQ(detachable("Ka1 ke8 bd8", "d8"), 0);
}

} // namespace

}  // namespace chess_predicates_heuristic_tests_one_colour_play_test
