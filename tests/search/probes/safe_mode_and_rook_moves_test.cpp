// The safe-mode analysis of the root below its ply bound, the lone white unit,
// and the rook-move shortcut below its ply bound.
#include <gtest/gtest.h>

#include <cstring>

#include "problems/board_snapshot.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/probes/rook_moves_near_king.h"
#include "search/probes/safe_mode.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_probes_safe_mode_and_rook_moves_test {

namespace {

TEST(SafeMode, BelowThirteenPliesNothingIsAskedOrChanged) {
    // A lone black rook against far more material would ask for safe mode.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("r6k/8/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1", 12);
    const TChessboard before = root;
    const uint8_t figures = f.data->m_nUnblockFigures;
    EXPECT_FALSE(NeedsSafeMode(root, 0, nullptr));
    EXPECT_EQ(std::memcmp(&root, &before, sizeof root), 0);
    EXPECT_EQ(f.problem.m_bSafeMode.load(), 0);
    EXPECT_EQ(f.data->m_nUnblockFigures, figures);
}

TEST(SafeMode, LoneWhiteUnitUnlessAHeuristicIsOn) {
    TSearchFixture f;
    TChessboard& pawn = f.SetRoot("k7/8/8/8/8/8/P7/4K3 w - - 0 1", 15);
    EXPECT_TRUE(SetSafeModeForLoneWhiteUnit(pawn));
    EXPECT_EQ(f.problem.m_bSafeMode.load(), 1);

    TSearchFixture g;
    TChessboard& queen = g.SetRoot("k7/8/8/8/8/8/P7/4K3 w - - 0 1", 15, 2, SH_SINGLEQUEENMATE);
    EXPECT_FALSE(SetSafeModeForLoneWhiteUnit(queen));
    EXPECT_EQ(g.problem.m_bSafeMode.load(), 0);

    TSearchFixture h;
    TChessboard& two = h.SetRoot("k7/8/8/8/8/8/PP6/4K3 w - - 0 1", 15);
    EXPECT_FALSE(SetSafeModeForLoneWhiteUnit(two));
    EXPECT_EQ(h.problem.m_bSafeMode.load(), 0);
}

// One black unit can move (the c3 knight), and White's only waiting unit is
// its king: the safe-mode analysis probes for the sea snake. The route
// tracing runs (with typed squares it lists the free black men c3 and h7 in
// the search data) and the white side fits the pattern: safe mode.
TEST(SafeMode, SeaSnakeProbeTracesTheRoute) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/5K1p/8/8/8/2n5/8/8 w - - 0 1", 21);
    f.data->m_bSeaSnakeManual = 1;
    ClearSeaSnakeRecord(f.data->m_SeaSnake);
    f.data->m_SeaSnake.m_chApproachSquare = uint8_t(Sq("e6"));
    f.data->m_SeaSnakeSquares4.Clear();
    const uint32_t heuristics = root.m_nHeuristics;
    EXPECT_TRUE(NeedsSafeMode(root, 0, nullptr));
    EXPECT_EQ(f.problem.m_bSafeMode.load(), 1);
    EXPECT_TRUE(f.data->m_SeaSnakeSquares4.Contains(uint8_t(Sq("c3"))));
    EXPECT_EQ(root.m_nHeuristics, heuristics);
    EXPECT_EQ(root.WhiteKingSquare(), Sq("f7"));
}

// The black queen is Black's one mobile unit and Black has more material
// (the g2 pawn's waiting moves keep the sea-snake probe out; a pawn step the
// queen could take would not count): she becomes a watched figure, and with a
// snapshot the trial for her keeps the restriction (Re8 mates at once), so the
// king is held on the edge.
TEST(SafeMode, NewFigureKeptByItsTrialHoldsTheKingOnTheEdge) {
    for (const bool snapshot : {false, true}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("7k/6pp/8/8/8/8/B5PK/q3R3 w - - 0 1", 21, 2, SH_DONTLETFIGUREUNBLOCK);
        f.data->m_nUnblockFigures = 0;
        for (uint8_t& s : root.m_aFigureSquares) s = NO_SQUARE;
        TBoardSnapshot saved{};
        NeedsSafeMode(root, 0, snapshot ? &saved : nullptr);
        EXPECT_GE(f.data->m_nUnblockFigures, 1) << snapshot;
        EXPECT_EQ(f.data->m_aUnblockSquares[0], Sq("a1")) << snapshot;
        EXPECT_EQ((root.m_nHeuristics & SH_KEEPKINGONTHEEDGE) != 0, snapshot);
        EXPECT_EQ(f.data->m_bEdgeStrict == 1 && f.data->m_bEdgeAlmostStrict == 1, snapshot);
    }
}

TEST(RookMovesNextToBlackKing, TenPliesOrFewerSearchNothing) {
    TSearchFixture f;
    // Ra1-a8 mates at once; at ten plies the shortcut is not tried.
    TChessboard& root = f.SetRoot("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 10);
    TChessboard& next = *NextStackRecord(root);
    std::memset(&next, 0x5A, sizeof next);
    const uint64_t nodes = f.problem.m_nNodes.load();
    EXPECT_FALSE(TryRookMovesNextToBlackKing(root));
    EXPECT_EQ(f.problem.m_nNodes.load(), nodes);
    TChessboard untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);
    EXPECT_EQ(std::memcmp(&next, &untouched, sizeof next), 0);
}

TEST(RookMovesNextToBlackKing, AnOpenApproachFromAfarIsTried) {
    // Ra1-a8 lands on the king's rank seven files away; nothing stands on the
    // eighth rank between, so the move is tried and mates.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 11);
    EXPECT_TRUE(TryRookMovesNextToBlackKing(root));
}

TEST(RookMovesNextToBlackKing, APieceAlreadyOnAnOpenApproachIsNotMoved) {
    // The rook on g1 stands on the file beside the king's with only its own
    // king in the way: it counts as on an open approach already, so Rg1-h1+
    // (which would win) is not tried, and no other rook move qualifies.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/6K1/8/8/8/8/6R1 w - - 0 1", 11);
    EXPECT_FALSE(TryRookMovesNextToBlackKing(root));
    // From a1 the same king and rook are far off both lines: Ra1-a8 is tried.
    TSearchFixture g;
    EXPECT_TRUE(TryRookMovesNextToBlackKing(g.SetRoot("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 11)));
}

} // namespace

}  // namespace search_probes_safe_mode_and_rook_moves_test
