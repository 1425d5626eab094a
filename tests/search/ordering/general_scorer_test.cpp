// The final score byte of the general scorer, the hint decrement and the cut
// of the dropped moves.
#include <gtest/gtest.h>

#include <vector>

#include "search/ordering/general_scorer.h"

namespace {

TEST(FinalScoreByte, ClampsComputedScoresBelowTheUselessAndDroppedValues) {
    struct Case {
        int score;
        bool hint;
        int tablebase;
        int expected;
    } cases[] = {
        {7, false, -1, 7},
        {7, true, -1, 8},      // hint scoring adds one (taken back later when no hint
                               // matched)
        {300, false, -1, 253}, // capped
        {253, true, -1, 253},
        {-5, false, -1, 0}, // a negative score is the best value, not the low byte
                            // 251
        {-1, true, -1, 0},
        {0, false, -1, 0},
        {10, false, 11, 30},  // times (11 + 1) >> 2 = 3
        {10, false, 2, 0},    // times (2 + 1) >> 2 = 0
        {10, false, 255, 10}, // 255: no tablebase value
        {100, false, 254, 253},
        {-3, false, 40, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FinalScoreByte(int16_t(c.score), c.hint, c.tablebase), c.expected)
            << c.score << " " << c.hint << " " << c.tablebase;
}

TEST(LowerUnmatchedHintScores, KeptMovesNeverWrapToTheDroppedValue) {
    std::vector<TMove> moves = {MakeMove4(0, 8, 0, 8), MakeMove4(1, 9, 0, 0), MakeMove4(2, 10, 0, 255),
                                MakeMove4(3, 11, 0, 254), MakeMove4(4, 12, 0, 1)};
    const bool dropped[] = {false, false, true, false, false};
    LowerUnmatchedHintScores(moves.data(), int(moves.size()), dropped);
    const int expected[] = {7, 0, 255, 253, 0};
    for (size_t i = 0; i < moves.size(); ++i)
        EXPECT_EQ(moves[i].score, expected[i]) << i;
}

TEST(SortAndCutDroppedMoves, TheFlagsDecideWhatIsCut) {
    // A kept move scored 255 (or tying with the dropped ones in any way) must
    // stay in front of every dropped move.
    std::vector<TMove> moves = {MakeMove4(0, 8, 0, 255), MakeMove4(1, 9, 0, 40), MakeMove4(2, 10, 0, 255),
                                MakeMove4(3, 11, 0, 3),  MakeMove4(4, 12, 0, 0), MakeMove4(5, 13, 0, 254)};
    const bool dropped[] = {true, false, false, false, true, false};
    const int kept = SortAndCutDroppedMoves(moves.data(), int(moves.size()), dropped);
    ASSERT_EQ(kept, 4);
    const int order[] = {3, 1, 5, 2, 4, 0}; // by score among the kept, then the dropped
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(moves[i].from, order[i]) << i;
}

TEST(SortAndCutDroppedMoves, EmptyAndAllDropped) {
    EXPECT_EQ(SortAndCutDroppedMoves(nullptr, 0, nullptr), 0);
    std::vector<TMove> moves = {MakeMove4(0, 8, 0, 255), MakeMove4(1, 9, 0, 255)};
    const bool dropped[] = {true, true};
    EXPECT_EQ(SortAndCutDroppedMoves(moves.data(), 2, dropped), 0);
    EXPECT_EQ(moves[0].score, 255);
    EXPECT_EQ(moves[1].score, 255);
}

} // namespace
