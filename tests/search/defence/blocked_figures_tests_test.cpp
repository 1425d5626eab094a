// The figures of SH_DONTLETFIGUREUNBLOCK and the tracked black pieces: the
// lookups, the count that tells a hemmed-in piece, and the three judgements
// of a black reply that may let one out.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "search/defence/blocked_figures_tests.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace search_defence_blocked_figures_tests_test {

namespace {

class BlockedFigureTests : public ::testing::Test {
  protected:
    TStandaloneBoard root;
    TSearchData& sd() { return *root.m_pSearchData; }
    void SetUp(const std::string& fen) {
        SetRootFromFEN(root, fen, 10);
        sd().m_nUnblockFigures = 0;
        sd().m_nBlockedFigures = 0;
        sd().m_bUnblockEff = 0;
        std::memset(root.m_aFigureSquares, 0xFF, sizeof root.m_aFigureSquares);
    }
    // Lists the squares as figures on the root (the heuristic bit left as it is).
    void Figures(std::initializer_list<const char*> squares) {
        int k = 0;
        for (const char* s : squares) {
            sd().m_aUnblockSquares[k] = sd().m_aUnblockOrigins[k] = root.m_aFigureSquares[k] = uint8_t(Sq(s));
            ++k;
        }
        sd().m_nUnblockFigures = uint8_t(k);
    }
    void Tracked(std::initializer_list<const char*> squares) {
        int k = 0;
        for (const char* s : squares)
            sd().m_aBlockedFigureSquare[k++] = uint8_t(Sq(s));
        sd().m_nBlockedFigures = uint8_t(k);
    }
};

TEST_F(BlockedFigureTests, LookupsNeedTheHeuristic) {
    SetUp("rn2k3/p7/8/8/8/8/8/4K3 b - - 0 1");
    Figures({"a8", "b8"});
    root.m_LastMove = MakeMove4(Sq("c6"), Sq("b8"));
    root.m_nHeuristics &= ~uint32_t(SH_DONTLETFIGUREUNBLOCK);
    EXPECT_FALSE(IsUnblockFigureSquare(root, Sq("a8")));
    EXPECT_EQ(FindUnblockFigureOnSquare(root, Sq("b8")), 255);
    EXPECT_FALSE(IsLastMoveByUnblockFigure(root));
    root.m_nHeuristics |= SH_DONTLETFIGUREUNBLOCK;
    EXPECT_TRUE(IsUnblockFigureSquare(root, Sq("a8")));
    EXPECT_FALSE(IsUnblockFigureSquare(root, Sq("a7")));
    EXPECT_EQ(FindUnblockFigureOnSquare(root, Sq("b8")), 1);
    EXPECT_EQ(FindUnblockFigureOnSquare(root, Sq("a7")), 255);
    EXPECT_TRUE(IsLastMoveByUnblockFigure(root));
    // A taken figure (255) and entries past the count are never found.
    root.m_aFigureSquares[1] = 0xFF;
    EXPECT_FALSE(IsLastMoveByUnblockFigure(root));
    root.m_aFigureSquares[2] = uint8_t(Sq("a7"));
    EXPECT_EQ(FindUnblockFigureOnSquare(root, Sq("a7")), 255);
}

TEST(CountFreeRunsFromSquare, HemmedInOrFree) {
    TChessboard b = BoardWithPieces("Kh1 ke8 bd4");
    EXPECT_EQ(CountFreeRunsFromSquare(b, Sq("d4"), 8), 4);
    EXPECT_EQ(CountFreeRunsFromSquare(b, Sq("d4"), 2), 2); // stops once free
    b = BoardWithPieces("Kh1 ke8 ba1 Pc3");
    EXPECT_EQ(CountFreeRunsFromSquare(b, Sq("a1"), 8), 0); // b2 free, c3 not
    b = BoardWithPieces("Kh1 ke8 na8 pb6 Pc7");
    EXPECT_EQ(CountFreeRunsFromSquare(b, Sq("a8"), 8), 1); // a white man does not block
    b = BoardWithPieces("Kh1 ke8 rh8 ph7 pg8");
    EXPECT_EQ(CountFreeRunsFromSquare(b, Sq("h8"), 8), 0);
    b = BoardWithPieces("Kh1 ke8 pd4");
    EXPECT_EQ(CountFreeRunsFromSquare(b, Sq("d4"), 8), 0); // pawns are not counted
}

TEST_F(BlockedFigureTests, MovedPieceContinues) {
    struct Case {
        const char* fen;
        const char* move;
        bool expected;
        const char* why;
    } cases[] = {
        {"4k3/8/8/r7/2p5/p7/8/7K b - - 0 1", "a5-a4", true, "b4 is a safe square on the rank"},
        {"4k3/8/8/r7/2p5/pP6/8/7K b - - 0 1", "a5-a4", false,
         "a quiet move onto a square a white pawn attacks"},
        {"4k3/8/8/r7/2p5/p7/8/1R5K b - - 0 1", "a5-a4", false, "b4 guarded by White, c4 its own pawn"},
        {"4k3/8/8/r2n4/2p5/p7/8/1R5K b - - 0 1", "a5-a4", true, "b4 guarded, but backed up twice"},
        {"4k3/8/8/r7/2N5/p7/8/1R5K b - - 0 1", "a5-a4", true, "an unguarded lesser piece on c4"},
        {"4k3/8/8/r7/2N5/p7/8/1RR4K b - - 0 1", "a5-a4", false, "the lesser piece guarded"},
        {"4k3/8/8/r7/B1Q5/p7/8/7K b - - 0 1", "a5-a4", true,
         "after a capture: the queen ahead is worth more"},
        {"4k3/8/8/8/7r/8/8/7K b - - 0 1", "h4-d4", false, "a free rook is not judged here"},
        {"4k3/2n5/1p6/8/8/8/8/7K b - - 0 1", "c7-a8", false, "a knight never continues"},
    };
    for (const Case& c : cases) {
        SetUp(c.fen);
        const std::string move = c.move;
        TChessboard& child = PlayByHand(root, move);
        const TMove m = MakeMove4(Sq(move.substr(0, 2).c_str()), Sq(move.substr(3, 2).c_str()));
        const TNodeSnapshot before(child);
        EXPECT_EQ(CanMovedPieceContinueSafely(child, m), c.expected) << c.why;
        EXPECT_EQ(before.Differences(child), "");
    }
}

TEST_F(BlockedFigureTests, VacatedSquareFreesATrackedPiece) {
    // The rook on a8 is hemmed in by its knight and pawn; the knight leaves b8.
    SetUp("rn2k3/p7/8/8/8/8/8/4K3 b - - 0 1");
    Tracked({"a8"});
    EXPECT_EQ(ScoreUnblockByVacatedSquare(root, Sq("b8"), Sq("c6")), 2); // c8 behind b8 is free
    SetUp("rnb1k3/p7/8/8/8/8/8/4K3 b - - 0 1");
    Tracked({"a8"});
    EXPECT_EQ(ScoreUnblockByVacatedSquare(root, Sq("b8"), Sq("c6")), 1); // its own bishop stands behind
    // A listed figure is not among the tracked pieces it judges, nor is it
    // judged while the tracked list holds no more than the figures.
    root.m_nHeuristics |= SH_DONTLETFIGUREUNBLOCK;
    Figures({"a8"});
    Tracked({"a8", "a7"});
    EXPECT_EQ(ScoreUnblockByVacatedSquare(root, Sq("b8"), Sq("c6")), 0);
    Tracked({"a8"});
    EXPECT_EQ(ScoreUnblockByVacatedSquare(root, Sq("b8"), Sq("c6")), 0);

    // A hemmed-in knight a jump away from the vacated square.
    SetUp("4k2n/5p1p/6p1/8/8/8/8/4K3 b - - 0 1");
    Tracked({"h8"});
    EXPECT_EQ(ScoreUnblockByVacatedSquare(root, Sq("g6"), Sq("g5")), 2);
    EXPECT_EQ(ScoreUnblockByVacatedSquare(root, Sq("h7"), Sq("h6")), 0);

    // Two squares along the rank: only with the "EFF" setting, and not when
    // the reply lands between them.
    SetUp("r1b1k3/p7/8/8/8/8/8/4K3 b - - 0 1");
    Tracked({"a8"});
    EXPECT_EQ(ScoreUnblockByVacatedSquare(root, Sq("c8"), Sq("d7")), 0);
    sd().m_bUnblockEff = 1;
    EXPECT_EQ(ScoreUnblockByVacatedSquare(root, Sq("c8"), Sq("d7")), 2);
    EXPECT_EQ(ScoreUnblockByVacatedSquare(root, Sq("c8"), Sq("b8")), 0);

    // A tracked rook with two free runs is not hemmed in: its neighbour's
    // move scores nothing, while the hemmed-in rook behind it still does.
    SetUp("rn2k3/p7/8/8/rn6/8/8/4K3 b - - 0 1");
    Tracked({"a4"});
    EXPECT_EQ(ScoreUnblockByVacatedSquare(root, Sq("b4"), Sq("c6")), 0);
    Tracked({"a4", "a8"});
    EXPECT_EQ(ScoreUnblockByVacatedSquare(root, Sq("b8"), Sq("c6")), 2);
}

TEST_F(BlockedFigureTests, FigureBehindTheMovedPiece) {
    SetUp("r1n1k3/p7/8/8/8/8/8/4K3 b - - 0 1");
    root.m_nHeuristics |= SH_DONTLETFIGUREUNBLOCK;
    Figures({"a8"});
    EXPECT_TRUE(TestUnblockFigureBehindSquare(root, 255, Sq("c8")));  // through b8 to d8
    EXPECT_FALSE(TestUnblockFigureBehindSquare(root, 255, Sq("a2"))); // far from its listed square
    EXPECT_FALSE(TestUnblockFigureBehindSquare(root, 255, Sq("b7"))); // not on a rook line
    // Right behind the figure: c8 closed, so the rook needs a free neighbour of b8.
    SetUp("rnb1k3/ppp5/8/8/8/8/8/4K3 b - - 0 1");
    Figures({"a8"});
    EXPECT_FALSE(TestUnblockFigureBehindSquare(root, 255, Sq("b8")));
    SetUp("rnb1k3/pp6/8/8/8/8/8/4K3 b - - 0 1");
    Figures({"a8"});
    EXPECT_TRUE(TestUnblockFigureBehindSquare(root, 255, Sq("b8"))); // c7 is free
    // A taken figure and a free one are passed over.
    SetUp("r1n1k3/p7/8/8/8/8/8/4K3 b - - 0 1");
    Figures({"a8"});
    root.m_aFigureSquares[0] = 0xFF;
    EXPECT_FALSE(TestUnblockFigureBehindSquare(root, 255, Sq("c8")));
    SetUp("r3k3/8/8/8/8/8/8/4K3 b - - 0 1");
    Figures({"a8"});
    EXPECT_FALSE(TestUnblockFigureBehindSquare(root, 255, Sq("c8"))); // two free runs: not hemmed in
    // A knight a jump away and a pawn right in front.
    SetUp("4k2n/5p1p/6p1/8/8/8/8/4K3 b - - 0 1");
    Figures({"h8", "f7"});
    EXPECT_TRUE(TestUnblockFigureBehindSquare(root, 255, Sq("g6")));
    EXPECT_TRUE(TestUnblockFigureBehindSquare(root, 255, Sq("f6")));
    EXPECT_FALSE(TestUnblockFigureBehindSquare(root, 255, Sq("e6")));
}



} // namespace

}  // namespace search_defence_blocked_figures_tests_test
