// The quicker-mate search: the budgets it tries, the bookkeeping it keeps for
// the levels below (the extension of register mates), and what it restores.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "search/findmate/quicker_mate.h"
#include "search/findmate/quicker_mate_impl.h"
#include "support/search_fixture.h"

namespace search_findmate_quicker_mate_test {

namespace {

struct TTrialRecord {
    uint16_t plies;
    int16_t cut, extension;
    uint8_t nesting;
};
std::vector<TTrialRecord> g_Trials;
int g_nMateAtPlies = 0;        // the trial with this budget answers mate
std::vector<size_t> g_TempoAt; // trials made before each tempo test
int g_nClearTestNestingAt = 0; // the trial with this budget ends the heuristics test

int8_t RecordingTrial(TChessboard* node, bool) {
    TSearchData& sd = *node->m_pSearchData;
    g_Trials.push_back(
        {node->m_nPlies, sd.m_shQuickerMateSavedMoves, sd.m_shAdditionalMoves, sd.m_nQuickerMateNesting});
    node->m_pProblem->m_nNodes.fetch_add(1000); // the trials' nodes are discounted afterwards
    node->m_nHeuristics ^= 0x1;                 // a trial may change the node; it is restored
    node->m_pProblem->m_nNodes2.fetch_add(10);
    if (node->m_nPlies == g_nClearTestNestingAt) sd.m_nHeuristicsTestNesting = 0;
    return node->m_nPlies == g_nMateAtPlies ? 1 : 0;
}

bool RecordingTempo(TChessboard* node) {
    g_TempoAt.push_back(g_Trials.size());
    EXPECT_EQ(node->m_nPlies, node->m_nRootPlies); // tried at the node's full plies
    return false;
}

// The real attacker level, its budgets recorded.
int8_t RealTrial(TChessboard* node, bool probe) {
    g_Trials.push_back({node->m_nPlies, 0, 0, 0});
    return FindMateLevel<0, false>(node, probe);
}

struct QuickerMate : ::testing::Test {
    TSearchFixture f;
    void SetUp() override {
        g_Trials.clear();
        g_TempoAt.clear();
        g_nMateAtPlies = 0;
        g_nClearTestNestingAt = 0;
        f.data->m_bGeneralScoring = 0;
    }
    TChessboard& Root(uint16_t plies) {
        TChessboard& root = f.SetRoot("k7/8/8/8/8/8/7R/3K4 w - - 0 1", plies);
        root.m_nFlags112 &= uint16_t(~0x800);
        return root;
    }
};

TEST_F(QuickerMate, ExtensionGrantedSixPliesBeforeTheLastBudget) {
    TChessboard& root = Root(31);
    const uint64_t nodes = f.problem.m_nNodes.load();
    const TChessboard before = root;
    EXPECT_FALSE((LookForQuickerMate<11, RecordingTrial>(&root)));
    const int16_t expected[6][2] = {{15, 0}, {14, 0}, {13, 13}, {12, 12}, {11, 11}, {10, 10}};
    ASSERT_EQ(g_Trials.size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(g_Trials[k].plies, 2 * k + 1);
        EXPECT_EQ(g_Trials[k].cut, expected[k][0]) << "budget " << 2 * k + 1;
        EXPECT_EQ(g_Trials[k].extension, expected[k][1]) << "budget " << 2 * k + 1;
        EXPECT_EQ(g_Trials[k].nesting, 1);
    }
    EXPECT_EQ(f.problem.m_nNodes.load(), nodes);
    EXPECT_EQ(std::memcmp(&root, &before, sizeof root), 0);
    EXPECT_EQ(f.data->m_nQuickerMateNesting, 0);
    EXPECT_EQ(f.data->m_shQuickerMateSavedMoves, 0);
    EXPECT_EQ(f.data->m_shAdditionalMoves, 0);
}

TEST_F(QuickerMate, NoExtensionWhenTheRestIsShort) {
    TChessboard& root = Root(15); // at budget 5 only 10 plies would be cut
    EXPECT_FALSE((LookForQuickerMate<11, RecordingTrial>(&root)));
    ASSERT_EQ(g_Trials.size(), 6u);
    for (const TTrialRecord& t : g_Trials)
        EXPECT_EQ(t.extension, 0);
}

TEST_F(QuickerMate, GeneralScoringLimitsTheExtensionToALonePiece) {
    f.data->m_bGeneralScoring = 1;
    TChessboard& root = Root(31); // a lone white rook against a bare king still gets it
    EXPECT_FALSE((LookForQuickerMate<11, RecordingTrial>(&root)));
    EXPECT_EQ(g_Trials[2].extension, 13);
    g_Trials.clear();
    f.SetRoot("k7/8/8/8/8/8/7R/3K2B1 w - - 0 1", 31);
    EXPECT_FALSE((LookForQuickerMate<11, RecordingTrial>(f.root)));
    EXPECT_EQ(g_Trials[2].extension, 0);
    // A black officer takes it away too, but only while the general scorer
    // was the last one chosen.
    for (uint8_t general : {1, 0}) {
        g_Trials.clear();
        f.data->m_bGeneralScoring = general;
        f.SetRoot("k7/8/8/8/8/8/7R/3K2n1 w - - 0 1", 31);
        f.root->m_nFlags112 &= uint16_t(~0x800);
        EXPECT_FALSE((LookForQuickerMate<11, RecordingTrial>(f.root)));
        ASSERT_EQ(g_Trials.size(), 6u);
        EXPECT_EQ(g_Trials[2].extension, general ? 0 : 13);
    }
}

TEST_F(QuickerMate, StopsAtTheFirstProvenBudgetAndNeverBeyondThePlies) {
    TChessboard& root = Root(31);
    g_nMateAtPlies = 7;
    EXPECT_TRUE((LookForQuickerMate<11, RecordingTrial>(&root)));
    EXPECT_EQ(g_Trials.size(), 4u);
    g_Trials.clear();
    Root(6); // an even ply count: the budgets stop at 5
    EXPECT_FALSE((LookForQuickerMate<19, RecordingTrial>(f.root)));
    ASSERT_EQ(g_Trials.size(), 3u);
    EXPECT_EQ(g_Trials.back().plies, 5);
}

TEST_F(QuickerMate, NestedSearchAddsItsCutAndRestoresIt) {
    TChessboard& root = Root(21);
    f.data->m_nQuickerMateNesting = 1;
    f.data->m_shQuickerMateSavedMoves = 4;
    f.data->m_shAdditionalMoves = 2;
    EXPECT_FALSE((LookForQuickerMate<3, RecordingTrial>(&root)));
    ASSERT_EQ(g_Trials.size(), 2u);
    EXPECT_EQ(g_Trials[0].cut, 4 + 10);
    EXPECT_EQ(g_Trials[0].extension, 2 + 10);
    EXPECT_EQ(g_Trials[1].cut, 4 + 10 + 9);
    EXPECT_EQ(g_Trials[1].extension, 2 + 9);
    EXPECT_EQ(f.data->m_nQuickerMateNesting, 1);
    EXPECT_EQ(f.data->m_shQuickerMateSavedMoves, 4);
    EXPECT_EQ(f.data->m_shAdditionalMoves, 2);
}

TEST_F(QuickerMate, DispatcherBudgets) {
    TChessboard& root = Root(3);
    const uint64_t nodes = f.problem.m_nNodes.load();
    EXPECT_FALSE(LookForQuickerMateByDepth(&root, 0));
    EXPECT_FALSE(LookForQuickerMateByDepth(&root, 19));
    EXPECT_EQ(f.problem.m_nNodes.load(), nodes);
    // 1.Kb6 Kb8 2.Rh8#: found with the budget of three plies.
    f.SetRoot("k7/8/2K5/8/8/8/8/7R w - - 0 1", 5);
    EXPECT_FALSE(LookForQuickerMateByDepth(f.root, 2)); // budget 1 only
    EXPECT_TRUE(LookForQuickerMateByDepth(f.root, 4));
    EXPECT_EQ(f.root->m_nPlies, 5);
}

TEST_F(QuickerMate, OneBudgetSearchesAtMostNinePliesOnce) {
    TChessboard& root = Root(15);
    const uint64_t nodes = f.problem.m_nNodes.load();
    EXPECT_FALSE(LookForQuickerMateOneBudget<RecordingTrial>(&root));
    ASSERT_EQ(g_Trials.size(), 1u);
    EXPECT_EQ(g_Trials[0].plies, 9);
    EXPECT_EQ(g_Trials[0].cut, 3); // the three moves the budget saves
    EXPECT_EQ(f.problem.m_nNodes.load(), nodes);
    EXPECT_EQ(f.data->m_nQuickerMateNesting, 0);
    g_Trials.clear();
    g_nMateAtPlies = 7;
    EXPECT_TRUE(LookForQuickerMateOneBudget<RecordingTrial>(&Root(7)));
    ASSERT_EQ(g_Trials.size(), 1u);
    EXPECT_EQ(g_Trials[0].plies, 7);
}

TEST_F(QuickerMate, OnePlyNodeTriesOnlyTheFirstBudget) {
    TChessboard& root = Root(1);
    EXPECT_FALSE((LookForQuickerMate<19, RecordingTrial>(&root)));
    ASSERT_EQ(g_Trials.size(), 1u);
    EXPECT_EQ(g_Trials[0].plies, 1);
}

// A one-ply node under the sweeping rook has a budget of one ply only in the
// outermost call (the rule reads the nesting as the call raises it); a call
// with no budget searches nothing and leaves the bookkeeping as a searching
// call of the same depth would.
TEST_F(QuickerMate, BudgetRuleCallWithoutABudgetLeavesTheBookkeepingOfItsDepth) {
    TChessboard& root = f.SetRoot("k7/8/8/8/8/8/7R/3K4 w - - 0 1", 1, 1, SH_SWEEPINGWHITEROOK);
    root.m_nFlags114 &= uint16_t(~0x204);
    int budget = -1;
    f.data->m_pQuickerMateRoot = nullptr;
    EXPECT_FALSE((LookForQuickerMateWithinBudgetRule<RecordingTrial>(&root, &budget)));
    EXPECT_EQ(budget, 1);
    ASSERT_EQ(g_Trials.size(), 1u);
    EXPECT_EQ(g_Trials[0].nesting, 1);
    EXPECT_EQ(f.data->m_pQuickerMateRoot, &root);
    EXPECT_EQ(f.data->m_nQuickerMateRootPlies, 1);

    g_Trials.clear();
    f.data->m_nQuickerMateNesting = 1;
    f.data->m_shQuickerMateSavedMoves = 4;
    f.data->m_shAdditionalMoves = 2;
    f.data->m_pQuickerMateRoot = nullptr;
    EXPECT_FALSE((LookForQuickerMateWithinBudgetRule<RecordingTrial>(&root, &budget)));
    EXPECT_EQ(budget, 0);
    EXPECT_TRUE(g_Trials.empty());
    EXPECT_EQ(f.data->m_nQuickerMateNesting, 1);
    EXPECT_EQ(f.data->m_shQuickerMateSavedMoves, 4);
    EXPECT_EQ(f.data->m_shAdditionalMoves, 2);
    EXPECT_EQ(f.data->m_pQuickerMateRoot, nullptr);

    // Outermost again, with the heuristic off: no budget, and the call still
    // marks its node as the quicker-mate root with no saved or added moves.
    f.data->m_nQuickerMateNesting = 0;
    root.m_nHeuristics = 0;
    EXPECT_FALSE((LookForQuickerMateWithinBudgetRule<RecordingTrial>(&root, &budget)));
    EXPECT_EQ(budget, 0);
    EXPECT_TRUE(g_Trials.empty());
    EXPECT_EQ(f.data->m_nQuickerMateNesting, 0);
    EXPECT_EQ(f.data->m_shQuickerMateSavedMoves, 0);
    EXPECT_EQ(f.data->m_shAdditionalMoves, 0);
    EXPECT_EQ(f.data->m_pQuickerMateRoot, &root);
}

TEST_F(QuickerMate, MateInTwoInAnElevenPlyNodeIsFoundAtTheSecondBudget) {
    // 1.Kb6 Kb8 2.Rh8#.
    TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7R w - - 0 1", 11);
    const uint64_t nodes = f.problem.m_nNodes.load();
    EXPECT_TRUE((LookForQuickerMate<11, RealTrial>(&root)));
    ASSERT_EQ(g_Trials.size(), 2u);
    EXPECT_EQ(g_Trials[1].plies, 3);
    EXPECT_EQ(root.m_nPlies, 11);
    EXPECT_EQ(f.problem.m_nNodes.load(), nodes);
    EXPECT_EQ(f.data->m_nQuickerMateNesting, 0);
}

TEST_F(QuickerMate, TempoTestWaitsWhileTheHeuristicsTestRuns) {
    // Pass 1, White not in check, the slots complete: the tempo test is due
    // from budget 11 (a third of the 31 plies) on.
    TChessboard& root = f.SetRoot("k7/8/8/8/8/8/7R/3K4 w - - 0 1", 31, 1);
    root.m_nFlags112 &= uint16_t(~0x800);
    ASSERT_TRUE(root.m_bSlotsComplete);
    EXPECT_FALSE((LookForQuickerMate<19, RecordingTrial, RecordingTempo>(&root)));
    ASSERT_EQ(g_TempoAt.size(), 1u);
    EXPECT_EQ(g_TempoAt[0], 5u); // after the budgets 1 to 9

    g_Trials.clear();
    g_TempoAt.clear();
    f.data->m_nHeuristicsTestNesting = 1;
    g_nClearTestNestingAt = 11; // the test ends during budget 11
    EXPECT_FALSE((LookForQuickerMate<19, RecordingTrial, RecordingTempo>(&root)));
    ASSERT_EQ(g_TempoAt.size(), 1u);
    EXPECT_EQ(g_TempoAt[0], 6u); // tried before budget 13 instead

    // Never while the test runs; and never in pass 2.
    g_Trials.clear();
    g_TempoAt.clear();
    f.data->m_nHeuristicsTestNesting = 1;
    g_nClearTestNestingAt = 0;
    EXPECT_FALSE((LookForQuickerMate<19, RecordingTrial, RecordingTempo>(&root)));
    EXPECT_TRUE(g_TempoAt.empty());
    f.data->m_nHeuristicsTestNesting = 0;
    root.m_nRelaxStage = 2;
    EXPECT_FALSE((LookForQuickerMate<19, RecordingTrial, RecordingTempo>(&root)));
    EXPECT_TRUE(g_TempoAt.empty());
}

// A tempo test that runs a quicker-mate search of its own on a later node:
// with the nesting lowered around it, that search counts as outermost.
TChessboard* g_pTempoNode = nullptr;
bool TempoWithItsOwnSearch(TChessboard*) {
    EXPECT_EQ(g_pTempoNode->m_pSearchData->m_nQuickerMateNesting, 0);
    EXPECT_FALSE((LookForQuickerMate<1, RecordingTrial>(g_pTempoNode)));
    return false;
}
struct TRootRecord {
    const TChessboard* root;
    uint16_t plies;
};
std::vector<TRootRecord> g_Roots;
int8_t RootRecordingTrial(TChessboard* node, bool) {
    g_Roots.push_back({node->m_pSearchData->m_pQuickerMateRoot, node->m_pSearchData->m_nQuickerMateRootPlies});
    return 0;
}

// The search the tempo test ran has ended: the budgets after it still run
// under the outer search, which the record of the outermost search names.
TEST_F(QuickerMate, RecordOfTheOutermostSearchOutlivesASearchInsideTheTempoTest) {
    TChessboard& root = f.SetRoot("k7/8/8/8/8/8/7R/3K4 w - - 0 1", 31, 1);
    root.m_nFlags112 &= uint16_t(~0x800);
    ASSERT_TRUE(root.m_bSlotsComplete);
    TChessboard& later = f.Play(f.Play(root, "h2h3"), "a8b8");
    g_pTempoNode = &later;
    g_Roots.clear();
    EXPECT_FALSE((LookForQuickerMate<19, RootRecordingTrial, TempoWithItsOwnSearch>(&root)));
    ASSERT_EQ(g_Trials.size(), 1u); // the tempo test's own search ran
    ASSERT_GT(g_Roots.size(), 5u);
    for (const TRootRecord& r : g_Roots) {
        EXPECT_EQ(r.root, &root);
        EXPECT_EQ(r.plies, 31);
    }
    EXPECT_EQ(f.data->m_nQuickerMateNesting, 0);
}

bool NoTempo(TChessboard*) {
    return false;
}

TEST_F(QuickerMate, BoundedProbeTriesUpToTwoPliesLessAndRestoresBothCounters) {
    TChessboard& root = Root(15);
    f.problem.m_bQuickBestDefence = 0;
    const uint64_t nodes = f.problem.m_nNodes.load(), nodes2 = f.problem.m_nNodes2.load();
    EXPECT_FALSE((LookForBoundedQuickerMateWith<2, RecordingTrial, NoTempo>(&root)));
    ASSERT_EQ(g_Trials.size(), 7u);
    for (size_t k = 0; k < g_Trials.size(); ++k)
        EXPECT_EQ(g_Trials[k].plies, 2 * k + 1);
    EXPECT_EQ(f.problem.m_nNodes.load(), nodes);
    EXPECT_EQ(f.problem.m_nNodes2.load(), nodes2);
    EXPECT_EQ(root.m_nPlies, 15);

    // The top level of the analysis puts back only the solve's counter.
    g_Trials.clear();
    EXPECT_FALSE((LookForBoundedQuickerMateWith<1, RecordingTrial, NoTempo>(&root)));
    EXPECT_EQ(f.problem.m_nNodes.load(), nodes);
    EXPECT_EQ(f.problem.m_nNodes2.load(), nodes2 + 70);

    // With the quick setting the position's budget holds: no heuristics cap it at 11.
    g_Trials.clear();
    f.problem.m_bQuickBestDefence = 1;
    root.m_nFlags114 &= uint16_t(~0x4); // not a new board: the solve's cap does not apply
    EXPECT_FALSE((LookForBoundedQuickerMateWith<2, RecordingTrial, NoTempo>(&root)));
    ASSERT_FALSE(g_Trials.empty());
    EXPECT_EQ(g_Trials.back().plies, 11);
}

TEST_F(QuickerMate, BoundedProbeGivesUpWhileAShortMateProbeRuns) {
    TChessboard& root = Root(15);
    f.data->m_nShortMateNesting = 1;
    EXPECT_FALSE((LookForBoundedQuickerMateWith<2, RecordingTrial, NoTempo>(&root)));
    EXPECT_FALSE(LookForBoundedQuickerMate<2>(&root));
    EXPECT_TRUE(g_Trials.empty());
    EXPECT_EQ(f.data->m_nQuickerMateNesting, 0);
    f.data->m_nShortMateNesting = 0;
}

TEST_F(QuickerMate, BoundedProbeOfTheAnalysisFindsARealMate) {
    f.SetRoot("k7/8/2K5/8/8/8/8/7R w - - 0 1", 5);
    f.problem.m_bQuickBestDefence = 0;
    EXPECT_TRUE(LookForBoundedQuickerMate<2>(f.root));
    EXPECT_EQ(f.root->m_nPlies, 5);
}

// What a quicker-mate call leaves behind, and its answer.
struct TCallTrace {
    bool mate;
    int budget;
    uint8_t nesting;
    int16_t saved, added;
    const TChessboard* root;
    uint16_t rootPlies, mark2, mark4;
    uint64_t nodes, own;
    TChessboard node;
};
TCallTrace TraceBudgetRuleCall(TChessboard& node, bool reference) {
    TSearchData& sd = *node.m_pSearchData;
    TCallTrace t{};
    t.mate = reference ? LookForQuickerMateWithinBudgetRule<RealTrial>(&node, &t.budget)
                       : LookForQuickerMateWithinBudgetRule<>(&node, &t.budget);
    t.nesting = sd.m_nQuickerMateNesting;
    t.saved = sd.m_shQuickerMateSavedMoves;
    t.added = sd.m_shAdditionalMoves;
    t.root = sd.m_pQuickerMateRoot;
    t.rootPlies = sd.m_nQuickerMateRootPlies;
    t.mark2 = sd.m_aDepthMark[2];
    t.mark4 = sd.m_aDepthMark[4];
    t.nodes = node.m_pProblem->m_nNodes.load();
    t.own = node.m_pProblem->m_nNodes.OwnCount();
    t.node = node;
    return t;
}

// The first budget's trial is the mate-in-one test, made without the frame of
// the level (and, with three plies left, where the budget rule allows budget 1
// alone, without the frame of the scope too). The search answers and leaves
// the search data, the node and the node count as the scope and the attacker
// level do for every budget, outermost or nested, after every White move and
// Black reply of a few roots (with five plies left too, where budget 3
// follows); and mates are met, and not met.
TEST_F(QuickerMate, SoleOnePlyBudgetAnswersAsTheAttackerLevel) {
    struct TEntry {
        uint8_t nesting;
        int16_t saved, added;
    };
    // Outermost; nested without added moves, with added moves that the cut
    // leaves at or below 0, and with added moves in use (the level then
    // probes its registers).
    const TEntry entries[] = {{0, 0, 0}, {1, 4, 0}, {1, 3, -5}, {1, 2, -1}, {2, 6, 2}};
    const struct {
        const char* fen;
        uint16_t plies; // at the root; two fewer after the move and the reply
    } roots[] = {
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 5},
        {"6k1/5ppp/8/8/8/8/5PPP/3QR1K1 w - - 0 1", 5},
        {"r1b2rk1/ppq2ppp/2n1pn2/3p4/1bPP4/2NBPN2/PPQ2PPP/R1B2RK1 w - - 0 1", 5},
        {"7k/5Q2/6K1/8/8/8/8/1b6 w - - 0 1", 5},
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 7},
        {"7k/5Q2/6K1/8/8/8/8/1b6 w - - 0 1", 7},
    };
    int positions = 0, mates = 0;
    for (const auto& [fen, plies] : roots) {
        TChessboard& root = f.SetRoot(fen, plies);
        root.m_nFlags112 &= uint16_t(~0x800);
        f.ForEachReplyPosition(root, [&](TChessboard& node) {
            ASSERT_EQ(node.m_nPlies, plies - 2);
            ++positions;
            for (const TEntry& e : entries) {
                TCallTrace traces[2];
                for (int reference = 1; reference >= 0; --reference) {
                    f.data->m_nQuickerMateNesting = e.nesting;
                    f.data->m_shQuickerMateSavedMoves = e.saved;
                    f.data->m_shAdditionalMoves = e.added;
                    f.data->m_pQuickerMateRoot = nullptr;
                    f.data->m_nQuickerMateRootPlies = 99;
                    f.data->m_aDepthMark[2] = 17;
                    f.data->m_aDepthMark[4] = 23;
                    f.data->m_aDepthMark[6] = 29;
                    traces[reference] = TraceBudgetRuleCall(node, reference != 0);
                }
                const TCallTrace &ref = traces[1], &lean = traces[0];
                const std::string where = std::string(fen) + " (" + std::to_string(plies) + ") after " + f.MoveText(node.m_pPrev->m_LastMove) +
                                          " " + f.MoveText(node.m_LastMove) + ", entry nesting " +
                                          std::to_string(e.nesting) + " added " + std::to_string(e.added);
                EXPECT_EQ(lean.mate, ref.mate) << where;
                EXPECT_EQ(lean.budget, ref.budget) << where;
                EXPECT_EQ(lean.nesting, ref.nesting) << where;
                EXPECT_EQ(lean.saved, ref.saved) << where;
                EXPECT_EQ(lean.added, ref.added) << where;
                EXPECT_EQ(lean.root, ref.root) << where;
                EXPECT_EQ(lean.rootPlies, ref.rootPlies) << where;
                EXPECT_EQ(lean.mark2, ref.mark2) << where;
                EXPECT_EQ(lean.mark4, ref.mark4) << where;
                EXPECT_EQ(lean.nodes, ref.nodes) << where;
                EXPECT_EQ(lean.own, ref.own) << where;
                EXPECT_EQ(std::memcmp(&lean.node, &ref.node, sizeof(TChessboard)), 0) << where;
                mates += ref.mate ? 1 : 0;
            }
        });
    }
    f.data->m_nQuickerMateNesting = 0;
    f.data->m_shQuickerMateSavedMoves = 0;
    f.data->m_shAdditionalMoves = 0;
    EXPECT_GT(positions, 500);
    EXPECT_GT(mates, 50);
    EXPECT_LT(mates, positions * 5 - 50);
}

} // namespace

}  // namespace search_findmate_quicker_mate_test
