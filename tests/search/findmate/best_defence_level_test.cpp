// The best-defence variant of the attacker level: its two node counters and
// what it records of the positions it analysed.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "chess/movegen/mate_in_one.h"
#include "search/findmate/analysed_positions.h"
#include "search/findmate/findmate_levels.h"
#include "support/search_fixture.h"

namespace search_findmate_best_defence_level_test {

namespace {

// The best-defence attacker level below the top defender level, moves log off.
int AttackBestDefence(TChessboard* node, bool probeRegister) {
    return FindMateLevel<2, false>(node, probeRegister);
}

TEST(BestDefenceLevel, OnePlyCountsInBothCountersAndRecordsNothing) {
    const char* fens[] = {"k7/8/1K6/8/8/8/8/7R w - - 0 1", "k7/8/8/8/8/8/8/K6R w - - 0 1"};
    for (const char* fen : fens) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(fen, 1);
        f.problem.m_bUseAnalysedPositions = 1; // an analysis is running
        const uint64_t nodes = f.problem.m_nNodes.load(), nodes2 = f.problem.m_nNodes2.load();
        const int expected = IsMateInOne(root) ? 1 : 0;
        EXPECT_EQ(AttackBestDefence(&root, false) > 0 ? 1 : 0, expected) << fen;
        EXPECT_EQ(f.problem.m_nNodes.load(), nodes + 1) << fen;
        EXPECT_EQ(f.problem.m_nNodes2.load(), nodes2 + 1) << fen;
        EXPECT_TRUE(f.problem.ObservedPositions().empty()) << fen;
    }
}

TEST(BestDefenceLevel, TheSolvingVariantLeavesTheSecondCounter) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/1K6/8/8/8/8/7R w - - 0 1", 1);
    const uint64_t nodes2 = f.problem.m_nNodes2.load();
    EXPECT_GT(Attack(&root, false), 0);
    EXPECT_EQ(f.problem.m_nNodes2.load(), nodes2);
}

// The refutations the top level reported, as UCI texts.
std::vector<std::string> g_vReported;
void OnRefutation(uint32_t move, const char* text, uint32_t, const wchar_t*) {
    g_vReported.push_back(TSearchFixture::MoveText(TMove::FromU32(move)) + " " + text);
}

// The top level of an analysis of the played position (Black to move).
struct TAnalysis {
    TSearchFixture f;
    TChessboard* node;
    explicit TAnalysis(const char* fen, uint16_t plies) {
        node = &f.SetRoot(fen, plies);
        f.problem.m_bUseAnalysedPositions = 1;
        f.problem.m_pfnOnRefutationsFound = &OnRefutation;
        f.data->m_shBestDefenceRootPlies = int16_t(plies);
        g_vReported.clear();
    }
    int Run() { return FindDefenceLevel<1, false>(node); }
    int Marked() const {
        int n = 0;
        const TBestDefenceRecord* found = f.problem.BestDefencesIfMade();
        if (!found) return 0;
        for (bool bit : found->m_vBestDefenceBits)
            n += bit;
        return n;
    }
};

TEST(BestDefenceTopLevel, EveryReplyMatedMarksOneBestDefence) {
    // ...Kh7 2.Rh1#, ...a6 or ...a5 2.Rh1#.
    TAnalysis a("7k/p4K2/8/8/8/8/8/6R1 b - - 0 1", 2);
    ASSERT_TRUE(a.f.problem.BestDefences().m_vBestDefences.empty());
    EXPECT_EQ(a.Run(), 1);
    ASSERT_EQ(a.f.problem.BestDefences().m_vBestDefences.size(), 1u);
    EXPECT_EQ(a.Marked(), 1);
    EXPECT_TRUE(g_vReported.empty());
    // Every reply's search was counted for the ranking.
    EXPECT_EQ(a.f.problem.BestDefences().m_mapDefenceNodeCounts.size(), 3u);
}

TEST(BestDefenceTopLevel, EveryRefutationIsReportedAndASecondRunSkipsThem) {
    // ...Kg8 and ...Kh7 both escape a mate in one.
    TAnalysis a("7k/8/5K2/8/8/8/8/R7 b - - 0 1", 2);
    EXPECT_EQ(a.Run(), 0);
    ASSERT_EQ(g_vReported.size(), 2u);
    EXPECT_EQ(a.f.problem.BestDefences().m_vBestDefences.size(), 2u);
    EXPECT_EQ(a.Marked(), 0);
    std::set<std::string> reported;
    for (const std::string& line : g_vReported) {
        EXPECT_GT(line.size(), 5u) << "the move's text goes with it";
        reported.insert(line.substr(0, 4));
    }
    EXPECT_EQ(reported, (std::set<std::string>{"h8g8", "h8h7"}));

    const uint64_t nodes2 = a.f.problem.m_nNodes2.load();
    g_vReported.clear();
    EXPECT_EQ(a.Run(), 0);
    EXPECT_TRUE(g_vReported.empty()); // known refutations are not searched again
    EXPECT_EQ(a.f.problem.m_nNodes2.load(), nodes2);
    EXPECT_EQ(a.f.problem.BestDefences().m_vBestDefences.size(), 2u);
}

