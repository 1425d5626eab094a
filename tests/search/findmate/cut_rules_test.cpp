// The cut rules of the special heuristics after a White move.
#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "search/findmate/cut_rules.h"
#include "search/findmate/level_support.h"
#include "support/hand_moves.h"
#include "support/search_fixture.h"

namespace search_findmate_cut_rules_test {

namespace {

// The position after the White move `move` from a root with the word and pass given.
struct CutRules : ::testing::Test {
    TSearchFixture f;
    TChessboard* child = nullptr;

    TChessboard& After(const char* fen, const char* move, uint32_t heuristics, uint8_t relaxStage = 1) {
        TChessboard& root = f.SetRoot(fen, 5, relaxStage, heuristics);
        child = &PlayByHand(root, move);
        return *child;
    }
};

TEST_F(CutRules, BishopLeavingTheBlackKingsDiagonals) {
    const uint32_t word = SH_KEEPKINGONTHEEDGE | SH_DONTLEAVEMAINDIAGONAL;
    const char* fen = "7k/6p1/8/8/8/2B5/8/K7 w - - 0 1";
    f.data->m_bEdgeStrict = 1;
    EXPECT_EQ(findmate::ApplyCutRules(*f.root, After(fen, "c3-d2", word)), SH_DONTLEAVEMAINDIAGONAL);
    EXPECT_EQ(findmate::ApplyCutRules(*f.root, After(fen, "c3-b2", word)), 0u); // stays on a1-h8
    EXPECT_EQ(findmate::ApplyCutRules(*f.root, After(fen, "c3-d2", word, 2)),
              0u); // no cuts without heuristics
    f.data->m_bEdgeStrict = 0;
    EXPECT_EQ(findmate::ApplyCutRules(*f.root, After(fen, "c3-d2", word)), 0u); // the loose form keeps it
}

TEST_F(CutRules, CaptureGivingTheKingAirEndsTheSweepingRook) {
    TChessboard& c = After("k6n/8/8/8/3r4/8/8/K5B1 w - - 0 1", "g1-d4", SH_SWEEPINGWHITEROOK);
    EXPECT_EQ(findmate::ApplyCutRules(*f.root, c), 0u);
    EXPECT_EQ(c.m_nHeuristics & SH_SWEEPINGWHITEROOK, 0u);
    // A black knight retakes on d4: the heuristic stays.
    TChessboard& d = After("k7/8/2n5/8/3r4/8/8/K5B1 w - - 0 1", "g1-d4", SH_SWEEPINGWHITEROOK);
    EXPECT_EQ(findmate::ApplyCutRules(*f.root, d), 0u);
    EXPECT_NE(d.m_nHeuristics & SH_SWEEPINGWHITEROOK, 0u);
}

TEST_F(CutRules, LostWhiteFigureIsMarkedOnlyUnderAGatedHeuristic) {
    for (uint32_t extra : {0u, uint32_t(SH_KEEPKINGONTHEEDGE)}) {
        // Black's rook takes the knight (a move the heuristics test marked), then the white king moves.
        TChessboard& root = f.SetRoot("k7/8/8/8/8/8/2r3N1/K7 b - - 0 1", 6, 1, SH_DONTLOSEANYFIGURES | extra);
        TChessboard& node = PlayByHand(root, "c2-g2");
        node.m_LastMove.promo |= MOVE_MARK_80;
        TChessboard& c = PlayByHand(node, "a1-b1");
        EXPECT_EQ(findmate::ApplyCutRules(node, c), 0u);
        EXPECT_EQ((c.m_nFlags114 & findmate::F114_FIGURE_LOST) != 0, extra != 0) << extra;
    }
}

} // namespace

}  // namespace search_findmate_cut_rules_test
