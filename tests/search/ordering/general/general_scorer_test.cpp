// The final score byte of the general scorer, the hint decrement and the cut
// of the dropped moves.
#include <gtest/gtest.h>

#include <vector>

#include "search/ordering/general/general_scorer.h"
#include "support/search_fixture.h"

namespace search_ordering_general_general_scorer_test {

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

std::vector<TMove> Scored(std::initializer_list<int> scores) {
    std::vector<TMove> moves;
    int i = 0;
    for (int s : scores) {
        moves.push_back(MakeMove4(i, i + 16, 0, s));
        ++i;
    }
    return moves;
}

TEST(PutRememberedMoveFirst, OnlyAmongLeadingZeroScores) {
    const TMove remembered = MakeMove4(2, 18);
    std::vector<TMove> moves = Scored({0, 0, 0, 4});
    PutRememberedMoveFirst(moves.data(), 4, remembered);
    EXPECT_EQ(moves[0].from, 2);
    EXPECT_EQ(moves[2].from, 0);
    // The remembered move behind a non-zero score is not brought forward.
    moves = Scored({0, 0, 3, 0});
    const TMove late = MakeMove4(3, 19);
    PutRememberedMoveFirst(moves.data(), 4, late);
    EXPECT_EQ(moves[0].from, 0);
    // A second move that scores more than 0: nothing moves.
    moves = Scored({0, 1, 0});
    PutRememberedMoveFirst(moves.data(), 3, remembered);
    EXPECT_EQ(moves[0].from, 0);
    // The promotion kind is part of the move.
    moves = {MakeMove4(50, 58, PROMO_QUEEN, 0), MakeMove4(50, 58, PROMO_KNIGHT, 0)};
    PutRememberedMoveFirst(moves.data(), 2, MakeMove4(50, 58, PROMO_KNIGHT));
    EXPECT_EQ(moves[0].Kind(), PROMO_KNIGHT);
}

TEST(CountTiesToRescore, NeedsSixEqualLeadingScoresOfFiveOrMore) {
    struct Case {
        std::vector<int> scores;
        int kept, ties;
    } cases[] = {
        {{5, 5, 5, 5, 5, 5, 9}, 7, 6},    {{5, 5, 5, 5, 5, 5}, 6, 6},
        {{5, 5, 5, 5, 5, 5}, 5, 0},    // fewer than six kept
        {{4, 4, 4, 4, 4, 4, 4}, 7, 0}, // first score below 5
        {{7, 7, 7, 7, 7, 8, 8}, 7, 0}, // only five ties
        {{9, 9, 9, 9, 9, 9, 9, 9}, 8, 8},
    };
    for (const Case& c : cases) {
        std::vector<TMove> moves;
        for (size_t i = 0; i < c.scores.size(); ++i)
            moves.push_back(MakeMove4(int(i), int(i) + 8, 0, c.scores[i]));
        EXPECT_EQ(CountTiesToRescore(moves.data(), c.kept), c.ties) << c.kept;
    }
}

// Sixteen kept moves whose first `run` share one score; the first move is
// `first`, the others are never played.
std::vector<TMove> RootList(const std::string& first, int run) {
    std::vector<TMove> moves;
    for (int i = 0; i < 16; ++i) {
        TMove m = i == 0 ? MoveFromUci(first) : MakeMove4(i, i + 40);
        m.score = uint8_t(i < run ? 5 : 10 + i);
        moves.push_back(m);
    }
    return moves;
}

TEST(ShouldHandOverToEndgameScorer, LongRunsOfEqualScoresAtTheRoot) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/6RR w - - 0 1", 5); // two pieces
    std::vector<TMove> moves = RootList("c6b6", 12);
    EXPECT_TRUE(ShouldHandOverToEndgameScorer(&root, moves.data(), 16)); // 12 > 11
    moves = RootList("c6b6", 11);
    EXPECT_FALSE(ShouldHandOverToEndgameScorer(&root, moves.data(), 16));
    moves = RootList("g1g8", 12); // the first move checks
    EXPECT_FALSE(ShouldHandOverToEndgameScorer(&root, moves.data(), 16));
    moves = RootList("c6b6", 15);
    EXPECT_FALSE(ShouldHandOverToEndgameScorer(&root, moves.data(), 15)); // fewer than 16 kept

    TChessboard& child = f.Play(f.Play(root, "c6b6"), "a8b8");
    moves = RootList("b6c6", 12);
    EXPECT_FALSE(ShouldHandOverToEndgameScorer(&child, moves.data(), 16)); // below the root

    TSearchFixture g;
    TChessboard& four = g.SetRoot("k7/8/2K5/8/8/8/1n6/4BBRR w - - 0 1", 5); // four pieces
    moves = RootList("c6b6", 16);
    EXPECT_FALSE(ShouldHandOverToEndgameScorer(&four, moves.data(), 16));
    TSearchFixture h;
    TChessboard& three = h.SetRoot("k7/8/2K5/8/8/8/1n6/6RR w - - 0 1", 5); // three pieces
    EXPECT_TRUE(ShouldHandOverToEndgameScorer(&three, moves.data(), 16));
}

} // namespace

}  // namespace search_ordering_general_general_scorer_test
