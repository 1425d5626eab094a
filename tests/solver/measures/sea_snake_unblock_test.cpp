#include <gtest/gtest.h>

#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "solver/measures/sea_snake_unblock.h"
#include "support/board_builder.h"

namespace solver_measures_sea_snake_unblock_test {

namespace {

constexpr int X = NO_SQUARE; // a taken figure

struct SeaSnakeUnblock : ::testing::Test {
    TChessProblem problem;
    TChessboard* root = problem.m_pBoard;
    TSearchData* d = root->m_pSearchData;

    // Figures listed by their node squares; the search data's squares and
    // origins get distinct values (square + 1, square + 2) so moves show.
    void List(std::vector<int> squares, uint32_t heuristics) {
        PlacePieces(*root, "Ka1 kh8");
        root->m_nHeuristics = heuristics;
        for (int i = 0; i < 8; ++i)
            root->m_aFigureSquares[i] = d->m_aUnblockSquares[i] = d->m_aUnblockOrigins[i] = uint8_t(X);
        for (size_t i = 0; i < squares.size(); ++i) {
            root->m_aFigureSquares[i] = uint8_t(squares[i]);
            d->m_aUnblockSquares[i] = uint8_t(squares[i] + 1);
            d->m_aUnblockOrigins[i] = uint8_t(squares[i] + 2);
        }
        d->m_nUnblockFigures = uint8_t(squares.size());
    }
    std::vector<int> Listed() const {
        std::vector<int> out;
        for (int i = 0; i < d->m_nUnblockFigures; ++i) {
            const int s = root->m_aFigureSquares[i];
            EXPECT_EQ(uint8_t(s + 1), d->m_aUnblockSquares[i]) << i;
            EXPECT_EQ(uint8_t(s + 2), d->m_aUnblockOrigins[i]) << i;
            out.push_back(s);
        }
        return out;
    }
    static SeaSnakeRecord Record(int first, int second) {
        SeaSnakeRecord r;
        ClearSeaSnakeRecord(r);
        r.m_chPendulumSquare2 = uint8_t(first);
        r.m_chPendulumSquare1 = uint8_t(second);
        return r;
    }
};

TEST_F(SeaSnakeUnblock, FiguresOnTheTwoSquaresLeaveTheList) {
    struct Case {
        std::vector<int> figures;
        int first, second;
        std::vector<int> left;
    };
    const int c3 = Sq("c3"), d4 = Sq("d4"), e5 = Sq("e5"), f6 = Sq("f6");
    const Case cases[] = {
        {{c3, X, d4, e5}, d4, c3, {X, e5}},
        {{e5, d4, c3, f6}, c3, d4, {e5, f6}}, // two adjacent entries both go
        {{X, c3}, X, X, {X, c3}},             // a record without squares matches no taken figure
        {{e5, f6}, c3, d4, {e5, f6}},
    };
    for (const auto& c : cases) {
        List(c.figures, SH_DONTLETFIGUREUNBLOCK);
        const SeaSnakeRecord r = Record(c.first, c.second);
        RemoveSeaSnakeUnblockFigures(*root, &r);
        EXPECT_EQ(c.left, Listed());
        EXPECT_TRUE(root->m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) << "figures are left";
    }
}

TEST_F(SeaSnakeUnblock, EmptyingTheListClearsTheHeuristic) {
    List({Sq("d4"), Sq("c3")}, SH_DONTLETFIGUREUNBLOCK | SH_SEASNAKE);
    const SeaSnakeRecord r = Record(Sq("c3"), Sq("d4"));
    RemoveSeaSnakeUnblockFigures(*root, &r);
    EXPECT_EQ(0, d->m_nUnblockFigures);
    EXPECT_EQ(uint32_t(SH_SEASNAKE), root->m_nHeuristics);
}

TEST_F(SeaSnakeUnblock, WhichRecordIsRead) {
    d->m_SeaSnake = Record(Sq("c3"), Sq("h1"));
    // Without a record given, the search data's one serves under SH_SEASNAKE.
    List({Sq("c3"), Sq("e5")}, SH_DONTLETFIGUREUNBLOCK | SH_SEASNAKE);
    RemoveSeaSnakeUnblockFigures(*root);
    EXPECT_EQ(std::vector<int>{Sq("e5")}, Listed());
    // Without SH_SEASNAKE there is none.
    List({Sq("c3"), Sq("e5")}, SH_DONTLETFIGUREUNBLOCK);
    RemoveSeaSnakeUnblockFigures(*root);
    EXPECT_EQ((std::vector<int>{Sq("c3"), Sq("e5")}), Listed());
    // Without SH_DONTLETFIGUREUNBLOCK nothing is touched, even with a record.
    List({Sq("c3")}, SH_SEASNAKE);
    const SeaSnakeRecord r = Record(Sq("c3"), Sq("d4"));
    RemoveSeaSnakeUnblockFigures(*root, &r);
    EXPECT_EQ(std::vector<int>{Sq("c3")}, Listed());
    EXPECT_EQ(uint32_t(SH_SEASNAKE), root->m_nHeuristics);
}

TEST_F(SeaSnakeUnblock, AnOversizedCountStaysInsideTheArrays) {
    List({Sq("a1"), Sq("b1"), Sq("c1"), Sq("d1"), Sq("e1"), Sq("f1"), Sq("g1"), Sq("h1")},
         SH_DONTLETFIGUREUNBLOCK);
    d->m_nUnblockFigures = 200;
    const SeaSnakeRecord r = Record(Sq("a1"), Sq("h1"));
    RemoveSeaSnakeUnblockFigures(*root, &r);
    EXPECT_EQ((std::vector<int>{Sq("b1"), Sq("c1"), Sq("d1"), Sq("e1"), Sq("f1"), Sq("g1")}), Listed());
}

} // namespace

}  // namespace solver_measures_sea_snake_unblock_test
