// The pawn breakthrough after a capture.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "search/analysers/pawns/pawn_breakthrough.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_analysers_pawns_pawn_breakthrough_test {

namespace {

TEST(PawnBreakthrough, NoCaptureOfThePawn) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "7k/8/8/8/8/4P3/8/K7 b - - 0 1", 8);
    EXPECT_TRUE(IsBreakthroughAfterCapture(node, Sq("e3")));
}

TEST(PawnBreakthrough, SeventhRankPawnAnswersTheCapture) {
    // Black's rook takes on e5; the b7 pawn then queens on an unguarded b8.
    TStandaloneBoard node;
    SetRootFromFEN(node, "7k/1P6/8/4P3/8/8/8/K3r3 b - - 0 1", 8);
    EXPECT_TRUE(IsBreakthroughAfterCapture(node, Sq("e5")));
    // Without the b7 pawn the capture wins the pawn for nothing.
    TStandaloneBoard plain;
    SetRootFromFEN(plain, "7k/8/8/4P3/8/8/8/K3r3 b - - 0 1", 8);
    EXPECT_FALSE(IsBreakthroughAfterCapture(plain, Sq("e5")));
}

TEST(PawnBreakthrough, SixthRankPawnRunsHomeAfterTheCapture) {
    // The pawn on b6 is given up: after ...axb6 the pawn on h6 queens.
    TStandaloneBoard node;
    SetRootFromFEN(node, "8/p7/1P5P/8/8/8/8/k3K3 b - - 0 1", 9);
    EXPECT_TRUE(IsBreakthroughAfterCapture(node, Sq("b6")));
    // With the black king on f8 the h-pawn is caught after the capture.
    TStandaloneBoard caught;
    SetRootFromFEN(caught, "5k2/p7/1P5P/8/8/8/8/4K3 b - - 0 1", 9);
    EXPECT_FALSE(IsBreakthroughAfterCapture(caught, Sq("b6")));
}

TEST(PawnBreakthrough, CaptureEndingWhitesWin) {
    // Kxg2 leaves White a bare king.
    TStandaloneBoard node;
    SetRootFromFEN(node, "8/8/8/8/8/8/6P1/K6k b - - 0 1", 8);
    EXPECT_FALSE(IsBreakthroughAfterCapture(node, Sq("g2")));
}

TEST(PawnBreakthrough, GuardedCaptureCountsWithASecondPawnThatCanRetake) {
    // After ...hxg3 the knight on d8 is guarded once, by the rook on h8, and
    // c8 and e8 are covered. cxd8 or exd8 still counts, a second pawn standing
    // two files away, when the capture stays legal with that pawn lifted. With
    // a black rook on h7 it does not: the king on a7 would stand open along
    // the seventh rank, and nothing else answers ...hxg3.
    struct Case {
        const char* fen;
        bool expected;
    } cases[] = {
        {"3n3r/K1P1P3/b7/8/7p/6P1/8/k7 b - - 0 1", true},
        {"3n3r/K1P1P2r/b7/8/7p/6P1/8/k7 b - - 0 1", false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 12);
        EXPECT_EQ(IsBreakthroughAfterCapture(node, Sq("g3")), c.expected) << c.fen;
    }
}

} // namespace

}  // namespace search_analysers_pawns_pawn_breakthrough_test
