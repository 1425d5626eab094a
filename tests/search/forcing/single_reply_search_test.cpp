#include <gtest/gtest.h>

#include <algorithm>

#include "chess/board/search_data.h"
#include "search/forcing/single_reply_search.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_forcing_single_reply_search_test {

namespace {

TEST(FindWhiteMoveWithSingleReply, ThreePliesOrFewerAreNotSearched) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "6br/5p1p/8/3k4/8/8/1Q6/K7 w - - 0 1", 3);
    EXPECT_FALSE(FindWhiteMoveWithSingleReply(root, 1));
}

TEST(FindSingleBlackReply, TheInterpositionThatAvoidsMate) {
    TStandaloneBoard root;
    // Ra8+: Nc8 is mated by Rxc8, Ng8 is not.
    SetRootFromFEN(root, "R6k/4n1pp/8/8/8/8/8/K7 b - - 0 1", 10);
    TMove reply{};
    ASSERT_TRUE(FindSingleBlackReply(root, reply));
    EXPECT_EQ(reply.from, Sq("e7"));
    EXPECT_EQ(reply.to, Sq("g8"));
    // A knight that can take White's only rook ends the picker: White cannot win.
    SetRootFromFEN(root, "R6k/4n1pp/1n6/8/8/8/8/K7 b - - 0 1", 10);
    EXPECT_FALSE(FindSingleBlackReply(root, reply));
}

TEST(FindSingleBlackReply, TwoFlightSquaresFailAtOnce) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/8/4k3/8/8/8/K7 b - - 0 1", 10);
    TMove reply{};
    EXPECT_FALSE(FindSingleBlackReply(root, reply));
    // Not in check every legal move counts: a lone king with one step has one.
    SetRootFromFEN(root, "7k/5K2/8/8/8/8/8/8 b - - 0 1", 10);
    ASSERT_TRUE(FindSingleBlackReply(root, reply));
    EXPECT_EQ(reply.to, Sq("h7"));
}

TEST(FindSingleBlackDefence, OneReplyEscapesTheQuickMate) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "R6k/4n1pp/8/8/8/8/8/K7 b - - 0 1", 10);
    TMove reply{};
    ASSERT_TRUE(FindSingleBlackDefence(root, reply));
    EXPECT_EQ(reply.to, Sq("g8"));
}

TEST(GenerateForcingWhiteMoves, ChecksAreForcingQuietKingMovesAreNot) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/8/8/8/8/R5K1 w - - 0 1", 11);
    TMove list[248];
    const int n = GenerateForcingWhiteMoves(root, list);
    auto listed = [&](const char* from, const char* to) {
        return std::any_of(list, list + n,
                           [&](const TMove& m) { return m.from == Sq(from) && m.to == Sq(to); });
    };
    EXPECT_TRUE(listed("a1", "a8"));
    EXPECT_FALSE(listed("g1", "f1"));
}

} // namespace

}  // namespace search_forcing_single_reply_search_test
