#include "search/heuristics/branches/save_queen_branch.h"

#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/notation/move.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_heuristics_branches_save_queen_branch_test {

namespace {

// Black to move from a FEN with the heuristic on, then Black's capture.
struct TCapture {
    TStandaloneBoard root;
    TMove reply{};
    TChessboard* node = nullptr;
    TCapture(const char* fen, int rootPlies, const char* from, const char* to, bool full) {
        SetRootFromFEN(root, fen, rootPlies);
        root.m_nHeuristics = SH_SAVEQUEENROOK;
        root.m_pSearchData->m_bSaveQueenParam = full ? 1 : 0;
        root.m_pSearchData->m_shHeavyLossMarkSelect = 7; // a value the branch must overwrite or keep
        reply = Mv(from, to);
        MadeMove made = PlayBlack(root, reply);
        EXPECT_EQ(made.result, 1);
        node = made.node;
    }
    TBranchVerdict Run() {
        bool undecided = false;
        return RunSaveQueenRookBranch(*node, &reply, undecided);
    }
    int Deadline() const { return SaveQueenDeadline(*root.m_pSearchData); }
    bool Marked() const { return (reply.promo & MOVE_MARK_20) != 0; }
};

// The knight takes the queen on a4; the h-pawn needs two moves to queen and
// the black king in the centre has many flights. Eight men: no known-mate
// short cut.
const char* const kQueenLost = "8/1pp5/1n5P/4k3/Q7/8/1PP5/2K5 b - - 0 1";

TEST(SaveQueenRookBranch, QueenLostGrantsTwicePromotionMovesAsDeadline) {
    // 9 plies left after the capture: 9 - 2 * 2 = 5.
    TCapture nine(kQueenLost, 10, "b6", "a4", true);
    EXPECT_EQ(nine.Run(), TBranchVerdict::HandOn);
    EXPECT_TRUE(nine.Marked());
    EXPECT_EQ(nine.Deadline(), 5);
    EXPECT_FALSE(SaveQueenLostRook(*nine.root.m_pSearchData));

    // With 2k at least the plies left the deadline is 1.
    TCapture three(kQueenLost, 4, "b6", "a4", true);
    EXPECT_EQ(three.Run(), TBranchVerdict::HandOn);
    EXPECT_TRUE(three.Marked());
    EXPECT_EQ(three.Deadline(), 1);

    // The marked reply replayed arms the deadline on the child line.
    TCapture replay(kQueenLost, 10, "b6", "a4", true);
    replay.Run();
    MadeMove armed = PlayBlack(replay.root, replay.reply);
    ASSERT_EQ(armed.result, 1);
    EXPECT_TRUE(armed.node->m_nFlags114 & 0x20);

    // The test itself lets the line go on and keeps its nesting.
    TCapture whole(kQueenLost, 10, "b6", "a4", true);
    EXPECT_EQ(TestSpecialHeuristics(*whole.node, &whole.reply), SHTEST_PASSED);
    EXPECT_EQ(whole.Deadline(), 5);
    EXPECT_EQ(whole.root.m_pSearchData->m_nHeuristicsTestNesting, 0);

    // No reply record: the deadline is still written, nothing is marked.
    TCapture bare(kQueenLost, 10, "b6", "a4", true);
    bool undecided = false;
    EXPECT_EQ(RunSaveQueenRookBranch(*bare.node, nullptr, undecided), TBranchVerdict::HandOn);
    EXPECT_EQ(bare.Deadline(), 5);
}

TEST(SaveQueenRookBranch, NoVerdictWhileWhiteKeepsAHeavyPiece) {
    // A rook taken while White keeps its queen: nothing happens.
    TCapture rook("8/1pp5/1n5P/4k3/R7/8/1PP5/Q1K5 b - - 0 1", 10, "b6", "a4", true);
    EXPECT_EQ(rook.Run(), TBranchVerdict::HandOn);
    EXPECT_FALSE(rook.Marked());
    EXPECT_EQ(rook.Deadline(), 7);
}

TEST(SaveQueenRookBranch, WithoutPromotionTheLossIsCut) {
    // The only white pawn is blocked, no mate: cut.
    TCapture hopeless("8/1pp5/1n5p/4k2P/Q7/8/8/2K5 b - - 0 1", 10, "b6", "a4", true);
    EXPECT_EQ(hopeless.Run(), TBranchVerdict::Cut);
    EXPECT_EQ(TestSpecialHeuristics(*hopeless.node, nullptr), SHTEST_DOUBTFUL);
}

// The king in the corner has two flights, so the forced-mate search decides:
// it finds no mate in two, but a mate later in its budget is not ruled out.
// A doubtful search grants no deadline and leaves the reply unmarked.
TEST(SaveQueenRookBranch, DoubtfulForcedMateSearchSetsNoDeadline) {
    TCapture doubtful("k7/p7/1n6/8/Q7/8/6P1/2K5 b - - 0 1", 20, "b6", "a4", true);
    EXPECT_EQ(doubtful.Run(), TBranchVerdict::HandOn);
    EXPECT_FALSE(doubtful.Marked());
    EXPECT_EQ(doubtful.Deadline(), 7) << "left as it was";
}

// The same corner, but a g-pawn two steps from queening: after g7 no black
// man can come to guard g8 and Black has no check, so the pawn buys the
// deadline although the a-pawn and the knight still have moves.
TEST(SaveQueenRookBranch, SixthRankPawnBuysTheDeadlineWhileBlackCanStillMove) {
    TCapture runner("k7/p7/1n4P1/8/Q7/8/8/2K5 b - - 0 1", 20, "b6", "a4", true);
    EXPECT_EQ(runner.Run(), TBranchVerdict::HandOn);
    EXPECT_TRUE(runner.Marked());
    EXPECT_EQ(runner.Deadline(), 19 - 2 * 2);
}

TEST(SaveQueenRookBranch, ReducedFormCutsUnlessWhiteStrikesAtOnce) {
    TCapture reduced(kQueenLost, 10, "b6", "a4", false);
    EXPECT_EQ(reduced.Run(), TBranchVerdict::Cut);
    EXPECT_FALSE(reduced.Marked());
    // The rook takes the queen but Rd8 mates the king on the back rank.
    TCapture mating("r5k1/5ppp/8/8/Q7/8/5PPP/3R2K1 b - - 0 1", 10, "a8", "a4", false);
    EXPECT_EQ(mating.Run(), TBranchVerdict::Accept);
    // A capture of a pawn is no loss.
    TCapture pawn("8/8/8/4k3/3P4/8/8/2K4R b - - 0 1", 10, "e5", "d4", false);
    EXPECT_EQ(pawn.Run(), TBranchVerdict::HandOn);
}

// The deadline check on a later node of the line: D the deadline, p the plies.
TEST(SaveQueenRookBranch, DeadlineCheckByPliesLeft) {
    struct Case {
        int deadline, rootPlies;
        bool whiteQueen;
        TBranchVerdict verdict;
        bool bitKept;
    };
    const Case kCases[] = {
        {5, 8, false, TBranchVerdict::HandOn, true},   // p = 7 >= D: not yet due
        {5, 6, false, TBranchVerdict::HandOn, true},   // p = 5 >= D
        {5, 4, false, TBranchVerdict::Cut, true},      // p = 3: due, not regained
        {6, 4, false, TBranchVerdict::HandOn, false},  // p = 3, D - p = 3: long past
        {5, 4, true, TBranchVerdict::HandOn, true},    // regained by a queen
        {9, 4, false, TBranchVerdict::HandOn, false},  // long past: bit cleared, judged afresh
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.deadline << " " << c.rootPlies << " " << c.whiteQueen);
        const char* fen = c.whiteQueen ? "7k/1pp5/8/4p3/8/8/1PP5/Q1K5 b - - 0 1" : "7k/1pp5/8/4p3/8/8/1PP5/2K5 b - - 0 1";
        TStandaloneBoard root;
        SetRootFromFEN(root, fen, c.rootPlies);
        root.m_nHeuristics = SH_SAVEQUEENROOK;
        root.m_nFlags114 |= 0x20;
        TSearchData& sd = *root.m_pSearchData;
        sd.m_bSaveQueenParam = 1;
        sd.m_shHeavyLossMarkSelect = int16_t(c.deadline);
        MadeMove made = PlayBlack(root, Mv("b7", "b6"));
        ASSERT_EQ(made.result, 1);
        bool undecided = false;
        TMove reply = Mv("b7", "b6");
        EXPECT_EQ(RunSaveQueenRookBranch(*made.node, &reply, undecided), c.verdict);
        EXPECT_EQ((made.node->m_nFlags114 & 0x20) != 0, c.bitKept);
        EXPECT_EQ((root.m_nFlags114 & 0x20) != 0, c.bitKept);
    }
}

} // namespace

}  // namespace search_heuristics_branches_save_queen_branch_test
