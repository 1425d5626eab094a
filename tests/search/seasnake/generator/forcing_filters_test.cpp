#include "search/seasnake/generator/forcing_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chess/board/search_data.h"
#include "support/search_fixture.h"

namespace search_seasnake_generator_forcing_filters_test {

namespace {

std::vector<std::string> Texts(const TMove* list, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(TSearchFixture::MoveText(list[i]));
    return out;
}

bool Has(const std::vector<std::string>& list, const char* move) {
    return std::find(list.begin(), list.end(), move) != list.end();
}

// The position after a line of UCI moves played from the root.
TChessboard& PlayLine(TSearchFixture& fx, TChessboard& root, const std::vector<const char*>& line) {
    TChessboard* node = &root;
    for (const char* m : line) node = &fx.Play(*node, m);
    return *node;
}

TEST(ForcingFilters, MovesLeavingNoReplyAndEscapes) {
    TSearchFixture fx;
    // Qg7 mates, Qg6 stalemates: neither leaves a reply, both are listed.
    TChessboard& root = fx.SetRoot("7k/5K2/8/8/8/8/8/6Q1 w - - 0 1", 5);
    TMove out[248];
    const auto quick = Texts(out, FindWhiteMovesForcingQuickMate(root, out));
    EXPECT_TRUE(Has(quick, "g1g7"));
    EXPECT_TRUE(Has(quick, "g1g6"));
    const auto quicker = Texts(out, FindWhiteMovesForcingQuickerMate(root, out));
    EXPECT_TRUE(Has(quicker, "g1g7"));
    EXPECT_TRUE(Has(quicker, "g1g6"));
    // A free black king in the open answers a quiet king move.
    TChessboard& open = fx.SetRoot("k7/8/8/8/8/8/8/4K2R w - - 0 1", 5);
    EXPECT_FALSE(Has(Texts(out, FindWhiteMovesForcingQuickMate(open, out)), "e1e2"));
    EXPECT_FALSE(Has(Texts(out, FindWhiteMovesForcingQuickerMate(open, out)), "e1e2"));
}

TEST(ForcingFilters, ReversingReplyThatRepeatsRejectsTheMove) {
    // Rb7-a7 threatens Ra8 mate against everything but Nb1-c3, which takes
    // back Black's last move and brings back the root position.
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("7k/R7/6K1/8/8/2n5/8/8 w - - 0 1", 11);
    TChessboard& node = PlayLine(fx, root, {"a7b7", "c3b1"});
    TMove out[248];
    EXPECT_FALSE(Has(Texts(out, FindWhiteMovesForcingQuickMate(node, out)), "b7a7"));
    EXPECT_FALSE(Has(Texts(out, FindWhiteMovesForcingQuickerMate(node, out)), "b7a7"));
    // With the root above the problem's plies the return is no repetition
    // and is not answered at all.
    fx.problem.m_nPliesCopy = 9;
    EXPECT_TRUE(Has(Texts(out, FindWhiteMovesForcingQuickMate(node, out)), "b7a7"));
    EXPECT_TRUE(Has(Texts(out, FindWhiteMovesForcingQuickerMate(node, out)), "b7a7"));
}

TEST(ForcingFilters, ReversingReplyRepetition) {
    const struct {
        const char* fen;
        std::vector<const char*> line;
        bool expected;
    } cases[] = {
        // Both knights go out and back: the root returns four plies up.
        {"kn6/8/8/8/8/8/8/1N2K3 w - - 0 1", {"b1c3", "b8c6", "c3b1", "c6b8"}, true},
        // A pawn move above the repeated position does not matter.
        {"kn6/8/8/8/8/8/4P3/1N2K3 w - - 0 1", {"e2e3", "b8c6", "b1c3", "c6b8", "c3b1", "b8c6"}, true},
        // The black rook went out and back: the queen-side right is lost.
        {"r3k3/8/8/8/8/8/8/1N2K3 w - - 0 1", {"b1c3", "a8b8", "c3b1", "b8a8"}, false},
        // A knight went out and back: the rights are the same.
        {"r3k1n1/8/8/8/8/8/8/1N2K3 w - - 0 1", {"b1c3", "g8f6", "c3b1", "f6g8"}, true},
        // No earlier equal position.
        {"kn6/8/8/8/8/8/8/1N2K3 w - - 0 1", {"b1c3", "b8c6", "c3b1"}, false},
    };
    for (const auto& c : cases) {
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot(c.fen, 11);
        TChessboard& p = PlayLine(fx, root, c.line);
        EXPECT_EQ(IsReversingReplyRepetition(p), c.expected) << c.fen;
    }
}

TEST(ForcingFilters, RepetitionOutsideTheLineOrAcrossACapture) {
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("kn6/8/8/8/8/8/8/1N2K3 w - - 0 1", 11);
    TChessboard& n1 = fx.Play(root, "b1c3");
    TChessboard& n2 = fx.Play(n1, "b8c6");
    TChessboard& n3 = fx.Play(n2, "c3b1");
    TChessboard& p = fx.Play(n3, "c6b8");
    ASSERT_TRUE(IsReversingReplyRepetition(p));
    // The repeated position lies above the problem's own plies.
    fx.problem.m_nPliesCopy = 9;
    EXPECT_FALSE(IsReversingReplyRepetition(p));
    fx.problem.m_nPliesCopy = 11;
    // A move on the way that took a piece ends the walk.
    n2.m_aBoard[n3.m_LastMove.to] = BP;
    EXPECT_FALSE(IsReversingReplyRepetition(p));
}

} // namespace

}  // namespace search_seasnake_generator_forcing_filters_test
