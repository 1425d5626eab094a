// The short move tests of the position predicates: Black's replies after a
// check and the quicker-mate probe of one budget.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "search/findmate/quicker_mate.h"
#include "search/probes/short_move_tests.h"
#include "support/search_fixture.h"

namespace search_probes_short_move_tests_test {

namespace {

// After a White move, every reply must be met by White's short mate; a mate
// counts, a stalemate does not, and one reply that gets away spoils it.
TEST(AreAllBlackRepliesPlayable, MateCountsStalemateDoesNot) {
    TSearchFixture f;
    TChessboard& mated = f.Play(f.SetRoot("k7/8/1K6/8/8/8/8/7R w - - 0 1", 3), "h1h8");
    EXPECT_TRUE(AreAllBlackRepliesPlayable(mated));

    TSearchFixture g;
    TChessboard& stalemated = g.Play(g.SetRoot("k7/2K5/8/8/3N4/8/8/8 w - - 0 1", 3), "d4b5");
    EXPECT_FALSE(AreAllBlackRepliesPlayable(stalemated));

    TSearchFixture h;
    TChessboard& free = h.Play(h.SetRoot("7k/8/8/8/8/8/8/K5R1 w - - 0 1", 3), "a1b1");
    EXPECT_FALSE(AreAllBlackRepliesPlayable(free));

    // Kc6-b6: Black's only move Kb8 is met by Rh8 mate.
    TSearchFixture k;
    TChessboard& single = k.Play(k.SetRoot("k7/8/2K5/8/8/8/8/7R w - - 0 1", 5), "c6b6");
    EXPECT_TRUE(AreAllBlackRepliesPlayable(single));

    // Rh1-d1: no reply is mated at once, but each is mated within three plies.
    TSearchFixture m;
    TChessboard& two = m.Play(m.SetRoot("k7/8/2K5/8/8/8/8/7R w - - 0 1", 5), "h1d1");
    EXPECT_TRUE(AreAllBlackRepliesPlayable(two));
}

TEST(LookForQuickerMateOneBudget, FindsAShortMateAndPutsEverythingBack) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7R w - - 0 1", 15); // mate in two
    const TChessboard before = root;
    const uint64_t nodes = f.problem.m_nNodes.load();
    const uint8_t nesting = f.data->m_nQuickerMateNesting;
    EXPECT_TRUE(LookForQuickerMateOneBudget(&root));
    EXPECT_EQ(std::memcmp(&root, &before, sizeof root), 0);
    EXPECT_EQ(f.problem.m_nNodes.load(), nodes);
    EXPECT_EQ(f.data->m_nQuickerMateNesting, nesting);

    TSearchFixture g;
    TChessboard& bare = g.SetRoot("7k/8/8/8/8/8/8/K6B w - - 0 1", 15); // no mate at all
    EXPECT_FALSE(LookForQuickerMateOneBudget(&bare));
}

} // namespace

}  // namespace search_probes_short_move_tests_test
