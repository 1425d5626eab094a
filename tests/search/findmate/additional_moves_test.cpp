// The quicker-mate search with additional moves: which stages run for which
// budget and plies, and the whole search on real positions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/movegen/make_move.h"
#include "search/findmate/additional_moves.h"
#include "search/findmate/additional_moves_impl.h"
#include "support/movegen_reference.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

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


// The routine with its inline front answers as the frame over the real
// stages and leaves the same search data, node and node counts, on the
// one-ply nodes after two moves of the published problems, under the
// heuristics and the last queen promotion that raise the budget, inside and
// outside an outer quicker-mate call and a short-mate probe. The search data
// starts from stale values, so a front that wrote too little or too much
// would be caught.
TEST(AdditionalMoves, InlineFrontLeavesWhatTheWholeSearchLeaves) {
    int compared = 0, fronts = 0, searched = 0;
    const uint32_t raising[] = {0, SH_ZUGZWANG, SH_ONECOLORPLAYPOSSIBLE, SH_SWEEPINGWHITEROOK};
    int row = 0;
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        if (++row % 4 != 0) continue;
        TSearchFixture f;
        TChessboard& root = f.SetRoot(p.fen, 3, 1);
        TSearchState& state = *f.data;
        int tries = 0;
        for (TMove white : PseudoLegalMoves(root)) {
            TChessboard& child = ChildOnNextRecord(root);
            if (!MakeWhiteMove(child, white) || ++tries > 6) continue;
            for (TMove black : PseudoLegalMoves(child)) {
                TChessboard& node = ChildOnNextRecord(child);
                if (MakeBlackMove(node, black, 0) <= 0) continue;
                ASSERT_EQ(node.m_nPlies, 1);
                const uint32_t heuristics = node.m_nHeuristics;
                for (int variant = 0; variant < 16; ++variant) {
                    node.m_nHeuristics = heuristics | raising[variant % 4];
                    state.m_nQuickerMateNesting = uint8_t(variant / 4 % 2);
                    state.m_nShortMateNesting = uint8_t(variant / 8);
                    state.m_pQuickerMateRoot = &root;
                    state.m_nQuickerMateRootPlies = 7;
                    state.m_shQuickerMateSavedMoves = 3;
                    state.m_shAdditionalMoves = 5;
                    alignas(TSearchState) unsigned char stateBefore[sizeof(TSearchState)];
                    alignas(TChessboard) unsigned char nodeBefore[sizeof(TChessboard)];
                    std::memcpy(stateBefore, &state, sizeof state);
                    std::memcpy(nodeBefore, &node, sizeof node);
                    const uint64_t nodesBefore = f.problem.m_nNodes.load();
                    const bool front = state.m_nShortMateNesting == 0 && IsOnePlyBudgetZero(node);
                    const bool inline_ = LookForQuickerMateWithAdditionalMoves(&node);
                    alignas(TSearchState) unsigned char stateInline[sizeof(TSearchState)];
                    alignas(TChessboard) unsigned char nodeInline[sizeof(TChessboard)];
                    std::memcpy(stateInline, &state, sizeof state);
                    std::memcpy(nodeInline, &node, sizeof node);
                    const uint64_t nodesInline = f.problem.m_nNodes.load();
                    std::memcpy(&state, stateBefore, sizeof state);
                    std::memcpy(&node, nodeBefore, sizeof node);
                    const bool whole = LookForQuickerMateWithAdditionalMovesWith<TAdditionalMoveStages>(&node);
                    ASSERT_EQ(inline_, whole) << p.id << " variant " << variant;
                    ASSERT_EQ(std::memcmp(stateInline, &state, sizeof state), 0) << p.id << " variant " << variant;
                    ASSERT_EQ(std::memcmp(nodeInline, &node, sizeof node), 0) << p.id << " variant " << variant;
                    ASSERT_EQ(nodesInline - nodesBefore, f.problem.m_nNodes.load() - nodesInline) << p.id;
                    std::memcpy(&node, nodeBefore, sizeof node);
                    ++compared;
                    (front ? fronts : searched)++;
                }
                node.m_nHeuristics = heuristics;
            }
        }
        state.m_nQuickerMateNesting = state.m_nShortMateNesting = 0;
    }
    EXPECT_GT(compared, 2000);
    EXPECT_GT(fronts, 500);
    EXPECT_GT(searched, 500);
}

} // namespace

}  // namespace search_findmate_additional_moves_test
