// The forcing-line searches, their reply scorer and their refutation rules.
#include "search/forcing/forcing_lines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_forcing_forcing_lines_test {

namespace {

TEST(TryForcingLine, NeedsAMarkedSquareAndNoStop) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/5K2/8/8/8/8/8/6R1 w - - 0 1", 9);
    f.data->m_nMarkedSquare = 0xFF;
    EXPECT_FALSE(TryForcingLine(root, 2));
    EXPECT_FALSE(TryForcingLineMarked(root, 2));
    f.data->m_nMarkedSquare = uint8_t(Sq("h1"));
    EXPECT_TRUE(TryForcingLine(root, 2)); // Rh1 mates: no reply to answer
    f.problem.m_nControl = 3;
    f.problem.m_shControlThreadNo = -1;
    EXPECT_FALSE(TryForcingLine(root, 2));
    f.problem.m_shControlThreadNo = 5; // aimed at another thread
    EXPECT_TRUE(TryForcingLine(root, 2));
    f.problem.m_nControl = 0;
}

TEST(TryForcingLine, DepthOneOnlyPatternsAndRefutingReplies) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/5K2/8/8/8/8/8/6R1 w - - 0 1", 9);
    // Depth 1: only the pattern tests can answer. Without a marked square none
    // holds, although Rh1 mates; with h1 marked, the marked-move test holds
    // (Black has no reply left after Rh1).
    EXPECT_FALSE(TryForcingLine(root, 1));
    f.data->m_nMarkedSquare = uint8_t(Sq("h1"));
    EXPECT_TRUE(TryForcingLine(root, 1));
    // Without a white queen every legal reply refutes: a mate in two is not proven.
    TChessboard& two = f.SetRoot("7k/8/5K2/8/8/8/8/6R1 w - - 0 1", 9);
    EXPECT_FALSE(TryForcingLine(two, 3));
}

TEST(ScoreForcingReplies, SortedLowestFirstWithTheLegalCount) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/6K1/8/3n4/8/8/Q7 b - - 0 1", 10);
    TMove replies[64];
    const uint8_t n = uint8_t(GenerateBlackReplies(root, replies));
    TMove legal[64];
    std::copy(replies, replies + n, legal);
    const uint8_t expected = FilterLegalBlackMoves(root, legal, n);
    const uint8_t count = ScoreForcingReplies(root, n, replies);
    ASSERT_EQ(count, expected);
    for (uint8_t i = 1; i < n; ++i)
        EXPECT_LE(replies[i - 1].SignedScore(), replies[i].SignedScore());
    for (uint8_t i = count; i < n; ++i)
        EXPECT_EQ(replies[i].SignedScore(), 127);
    // A reply that leaves White without a queen refutes the attempt at once.
    TChessboard& take = f.SetRoot("7k/8/6K1/8/8/8/q7/Q7 b - - 0 1", 10);
    const uint8_t m = uint8_t(GenerateBlackReplies(take, replies));
    EXPECT_EQ(ScoreForcingReplies(take, m, replies), 255);
}

TEST(IsRefutingReply, RepetitionAfterAQuietCycle) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/6K1/8/8/Q7/8/8 w - - 0 1", 9);
    TChessboard& a = f.Play(root, "a3a4");
    TChessboard& b = f.Play(a, "h8g8");
    TChessboard& c = f.Play(b, "a4a3");
    TChessboard& d = f.Play(c, "g8h8"); // the root's board again, White to move
    EXPECT_TRUE(IsRefutingReply(d));
    f.problem.m_nPliesCopy = 7; // the earlier position had 9 plies left: beyond the bound
    EXPECT_FALSE(IsRefutingReply(d));
    f.problem.m_nPliesCopy = 9;
    // The same board reached again through a pawn move (played by hand
    // there and back): the walk stops at the pawn move.
    TChessboard& pawnRoot = f.SetRoot("7k/8/6K1/8/8/Q7/1P6/8 w - - 0 1", 9);
    TChessboard& p1 = PlayByHand(pawnRoot, "b2-b3");
    TChessboard& p2 = PlayByHand(p1, "h8-g8");
    TChessboard& p3 = PlayByHand(p2, "b3-b2");
    TChessboard& p4 = PlayByHand(p3, "g8-h8");
    EXPECT_FALSE(IsRefutingReply(p4));
    TChessboard& q1 = PlayByHand(pawnRoot, "a3-a4");
    TChessboard& q2 = PlayByHand(q1, "h8-g8");
    TChessboard& q3 = PlayByHand(q2, "a4-a3");
    TChessboard& q4 = PlayByHand(q3, "g8-h8");
    EXPECT_TRUE(IsRefutingReply(q4));
}

} // namespace

}  // namespace search_forcing_forcing_lines_test