TEST(BestDefenceTopLevel, TheMarkedDefenceIsAnalysedAgainInALaterRun) {
    TAnalysis a("7k/p4K2/8/8/8/8/8/6R1 b - - 0 1", 2);
    ASSERT_EQ(a.Run(), 1);
    const uint64_t nodes2 = a.f.problem.m_nNodes2.load();
    EXPECT_EQ(a.Run(), 1);
    EXPECT_GT(a.f.problem.m_nNodes2.load(), nodes2); // every reply searched again
    EXPECT_EQ(a.Marked(), 1);
}

TEST(BestDefenceTopLevel, ARegisterNoMateEndsTheLevelAndQuickProofsRankNothing) {
    // ...a6 and ...a5 are proven by the bounded quicker mate (2.Rh1#), whose
    // nodes do not count as analysis; the register knows ...Kh7 as not mated.
    TAnalysis a("7k/p4K2/8/8/8/8/8/6R1 b - - 0 1", 4);
    a.node->m_nRootPlies = 11;
    a.f.problem.m_TempRegister.Add(3, a.f.Play(*a.node, "h8h7"), false);
    EXPECT_EQ(a.Run(), 0);
    EXPECT_TRUE(g_vReported.empty());
    // No reply cost analysis nodes: nothing is marked, no count is kept.
    EXPECT_EQ(a.Marked(), 0);
    EXPECT_TRUE(a.f.problem.BestDefences().m_mapDefenceNodeCounts.empty());
}

TEST(BestDefenceInnerLevel, ARegisterMateNotOnRecordIsSearchedAndMeasured) {
    // Below the top a register mate stands only for a position already
    // analysed; the others are searched, so that their cost is counted and
    // recorded, and not proven by the quicker-mate gate.
    TAnalysis a("7k/p4K2/8/8/8/8/8/6R1 b - - 0 1", 4);
    a.f.data->m_shBestDefenceRootPlies = 6; // the analysed position is above
    a.node->m_nRootPlies = 11;
    for (const char* reply : {"h8h7", "a7a6", "a7a5"})
        a.f.problem.m_TempRegister.Add(3, a.f.Play(*a.node, reply), true);
    const uint64_t nodes2 = a.f.problem.m_nNodes2.load();
    EXPECT_EQ((FindDefenceLevel<2, false>(a.node)), 1);
    EXPECT_GT(a.f.problem.m_nNodes2.load(), nodes2);
    EXPECT_FALSE(a.f.problem.ObservedPositions().empty());
}

TEST(BestDefenceTopLevel, NoLegalReplyRanksNothing) {
    for (const auto& [fen, expected] : {std::pair<const char*, int>{"k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", 0},
                                        std::pair<const char*, int>{"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 1}}) {
        TAnalysis a(fen, 2);
        EXPECT_EQ(a.Run(), expected) << fen;
        EXPECT_TRUE(a.f.problem.BestDefences().m_vBestDefences.empty()) << fen;
    }
}

TEST(AnalysedPositions, TheLookupAddsTheStoredCostAndTheCountingFormBothCounters) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/1K6/8/8/8/8/7R w - - 0 1", 3);
    EXPECT_FALSE(LookupAnalysedPosition(&f.problem, &root, 5, 7, true)); // nothing on record
    f.problem.m_nNodes2 = 100;
    f.problem.RecordObservedPosition(root.m_aBoard, 5, 7, 60); // 40 nodes under word 5, key 7
    const uint64_t nodes = f.problem.m_nNodes.load();
    EXPECT_FALSE(LookupAnalysedPosition(&f.problem, &root, 7, 5, true)); // word and key swapped
    EXPECT_TRUE(LookupAnalysedPosition(&f.problem, &root, 5, 7, false));
    EXPECT_EQ(f.problem.m_nNodes.load(), nodes + 40);
    EXPECT_EQ(f.problem.m_nNodes2.load(), 100u);
    EXPECT_TRUE(LookupAnalysedPosition(&f.problem, &root, 5, 7, true));
    EXPECT_EQ(f.problem.m_nNodes.load(), nodes + 80);
    EXPECT_EQ(f.problem.m_nNodes2.load(), 140u);
}

TEST(AnalysedPositions, ThreadsRecordAndLookUpTogether) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/1K6/8/8/8/8/7R w - - 0 1", 3);
    f.problem.m_nNodes2 = 1;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            uint8_t board[64];
            std::memcpy(board, root.m_aBoard, 64);
            for (int i = 0; i < 200; ++i) {
                board[16 + (i % 40)] = uint8_t(i & 1 ? WP : EMPTY);
                f.problem.RecordObservedPosition(board, uint32_t(t), uint32_t(i % 7), 0);
                LookupAnalysedPosition(&f.problem, &root, uint32_t(t), uint32_t(i % 7), true);
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(f.problem.ObservedPositions().size(), 28u);
}

} // namespace

}  // namespace search_findmate_best_defence_level_test
