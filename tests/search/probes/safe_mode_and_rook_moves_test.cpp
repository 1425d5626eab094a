// The safe-mode analysis of the root below its ply bound, the lone white unit,
// and the rook-move shortcut below its ply bound.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/probes/rook_moves_near_king.h"
#include "search/probes/safe_mode.h"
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

} // namespace

}  // namespace search_probes_safe_mode_and_rook_moves_test
