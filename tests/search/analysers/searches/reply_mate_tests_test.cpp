// The stores' reply mate test: checkmate and stalemate, and a reply that the
// stores cannot decide among replies known to be mated.
#include <gtest/gtest.h>

#include <utility>

#include "chess/board/search_data.h"
#include "chess/predicates/mates/short_search_register.h"
#include "problems/problem.h"
#include "registers/aggregated_register.h"
#include "search/analysers/searches/reply_mate_tests.h"
#include "support/node_checks.h"

namespace search_analysers_searches_reply_mate_tests_test {

namespace {

TEST(ReplyMateTests, CheckmateAndStalemate) {
    TStandaloneBoard mated, stalemated;
    SetRootFromFEN(mated, "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 6);
    SetRootFromFEN(stalemated, "7k/5Q2/7K/8/8/8/8/8 b - - 0 1", 6);
    EXPECT_EQ(AreAllBlackRepliesKnownMates(mated), 1);
    EXPECT_EQ(AreAllBlackRepliesKnownMates(stalemated), 0);
}

// With no ply left nothing is played: a mate is 1, any other position 0.
TEST(ReplyMateTests, NoPlyLeftAnswersFromThePositionAlone) {
    const std::pair<const char*, int> cases[] = {
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 1}, // mated
        {"7k/5Q2/7K/8/8/8/8/8 b - - 0 1", 0},  // stalemated
        {"7k/8/7K/5Q2/8/8/8/8 b - - 0 1", 0},  // free to move
    };
    for (const auto& [fen, known] : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, fen, 0);
        node.m_nPlies = 0;
        EXPECT_EQ(AreAllBlackRepliesKnownMates(node), known) << fen;
    }
}

TEST(ReplyMateTests, UndecidedReplyAmongKnownMates) {
    TChessProblem problem;
    problem.m_TempRegister.SetCapacity(256);
    problem.m_TempRegister.m_nCapacity = 100000;
    TStandaloneBoard node;
    SetRootFromFEN(node, "k7/8/2K5/8/8/8/8/7R b - - 0 1", 12);
    node.m_nRootPlies = 13;
    node.m_pProblem = &problem;
    problem.m_nPliesCopy = 13;
    // Black has Ka7 and Kb8; the position after Ka7 is stored as a mate.
    MadeMove a7 = PlayBlack(node, Mv("a8", "a7"));
    ASSERT_EQ(a7.result, 1);
    StoreShortResult(*a7.node, 11, true);
    EXPECT_EQ(AreAllBlackRepliesKnownMates(node), -1);
    // With the other reply stored as escaping, the answer is 0.
    MadeMove b8 = PlayBlack(node, Mv("a8", "b8"));
    ASSERT_EQ(b8.result, 1);
    StoreShortResult(*b8.node, 11, false);
    EXPECT_EQ(AreAllBlackRepliesKnownMates(node), 0);
    // With both stored as mates, 1.
    TChessProblem second;
    second.m_TempRegister.SetCapacity(256);
    second.m_TempRegister.m_nCapacity = 100000;
    second.m_nPliesCopy = 13;
    node.m_pProblem = &second;
    a7 = PlayBlack(node, Mv("a8", "a7"));
    StoreShortResult(*a7.node, 11, true);
    b8 = PlayBlack(node, Mv("a8", "b8"));
    StoreShortResult(*b8.node, 11, true);
    EXPECT_EQ(AreAllBlackRepliesKnownMates(node), 1);
}

} // namespace

}  // namespace search_analysers_searches_reply_mate_tests_test
