#include "search/heuristics/mobility/single_queen.h"

#include <gtest/gtest.h>

#include "chess/movegen/drivers.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_heuristics_mobility_single_queen_test {

namespace {

TEST(SingleQueenFilters, BlackPieceMoveDropsTheLine) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/1K6/8/8/8/8/4Q2n w - - 0 1", 9);
    TChessboard& black = f.Play(root, "e1e2");
    TMove moves[256];
    const int count = GenerateBlackReplies(black, moves);
    ASSERT_GT(count, 0);
    EXPECT_EQ(FilterSingleQueenBlackMoves(black, count, moves, uint8_t(Sq("a7"))), 0xFFFF);
    // Without the knight the king's moves are kept, the one farthest from
    // the target first.
    TChessboard& root2 = f.SetRoot("k7/8/1K6/8/8/8/8/4Q3 w - - 0 1", 9);
    TChessboard& black2 = f.Play(root2, "e1e2");
    const int kingMoves = GenerateBlackReplies(black2, moves);
    const uint16_t kept = FilterSingleQueenBlackMoves(black2, kingMoves, moves, uint8_t(Sq("a7")));
    ASSERT_EQ(kept, 1); // b8: a7 and b7 are covered by the king on b6
    EXPECT_EQ(moves[0].to, Sq("b8"));
}

// A black king move back to the board of four plies before repeats the
// position only when both sides keep the castling rights they had: the
// white king's walk f1 and back cost White the short castling.
TEST(SingleQueenFilters, RepetitionNeedsTheSameCastlingRights) {
    struct Case {
        const char* out;
        const char* back;
        uint16_t expected;
    };
    const Case cases[] = {
        {"e1f1", "f1e1", 1},      // the king's walk: the rights are gone, no repetition
        {"c4c3", "c3c4", 0xFFFF}, // the queen's walk: the same position again
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("k7/8/8/8/8/2Q5/8/4K2R w K - 0 1", 15);
        // Two plies first, so that the repeated position is not the root.
        TChessboard& x = f.Play(f.Play(root, "c3c4"), "a8a7");
        TChessboard& node = f.Play(f.Play(f.Play(x, c.out), "a7a8"), c.back);
        TMove move[1] = {MakeMove4(Sq("a8"), Sq("a7"))};
        EXPECT_EQ(FilterSingleQueenBlackMoves(node, 1, move, 255), c.expected) << c.out;
    }
}

TEST(SingleQueenFilters, WhiteMovesTowardsTheTarget) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/1K6/8/8/8/8/4Q3 w - - 0 1", 9);
    f.data->m_bSingleQueenPending = 0; // the targets are known
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(root, moves);
    // The black king on the target a8 with a mate in one at hand.
    EXPECT_TRUE(ScoreSingleQueenWhiteMoves(root, count, moves, uint8_t(Sq("a8"))));
    EXPECT_FALSE(ScoreSingleQueenWhiteMoves(root, count, moves, uint8_t(Sq("h1"))));
    for (int i = 1; i < count; ++i)
        EXPECT_LE(moves[i - 1].SignedScore(), moves[i].SignedScore());
}

// While the mate squares are still to be found, a White move scores the
// farthest square next to the black king that White leaves unattacked,
// counted in steps to the corner h8 (the nearest one Black does not
// contest): after Kb1 that is d4, four files and four ranks away, though
// Black's own pawn stands there.
TEST(SingleQueenFilters, CornerScoreCountsEverySquareWhiteLeavesAlone) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("5Q2/8/8/4k3/3p4/8/8/2K5 w - - 0 1", 9);
    f.data->m_bSingleQueenPending = 1;
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(root, moves);
    EXPECT_FALSE(ScoreSingleQueenWhiteMoves(root, count, moves, 255));
    int score = -1;
    for (int i = 0; i < count; ++i)
        if (moves[i].from == Sq("c1") && moves[i].to == Sq("b1")) score = moves[i].score;
    EXPECT_EQ(score, 8);
}

} // namespace

}  // namespace search_heuristics_mobility_single_queen_test
