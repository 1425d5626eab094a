// The pawn tests the ordering stages share: a white pawn that runs through,
// a lone black bishop against it, and a black pawn's capture pinned against
// its king. The answers are those of the chess positions.
#include <gtest/gtest.h>

#include "search/probes/pawn_race_tests.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_probes_pawn_race_tests_test {

namespace {

// Odd plies: White to move; even: Black to move.
TEST(UnstoppablePassedPawn, RacesAgainstTheKingTheBishopAndThePawns) {
    const struct {
        const char* fen;
        uint16_t plies;
        const char* pawn;
        bool runs;
    } cases[] = {
        // The king is far outside the pawn's square.
        {"7k/8/P7/8/8/8/8/4K3 w - - 0 1", 5, "a6", true},
        // The king stands beside the pawn's path: it blocks or takes the pawn.
        {"8/1k6/8/P7/8/8/8/4K3 w - - 0 1", 5, "a5", false},
        // A dark bishop never covers a8 and reaches a7 a move too late.
        {"7k/8/P7/8/8/8/7b/4K3 w - - 0 1", 5, "a6", true},
        // With Black to move the same bishop gets to g1 and takes on a7.
        {"7k/8/P7/8/8/8/7b/4K3 b - - 0 1", 4, "a6", false},
        // A light bishop covers a8 from g2 after a6-a7.
        {"7k/8/P7/8/8/8/8/4Kb2 w - - 0 1", 5, "a6", false},
        // A bishop standing ahead on the pawn's file holds it.
        {"4b2k/8/8/8/4P3/8/8/4K3 w - - 0 1", 5, "e4", false},
        // A black pawn beside the path takes the pawn on its way.
        {"8/8/3p4/8/4P3/8/8/k3K3 w - - 0 1", 5, "e4", false},
        // Two black pieces: no race is claimed.
        {"7k/8/P7/8/8/8/6nn/4K3 w - - 0 1", 5, "a6", false},
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(c.fen, c.plies);
        const int s = Sq(c.pawn);
        EXPECT_EQ(IsUnstoppablePassedPawn(node, FileOf(s), RankOf(s)), c.runs) << c.fen;
    }
    // The black pawn beside the path may be one marked as blocked: it still takes.
    TSearchFixture f;
    TChessboard& node = f.SetRoot("8/8/3p4/8/4P3/8/8/k3K3 w - - 0 1", 5);
    node.m_aBoard[Sq("d6")] = BP | BLOCKED_PAWN_MARK;
    EXPECT_FALSE(IsUnstoppablePassedPawn(node, 4, 3));
}

// A pawn on the last rank has arrived, whatever Black has.
TEST(UnstoppablePassedPawn, ThePawnOnTheLastRankCountsAtOnce) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot("q6k/8/8/8/8/8/8/4K3 w - - 0 1", 5);
    EXPECT_TRUE(IsUnstoppablePassedPawn(node, 0, 7));
}

// The d7 pawn stands on the c6 bishop's line to the e8 king: it may still
// take the bishop (along that line) but not the e6 pawn (off it). Without
// the bishop nothing pins it.
TEST(BlackPawnCapturePinned, OnlyCapturesLeavingThePinLine) {
    TSearchFixture f;
    TChessboard& pinned = f.SetRoot("4k3/3p4/2B1P3/8/8/8/8/4K3 w - - 0 1", 5);
    EXPECT_FALSE(IsBlackPawnCapturePinned(pinned, Sq("d7"), Sq("c6")));
    EXPECT_TRUE(IsBlackPawnCapturePinned(pinned, Sq("d7"), Sq("e6")));
    TSearchFixture g;
    TChessboard& free = g.SetRoot("4k3/3p4/4P3/8/8/8/8/4K3 w - - 0 1", 5);
    EXPECT_FALSE(IsBlackPawnCapturePinned(free, Sq("d7"), Sq("e6")));
}

} // namespace

} // namespace search_probes_pawn_race_tests_test
