// The position patterns of the special-heuristics test: the queen-and-pawn
// set-up on the seventh rank, the black queen's repeated checks, the piece
// Black just moved left en prise, and the white queen landing protected next
// to the black king.
#include <gtest/gtest.h>

#include <cstring>

#include "search/probes/heuristic_patterns.h"
#include "support/search_fixture.h"

namespace search_probes_heuristic_patterns_test {

namespace {

TEST(IsQueenPawnSeventhRankPattern, KingDistanceAndTheCornerSquare) {
    const struct {
        const char* fen;
        bool expected;
    } cases[] = {
        {"8/5QPk/8/8/4K3/8/8/8 w - - 0 1", true},    // white king two steps from g6
        {"8/5QPk/8/8/3K4/8/8/8 w - - 0 1", false},   // three steps
        {"6r1/5QPk/8/8/4K3/8/8/8 w - - 0 1", false}, // g8 taken
        {"8/kPQ5/8/8/3K4/8/8/8 w - - 0 1", true},    // the mirror on a7
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        EXPECT_EQ(IsQueenPawnSeventhRankPattern(f.SetRoot(c.fen, 5)), c.expected) << c.fen;
    }
}

TEST(IsBlackQueenCheckingRepeatedly, FourTurnsInCheckAwayFromTheRoot) {
    TSearchFixture f;
    TChessboard* n = &f.SetRoot("k7/8/1q6/8/8/8/P7/7K w - - 0 1", 15);
    const char* line[] = {"a2a3", "b6b1", "h1h2", "b1b8", "h2h3", "b8h8", "h3g4", "h8g8"};
    TChessboard* after[8];
    for (int i = 0; i < 8; ++i)
        n = after[i] = &f.Play(*n, line[i]);
    // Three queen checks in a row, White in check since the queen's first one.
    EXPECT_TRUE(IsBlackQueenCheckingRepeatedly(*after[7]));
    // One check fewer: the fourth turn back is the root, where White was free.
    EXPECT_FALSE(IsBlackQueenCheckingRepeatedly(*after[5]));
    // White not in check.
    EXPECT_FALSE(IsBlackQueenCheckingRepeatedly(*after[6]));
}

TEST(IsLastMovedPieceEnPrise, ByTheCheapestAttackerAndTheDefenders) {
    const struct {
        const char* fen;
        const char* white;
        const char* black;
        bool expected;
        const char* why;
    } cases[] = {
        {"k7/8/8/7r/8/5N2/8/1K6 w - - 0 1", "b1c2", "h5e5", true, "a rook a knight attacks"},
        {"k7/8/8/1np5/8/8/8/3Q3K w - - 0 1", "h1g1", "b5d4", false, "queen against a pawn's guard"},
        {"k7/8/2Kn4/8/8/8/8/1Q6 w - - 0 1", "b1b2", "d6b7", true, "king and queen against the king alone"},
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard& after = f.Play(f.Play(f.SetRoot(c.fen, 5), c.white), c.black);
        EXPECT_EQ(IsLastMovedPieceEnPrise(after), c.expected) << c.why;
    }
}

TEST(CanLandProtectedNextToBlackKing, TheWhiteKingCountsAsAGuard) {
    TSearchFixture f;
    TChessboard& guarded = f.SetRoot("7k/8/5K2/8/8/8/8/6Q1 w - - 0 1", 5);
    const TChessboard before = guarded;
    EXPECT_TRUE(CanLandProtectedNextToBlackKing(guarded, 6)); // Qg7 guarded by the king
    EXPECT_EQ(std::memcmp(&guarded, &before, sizeof guarded), 0);

    TSearchFixture g;
    TChessboard& alone = g.SetRoot("7k/8/8/8/8/8/8/K5Q1 w - - 0 1", 5);
    EXPECT_FALSE(CanLandProtectedNextToBlackKing(alone, 6));
}

} // namespace

}  // namespace search_probes_heuristic_patterns_test
