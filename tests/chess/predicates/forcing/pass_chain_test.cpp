#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "chess/predicates/forcing/pass_chain.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace chess_predicates_forcing_pass_chain_test {

namespace {

TEST(FindShuffleForcingCheck, MatingChecksQualify) {
    TStandaloneBoard root;
    // Nf7 is smothered mate: Black has no evasion at all.
    SetRootFromFEN(root, "6rk/6pp/8/6N1/8/8/8/6K1 w - - 0 1", 5);
    TMove found[1] = {};
    ASSERT_EQ(FindShuffleForcingCheck(root, found), 1);
    EXPECT_EQ(found[0].from, Sq("g5"));
    EXPECT_EQ(found[0].to, Sq("f7"));
    // Ra8: the king's steps are generated and every one is refused.
    SetRootFromFEN(root, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 5);
    ASSERT_EQ(FindShuffleForcingCheck(root, found), 1);
    EXPECT_EQ(found[0].to, Sq("a8"));
}

TEST(FindShuffleForcingCheck, FreeRepliesAndTheRecordsKept) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/8/8/8/8/R5K1 w - - 0 1", 5);
    // The two stack records the test plays on keep what the caller left there.
    TChessboard* first = NextStackRecord(root);
    TChessboard* second = first - 1;
    std::memset(static_cast<void*>(first), 0x3C, sizeof *first);
    std::memset(static_cast<void*>(second), 0x3C, sizeof *second);
    first->m_pSearchData = second->m_pSearchData = root.m_pSearchData;
    const TChessboard before1 = *first, before2 = *second;
    TMove found[1] = {};
    EXPECT_EQ(FindShuffleForcingCheck(root, found), 0); // the king steps away freely
    EXPECT_EQ(std::memcmp(first, &before1, sizeof before1), 0);
    EXPECT_EQ(std::memcmp(second, &before2, sizeof before2), 0);
}

TEST(FindShuffleForcingCheck, TheKingCanOnlyStepBack) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "5r1k/5ppp/2N5/8/8/8/8/K7 b - - 0 1", 6);
    // After Kh8-g8, Ne7+ leaves only Kh8, the step back.
    MadeMove step = PlayBlack(root, Mv("h8", "g8"));
    ASSERT_EQ(step.result, 1);
    TMove found[1] = {};
    ASSERT_EQ(FindShuffleForcingCheck(*step.node, found), 1);
    EXPECT_EQ(found[0].from, Sq("c6"));
    EXPECT_EQ(found[0].to, Sq("e7"));
    // With the rook off f8 the king can also go to f8: no check forces it back.
    SetRootFromFEN(root, "7k/5ppp/2N5/8/8/8/8/K7 b - - 0 1", 6);
    step = PlayBlack(root, Mv("h8", "g8"));
    ASSERT_EQ(step.result, 1);
    EXPECT_EQ(FindShuffleForcingCheck(*step.node, found), 0);
}

// After Rd1-c1 Ke8-d8, Rc1-d1+ leaves only Kd8-e8: the board of the root
// again, but Black has spent its castling right, so the step back repeats
// nothing and the check forces it.
TEST(FindShuffleForcingCheck, AKingTripThatSpentTheCastlingRightIsNoRepetition) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k2r/N7/1P3P2/8/8/8/8/3R2K1 w k - 0 1", 9);
    TChessboard& away = f.Play(f.Play(root, "d1c1"), "e8d8");
    TMove found[1] = {};
    ASSERT_EQ(FindShuffleForcingCheck(away, found), 1);
    EXPECT_EQ(found[0].from, Sq("c1"));
    EXPECT_EQ(found[0].to, Sq("d1"));
}

TEST(IsQuietMateThreat, ShortLinesAndSingleOfficersNever) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/pp6/PP6/8/8/8/1n6/K3Q2b w - - 0 1", 7);
    EXPECT_FALSE(IsQuietMateThreat(root, 0));
    EXPECT_FALSE(IsQuietMateThreat(root, 1));
    SetRootFromFEN(root, "k7/pp6/PP6/8/8/8/8/K3Q2b w - - 0 1", 15);
    EXPECT_FALSE(IsQuietMateThreat(root, 0));
    EXPECT_FALSE(IsQuietMateThreat(root, 1));
}

} // namespace

}  // namespace chess_predicates_forcing_pass_chain_test
