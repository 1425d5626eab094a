#include "search/heuristics/branches/surrounded_king.h"

#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace search_heuristics_branches_surrounded_king_test {

namespace {

TBranchVerdict RunBranch(TChessboard& node) {
    bool undecided = false;
    TNodeSnapshot before(node);
    const TBranchVerdict verdict = RunSurroundedKingBranch(node, nullptr, undecided);
    EXPECT_FALSE(undecided);
    EXPECT_EQ(before.Differences(node), "");
    return verdict;
}

TBranchVerdict RunOnFen(const char* fen, int plies, bool strict = false) {
    TStandaloneBoard root;
    SetRootFromFEN(root, fen, plies);
    root.m_nHeuristics = SH_ASSERTBLACKKINGSURROUNDED;
    root.m_pSearchData->m_bSurroundedStrict = strict;
    return RunBranch(root);
}

TEST(SurroundedKing, StrictFormCountsFlightSquares) {
    struct Case {
        const char* fen;
        TBranchVerdict expected;
    } cases[] = {
        // Two flights (d8, f8) are allowed.
        {"4k3/R7/8/8/8/8/8/6K1 w - - 0 1", TBranchVerdict::HandOn},
        // Three flights (d7, f7, f8) and no mate in one: cut.
        {"4k3/8/8/8/7Q/8/8/6K1 w - - 0 1", TBranchVerdict::Cut},
        // Three flights, but Qe7 mates.
        {"4k3/8/3P4/8/7Q/8/8/6K1 w - - 0 1", TBranchVerdict::HandOn},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunOnFen(c.fen, 5, true), c.expected) << c.fen;
    // The position test runs the branch while its bit is on.
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/7Q/8/8/6K1 w - - 0 1", 5);
    root.m_pSearchData->m_bSurroundedStrict = 1;
    EXPECT_EQ(TestSpecialHeuristics(root, nullptr), SHTEST_PASSED);
    root.m_nHeuristics = SH_ASSERTBLACKKINGSURROUNDED;
    EXPECT_EQ(TestSpecialHeuristics(root, nullptr), SHTEST_DOUBTFUL);
}

TEST(SurroundedKing, ThresholdFollowsTheMaterialAndTheKings) {
    // Black has no officers, White three (rook a4, bishop g1, knight h8) and
    // White's last move took nothing: five free squares for the king on e5.
    // With the kings four apart the threshold is 4: cut (White has no queen
    // for any exception); three apart it is 5: the king is hemmed in enough.
    EXPECT_EQ(RunOnFen("7N/7p/8/4k3/R7/8/8/K5B1 w - - 0 1", 5), TBranchVerdict::Cut);
    EXPECT_EQ(RunOnFen("7N/7p/8/4k3/R7/8/1K6/6B1 w - - 0 1", 5), TBranchVerdict::HandOn);
}

// Three white rooks against a free king: only a mate within three plies lets
// the line go on, and a quiet first move counts.
TEST(SurroundedKing, HeavyForceMayMateInTwoByAQuietMove) {
    EXPECT_EQ(RunOnFen("8/8/8/8/K3k3/R7/6R1/6R1 w - - 0 1", 5), TBranchVerdict::Accept);
}

TEST(SurroundedKing, QueenExchangeLetsTheLineGoOn) {
    // White takes the black queen (Qa1xa4), Black pushes a pawn: the lone
    // white queen against a free king goes on after the exchange.
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/4k2p/8/q7/8/8/Q6K w - - 0 1", 7);
    root.m_nHeuristics = SH_ASSERTBLACKKINGSURROUNDED;
    MadeMove white = PlayWhite(root, Mv("a1", "a4"));
    ASSERT_GT(white.result, 0);
    MadeMove black = PlayBlack(*white.node, Mv("h6", "h5"));
    ASSERT_GT(black.result, 0);
    EXPECT_EQ(RunBranch(*black.node), TBranchVerdict::HandOn);
    // The same position without that history is cut.
    EXPECT_EQ(RunOnFen("8/8/4k3/7p/Q7/8/8/7K w - - 0 1", 5), TBranchVerdict::Cut);
}

// The promotion exception counts a capture onto a guarded square when a second
// white pawn retakes against a single defender: d7xe8 (or f7xe8) with the rook
// h8 the only guard of e8, the new piece checking down the e-file. Black has
// four officers, so the exceptions of White's recent captures do not apply,
// and White has no queen: without the promotion the free king is cut.
TEST(SurroundedKing, SecondPawnRetakingCountsForThePromotion) {
    EXPECT_EQ(RunOnFen("3bn2r/3P1P2/8/n3k3/8/8/8/K7 w - - 0 1", 5), TBranchVerdict::HandOn);
    // A second guard of e8 (the knight c7): no promotion counts.
    EXPECT_EQ(RunOnFen("3bn2r/2nP1P2/8/4k3/8/8/8/K7 w - - 0 1", 5), TBranchVerdict::Cut);
}

TEST(SurroundedKing, ForcedMateCustomSettingSkipsTheBranch) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/4k3/7p/Q7/8/8/7K w - - 0 1", 5);
    root.m_nHeuristics = SH_ASSERTBLACKKINGSURROUNDED | SH_FINDFORCEDMATE;
    root.m_pSearchData->m_bFFMCustom = 1;
    EXPECT_EQ(RunBranch(root), TBranchVerdict::HandOn);
    root.m_pSearchData->m_bFFMCustom = 0;
    EXPECT_EQ(RunBranch(root), TBranchVerdict::Cut);
}

} // namespace

}  // namespace search_heuristics_branches_surrounded_king_test
