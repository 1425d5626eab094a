// The quicker-mate search with additional moves: which stages run for which
// budget and plies, and the whole search on real positions.
#include <gtest/gtest.h>

#include <string>

#include "search/findmate/additional_moves.h"
#include "search/findmate/additional_moves_impl.h"
#include "support/search_fixture.h"

namespace search_findmate_additional_moves_test {

namespace {

std::string g_Stages;
int g_nBudget = 0;

struct TRecordingStages {
    static bool Budgeted(TChessboard&, int* budget) {
        g_Stages += "1";
        *budget = g_nBudget;
        return false;
    }
    static bool QueenPromotions(TChessboard&) {
        g_Stages += "P";
        return false;
    }
    static bool Opposition(TChessboard&) {
        g_Stages += "O";
        return false;
    }
    static bool ThreatsAndCaptures(TChessboard&) {
        g_Stages += "T";
        return false;
    }
};

TEST(AdditionalMoves, StagesByBudgetAndPlies) {
    struct TCase {
        int budget;
        uint16_t plies;
        const char* stages;
    };
    const TCase cases[] = {
        {15, 31, "1"},    // a budget above 13: the quicker-mate search only
        {13, 15, "1P"},   // 13 with 15 plies: nothing after the promotions
        {11, 25, "1P"},   // below 13: the promotions only
        {13, 17, "1PO"},  // the threats need 18 plies
        {13, 19, "1POT"}, // everything
    };
    for (const TCase& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("k7/8/8/8/8/8/7R/3K4 w - - 0 1", c.plies, 1);
        g_Stages.clear();
        g_nBudget = c.budget;
        EXPECT_FALSE(LookForQuickerMateWithAdditionalMovesWith<TRecordingStages>(&root));
        EXPECT_EQ(g_Stages, c.stages) << "budget " << c.budget << " plies " << c.plies;
    }
}

TEST(AdditionalMoves, NothingWhileAShortMateProbeRuns) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7R w - - 0 1", 5, 1);
    f.data->m_nShortMateNesting = 1;
    g_Stages.clear();
    g_nBudget = 13;
    EXPECT_FALSE(LookForQuickerMateWithAdditionalMovesWith<TRecordingStages>(&root));
    EXPECT_FALSE(LookForQuickerMateWithAdditionalMoves(&root));
    EXPECT_TRUE(g_Stages.empty());
    f.data->m_nShortMateNesting = 0;
}

TEST(AdditionalMoves, RealSearchFindsAShortMateAndLeavesTheNode) {
    // 1.Kb6 Kb8 2.Rh8#: within the budget the position allows (4 of 5 plies).
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7R w - - 0 1", 5, 1);
    root.m_nFlags114 &= uint16_t(~0x4); // not a new board: the solve's cap does not apply
    const TChessboard before = root;
    const uint64_t nodes = f.problem.m_nNodes.load();
    EXPECT_TRUE(LookForQuickerMateWithAdditionalMoves(&root));
    EXPECT_EQ(std::memcmp(&root, &before, sizeof root), 0);
    EXPECT_EQ(f.problem.m_nNodes.load(), nodes);
    EXPECT_EQ(f.data->m_nQuickerMateNesting, 0);
    // Three plies leave a budget of two: the mate in two is out of reach.
    f.SetRoot("k7/8/2K5/8/8/8/8/7R w - - 0 1", 3, 1);
    f.root->m_nFlags114 &= uint16_t(~0x4);
    EXPECT_FALSE(LookForQuickerMateWithAdditionalMoves(f.root));
}

TEST(AdditionalMoves, QueenMoveIntoTheOppositionIsTried) {
    // The kings stand two apart on the e-file; 1.Qe7 (the square between
    // them, held by the king) mates.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/Q7/4K3/8/8/8/8/8 w - - 0 1", 17, 1);
    const TChessboard before = root;
    EXPECT_TRUE(TAdditionalMoveStages::Opposition(root));
    EXPECT_EQ(std::memcmp(&root, &before, sizeof root), 0);
    // Three squares apart: no opposition stage.
    f.SetRoot("4k3/Q7/8/4K3/8/8/8/8 w - - 0 1", 17, 1);
    EXPECT_FALSE(TAdditionalMoveStages::Opposition(*f.root));
}

} // namespace

}  // namespace search_findmate_additional_moves_test
