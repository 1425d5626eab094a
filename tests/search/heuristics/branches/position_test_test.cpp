#include "search/heuristics/branches/position_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/heuristics/branches/material_cutoffs.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_heuristics_branches_position_test_test {

namespace {

// A root with White to move, `plies` left both at the node and at the root.
struct TestNode {
    TStandaloneBoard node;
    TestNode(const char* fen, int plies, uint32_t word = 0) {
        SetRootFromFEN(node, fen, plies);
        node.m_nHeuristics = word;
    }
    uint8_t Test() { return TestSpecialHeuristics(node, nullptr); }
    uint8_t Nesting() const { return node.m_pSearchData->m_nHeuristicsTestNesting; }
};

TEST(SpecialHeuristicsTest, WithoutBitsShortProblemsOnlyKnowTheMatedWhiteKing) {
    // Back-rank mate of the white king.
    TestNode mated("k7/8/8/8/8/8/5PPP/3r2K1 w - - 0 1", 5);
    EXPECT_EQ(mated.Test(), SHTEST_MATEIMPOSSIBLE);
    // The queen takes the checker.
    TestNode parried("k7/8/8/8/8/8/3Q1PPP/3r2K1 w - - 0 1", 5);
    EXPECT_EQ(parried.Test(), SHTEST_PASSED);
    // The bishop blocks on f1.
    TestNode blocked("k7/8/8/8/8/8/4BPPP/r5K1 w - - 0 1", 5);
    EXPECT_EQ(blocked.Test(), SHTEST_PASSED);
    // A lone rook far from the black king on the edge: the cut-offs do not run
    // with 5 plies or fewer.
    TestNode lone("k7/8/8/8/8/8/8/1R5K w - - 0 1", 5);
    EXPECT_EQ(lone.Test(), SHTEST_PASSED);
    EXPECT_EQ(lone.Nesting(), 0);
}

TEST(SpecialHeuristicsTest, DoubleCheckWithoutFlightIsMateWhateverCanTake) {
    // Rook e1 and knight f2 give check; the queen could take either.
    TestNode node("k7/8/8/8/8/8/4QnPP/4r2K w - - 0 1", 5);
    ASSERT_EQ(node.node.m_chWhiteCheck, 64);
    EXPECT_FALSE(CanWhiteCaptureOrBlockChecker(node.node));
    EXPECT_EQ(node.Test(), SHTEST_MATEIMPOSSIBLE);
    TestNode single("k7/8/8/8/8/8/4Q1PP/4r2K w - - 0 1", 5);
    EXPECT_TRUE(CanWhiteCaptureOrBlockChecker(single.node));
    EXPECT_EQ(single.Test(), SHTEST_PASSED);
}

TEST(SpecialHeuristicsTest, CheckingPawnTakenEnPassant) {
    // Black's d7-d5 checks the king on e4; e5xd6 parries it.
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/3p4/8/4P3/4K3/8/8/8 b - - 0 1", 6);
    MadeMove reply = PlayBlack(root, Mv("d7", "d5"), false);
    TChessboard& node = *reply.node;
    ASSERT_EQ(node.m_chWhiteCheck, Sq("d5"));
    EXPECT_TRUE(CanWhiteCaptureOrBlockChecker(node));
}

TEST(SpecialHeuristicsTest, LoneRookAgainstAnEdgeKing) {
    // d = 7, e = 0: impossible exactly when 5 > m.
    for (int plies : {7, 9}) {
        TestNode node("k7/8/8/8/8/8/8/1R5K w - - 0 1", plies);
        const int m = (plies + 1) / 2;
        EXPECT_EQ(node.Test(), 7 - 2 > m ? SHTEST_MATEIMPOSSIBLE : SHTEST_PASSED) << plies;
    }
    // With 5 plies at the root a heuristic bit lets the cut-offs run (one
    // without a branch of its own: the kings-near branch would cut first).
    TestNode withBit("k7/8/8/8/8/8/8/1R5K w - - 0 1", 5, SH_FINDFORCEDMATE);
    EXPECT_EQ(withBit.Test(), SHTEST_MATEIMPOSSIBLE);
    // Kings close together: nothing fires, White has a rook.
    TestNode close("k7/8/1K6/8/8/8/8/7R w - - 0 1", 7);
    EXPECT_EQ(close.Test(), SHTEST_PASSED);
}

TEST(SpecialHeuristicsTest, LoneRookCutOffHeldBackByAPawnNearPromotion) {
    // Seven plies: m = 4, so a pawn on the fourth to seventh rank keeps the
    // lone-rook cut-off (-2) from firing; one on the second or third does not.
    const struct {
        const char* fen;
        uint8_t verdict;
    } cases[] = {
        {"k7/8/8/8/8/8/7P/1R5K w - - 0 1", SHTEST_MATEIMPOSSIBLE},
        {"k7/8/8/8/8/7P/8/1R5K w - - 0 1", SHTEST_MATEIMPOSSIBLE},
        {"k7/8/8/8/7P/8/8/1R5K w - - 0 1", SHTEST_PASSED},
        {"k7/8/8/7P/8/8/8/1R5K w - - 0 1", SHTEST_PASSED},
        {"k7/7P/8/8/8/8/8/1R5K w - - 0 1", SHTEST_PASSED},
        // A white piece that is no pawn on the zone's ranks does not count.
        {"k7/7B/8/8/8/8/7P/1R5K w - - 0 1", SHTEST_PASSED},
    };
    for (const auto& c : cases) {
        TestNode node(c.fen, 7);
        int code = 0;
        EXPECT_EQ(ApplyMaterialCutoffs(node.node, &code), c.verdict) << c.fen;
    }
}

TEST(SpecialHeuristicsTest, BishopAndKnightAgainstACentralKing) {
    // d = 4, e = 3: impossible while 7 > m.
    TestNode node("8/8/8/3k4/8/8/8/5BNK w - - 0 1", 11);
    int code = 0;
    EXPECT_EQ(ApplyMaterialCutoffs(node.node, &code), SHTEST_MATEIMPOSSIBLE);
    EXPECT_EQ(code, -10);
    EXPECT_EQ(node.Test(), SHTEST_MATEIMPOSSIBLE);
    TestNode longer("8/8/8/3k4/8/8/8/5BNK w - - 0 1", 13);
    EXPECT_EQ(longer.Test(), SHTEST_PASSED);
}

TEST(SpecialHeuristicsTest, TwoKnightsAndABlackPawnNextToTheKing) {
    TestNode bare("k7/8/8/3NN3/8/8/8/7K w - - 0 1", 7);
    int code = 0;
    EXPECT_EQ(ApplyMaterialCutoffs(bare.node, &code), SHTEST_MATEIMPOSSIBLE);
    EXPECT_EQ(code, -9);
    TestNode pawn("k7/p7/8/3NN3/8/8/8/7K w - - 0 1", 7);
    EXPECT_EQ(ApplyMaterialCutoffs(pawn.node, &code), SHTEST_PASSED);
    EXPECT_EQ(code, 0);
}

TEST(SpecialHeuristicsTest, QueenAgainstQueenWithAFreeBlackQueen) {
    // d = 4, the black king with flights, its queen free and off its lines:
    // -13 doubts the line; any other white man but the king keeps it.
    const struct {
        const char* fen;
        uint8_t verdict;
        int code;
    } cases[] = {
        {"8/8/1q6/4k3/8/8/8/K6Q w - - 0 1", SHTEST_DOUBTFUL, -13},
        {"8/8/1q6/4k3/8/8/P7/K6Q w - - 0 1", SHTEST_PASSED, 0},
        {"8/8/1q6/4k3/8/8/8/KN5Q w - - 0 1", SHTEST_PASSED, 0},
        {"8/8/1q6/4k3/8/8/8/KR5Q w - - 0 1", SHTEST_PASSED, 0},
        {"8/8/1q6/4k3/8/8/8/K5QQ w - - 0 1", SHTEST_PASSED, 0},
    };
    for (const auto& c : cases) {
        TestNode node(c.fen, 9);
        int code = 1;
        EXPECT_EQ(ApplyMaterialCutoffs(node.node, &code), c.verdict) << c.fen;
        EXPECT_EQ(code, c.code) << c.fen;
    }
}

TEST(SpecialHeuristicsTest, MinorPieceCutoffs) {
    // Each row reaches its rule only after the earlier rules of the flow let
    // it through; the comment says which fact lets it fire.
    const struct {
        const char* fen;
        int plies;
        uint8_t verdict;
        int code;
    } cases[] = {
        // A lone bishop cannot mate a bare king.
        {"k7/8/8/8/8/8/8/B6K w - - 0 1", 7, SHTEST_MATEIMPOSSIBLE, -3},
        // The same with a pawn that cannot queen or reach the king in two moves.
        {"k7/8/8/8/8/8/P7/B6K w - - 0 1", 3, SHTEST_MATEIMPOSSIBLE, -3},
        // A black pawn beside a central king: no proof, but five flights doubt it.
        {"8/8/3p4/3k4/8/8/8/B6K w - - 0 1", 7, SHTEST_DOUBTFUL, -4},
        // A knight beside an edge king that is free to leave, four flights.
        {"3nk3/8/8/8/8/8/8/B6K w - - 0 1", 7, SHTEST_DOUBTFUL, -5},
        // Three minor pieces far from a central king with three moves left.
        {"8/8/8/3k4/8/8/8/BBN4K w - - 0 1", 5, SHTEST_MATEIMPOSSIBLE, -6},
        // Two bishops, a black knight beside the central king: only doubtful.
        {"8/8/3n4/3k4/8/8/8/BB5K w - - 0 1", 5, SHTEST_DOUBTFUL, -11},
        // Bishop and knight against a king with a safe rook, long enough for
        // the white king to come: doubtful.
        {"7r/8/8/3k1K2/8/8/8/1NB5 w - - 0 1", 15, SHTEST_DOUBTFUL, -12},
        // The rook on the king's diagonal is not safe: nothing fires.
        {"r7/8/8/3k1K2/8/8/8/1NB5 w - - 0 1", 15, SHTEST_PASSED, 0},
    };
    for (const auto& c : cases) {
        TestNode node(c.fen, c.plies);
        int code = 1;
        EXPECT_EQ(ApplyMaterialCutoffs(node.node, &code), c.verdict) << c.fen;
        EXPECT_EQ(code, c.code) << c.fen;
    }
}

// The pawn a7 shuts the black king's corner for a bishop mate (Kc7 and Bd5);
// with the blocked mark it shuts it all the more: no proof either way.
TEST(SpecialHeuristicsTest, LoneBishopAgainstABlockedPawnBesideTheKing) {
    for (const uint8_t pawn : {uint8_t(BP), uint8_t(BP | BLOCKED_PAWN_MARK)}) {
        TestNode node("k7/p7/8/8/8/8/8/B6K w - - 0 1", 7);
        node.node.m_aBoard[Sq("a7")] = pawn;
        int code = 1;
        EXPECT_EQ(ApplyMaterialCutoffs(node.node, &code), SHTEST_PASSED) << int(pawn);
        EXPECT_EQ(code, 0) << int(pawn);
    }
}

TEST(MaterialCutoffPredicates, OfficersAndQueen) {
    EXPECT_TRUE(AreBlackOfficersBoxedIn(BoardWithPieces("Kh1 ka1 rh8 bg8 ph7 pf7")));
    // The king beside the rook does not wall it in.
    EXPECT_FALSE(AreBlackOfficersBoxedIn(BoardWithPieces("Kh1 ka8 rb8 pb7 pc8")));
    const TChessboard free = BoardWithPieces("Kh1 ka8 rd4");
    EXPECT_FALSE(AreBlackOfficersBoxedIn(free));
    EXPECT_EQ(CountBlackOfficersNextToBlackKing(BoardWithPieces("Kh1 ke5 rd4 pe4 nf6 bc3")), 2);
    EXPECT_EQ(CountBlackPawnsWithinTwoOfBlackKing(BoardWithPieces("Kh1 ke5 pc3 pe7 pb5")), 2);
    // A queen in the corner behind its own pawns with every exit covered.
    // b8 and the guarded rook on c8 are its only targets.
    TChessboard trapped = BoardWithPieces("Kh1 kg6 qa8 pb7 pa7 Rc8 Bf5");
    EXPECT_TRUE(IsBlackQueenTrapped(trapped, Sq("a8")));
    EXPECT_EQ(trapped.m_aBoard[Sq("a8")], BQ);
    TChessboard open = BoardWithPieces("Kh1 kg6 qa8 pb7 pa7");
    EXPECT_FALSE(IsBlackQueenTrapped(open, Sq("a8")));
    // The rook on h8 reaches a8 once the queen has left b8 for it: a8 is no
    // refuge, and every other target is covered.
    TChessboard behind = BoardWithPieces("Kh7 Rh8 ka1 qb8 pa7 pb7 pc7");
    EXPECT_TRUE(IsBlackQueenTrapped(behind, Sq("b8")));
    EXPECT_EQ(behind.m_aBoard[Sq("b8")], BQ);
}

// A branch that calls the test again and records the depth it sees.
int g_nSeenDepth = 0;
TBranchVerdict NestedBranch(TChessboard& node, TMove*, bool& undecided) {
    g_nSeenDepth = std::max(g_nSeenDepth, int(node.m_pSearchData->m_nHeuristicsTestNesting));
    if (node.m_pSearchData->m_nHeuristicsTestNesting < 3) {
        TestSpecialHeuristics(node, nullptr);
        undecided = true;
        return TBranchVerdict::HandOn;
    }
    return TBranchVerdict::Cut;
}

TEST(SpecialHeuristicsTest, NestingCountIsRestoredAfterNestedCalls) {
    TBranchEntry& slot = g_aSpecialHeuristicBranches[8]; // SH_AREKINGSNEAR
    const TBranchEntry saved = slot;
    slot.run = &NestedBranch;
    TestNode node("k7/8/8/8/8/8/8/1R5K w - - 0 1", 9, SH_AREKINGSNEAR);
    node.node.m_pSearchData->m_nHeuristicsTestNesting = 0;
    g_nSeenDepth = 0;
    EXPECT_EQ(node.Test(), SHTEST_UNDECIDED);
    EXPECT_EQ(g_nSeenDepth, 3);
    EXPECT_EQ(node.Nesting(), 0);
    slot = saved;
}

TBranchVerdict AcceptingBranch(TChessboard&, TMove*, bool& undecided) {
    undecided = true;
    return TBranchVerdict::Accept;
}

TEST(SpecialHeuristicsTest, AcceptingBranchSkipsTheCutoffs) {
    TBranchEntry& slot = g_aSpecialHeuristicBranches[8];
    const TBranchEntry saved = slot;
    slot.run = &AcceptingBranch;
    TestNode node("k7/8/8/8/8/8/8/1R5K w - - 0 1", 7, SH_AREKINGSNEAR);
    EXPECT_EQ(node.Test(), SHTEST_PASSED); // the lone rook's proof would fire
    node.node.m_nPlies = 0;                // no plies left: no branch, the proof fires
    EXPECT_EQ(node.Test(), SHTEST_MATEIMPOSSIBLE);
    EXPECT_EQ(node.Nesting(), 0);
    slot = saved;
}

// Each entry's routine replaced by one that notes the entry and hands on.
std::vector<int> g_aCalledEntries;
template <int Entry> TBranchVerdict NotingBranch(TChessboard&, TMove*, bool&) {
    g_aCalledEntries.push_back(Entry);
    return TBranchVerdict::HandOn;
}
template <int... I> void InstallNotingBranches(std::integer_sequence<int, I...>) {
    ((g_aSpecialHeuristicBranches[I].run = &NotingBranch<I>), ...);
}

// Random words: exactly the entries with a bit on run, once each, in the
// table's order (the two-bit entry once when either bit is on).
TEST(SpecialHeuristicsTest, BranchesRunInTableOrderForEveryWord) {
    const auto saved = g_aSpecialHeuristicBranches;
    InstallNotingBranches(std::make_integer_sequence<int, kSpecialHeuristicBranchCount>{});
    TestNode node("k7/8/8/8/8/8/8/1R5K w - - 0 1", 5);
    std::mt19937 rng(81);
    for (int n = 0; n < 2000; ++n) {
        const uint32_t word = n == 0 ? ~uint32_t(0) : uint32_t(rng()) & uint32_t(rng());
        node.node.m_nHeuristics = word & ~uint32_t(SH_3MOVESTOMATE);
        std::vector<int> expected;
        for (int i = 0; i < kSpecialHeuristicBranchCount; ++i)
            if (node.node.m_nHeuristics & saved[i].bits) expected.push_back(i);
        g_aCalledEntries.clear();
        node.Test();
        ASSERT_EQ(g_aCalledEntries, expected) << std::hex << word;
    }
    // A null routine is passed over, the others still run.
    g_aSpecialHeuristicBranches[2].run = nullptr;
    node.node.m_nHeuristics = saved[1].bits | saved[2].bits | saved[19].bits;
    g_aCalledEntries.clear();
    node.Test();
    EXPECT_EQ(g_aCalledEntries, (std::vector<int>{1, 19}));
    g_aSpecialHeuristicBranches = saved;
}

// The entry whose noting routine answers g_Verdict; the others hand on.
int g_nDecidingEntry = -1;
TBranchVerdict g_Verdict = TBranchVerdict::HandOn;
template <int Entry> TBranchVerdict DecidingBranch(TChessboard&, TMove*, bool&) {
    g_aCalledEntries.push_back(Entry);
    return Entry == g_nDecidingEntry ? g_Verdict : TBranchVerdict::HandOn;
}
template <int... I> void InstallDecidingBranches(std::integer_sequence<int, I...>) {
    ((g_aSpecialHeuristicBranches[I].run = &DecidingBranch<I>), ...);
}

// A cut or an acceptance from the word's first, second, ... sixth entry
// ends the walk there with its answer; the entries after it never run.
TEST(SpecialHeuristicsTest, CutOrAcceptanceEndsTheWalkAtAnyEntry) {
    const auto saved = g_aSpecialHeuristicBranches;
    InstallDecidingBranches(std::make_integer_sequence<int, kSpecialHeuristicBranchCount>{});
    const int entries[] = {1, 4, 6, 9, 13, 19};
    uint32_t word = 0;
    for (int e : entries)
        word |= saved[size_t(e)].bits;
    TestNode node("k7/8/8/8/8/8/8/1R5K w - - 0 1", 5, word);
    for (const TBranchVerdict verdict : {TBranchVerdict::Cut, TBranchVerdict::Accept}) {
        for (int k = 0; k < 6; ++k) {
            g_nDecidingEntry = entries[k];
            g_Verdict = verdict;
            g_aCalledEntries.clear();
            EXPECT_EQ(node.Test(), verdict == TBranchVerdict::Cut ? SHTEST_DOUBTFUL : SHTEST_PASSED) << k;
            EXPECT_EQ(g_aCalledEntries, std::vector<int>(entries, entries + k + 1)) << k;
        }
    }
    g_nDecidingEntry = -1;
    g_aSpecialHeuristicBranches = saved;
}

TEST(HasFlaggedBlackReply, ReplyThatMatesWhiteIsFlagged) {
    TStandaloneBoard mating;
    SetRootFromFEN(mating, "6k1/8/8/8/8/8/r4PPP/6K1 b - - 0 1", 4); // Ra1 mates
    mating.m_nHeuristics = SH_FINDFORCEDMATE;
    const uint32_t key = mating.m_nSubproblemKey = 77;
    EXPECT_TRUE(HasFlaggedBlackReply(mating));
    EXPECT_EQ(mating.m_nHeuristics, uint32_t(SH_FINDFORCEDMATE));
    EXPECT_EQ(mating.m_nSubproblemKey, key);
    TStandaloneBoard quiet;
    SetRootFromFEN(quiet, "k7/8/8/8/8/8/8/1R4K1 b - - 0 1", 4);
    EXPECT_FALSE(HasFlaggedBlackReply(quiet));
}

} // namespace

}  // namespace search_heuristics_branches_position_test_test
