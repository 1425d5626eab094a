// The white knight's standing against the black pawns, for the endgame rules
// of White's move ordering.
#include "search/probes/endgame_board_tests.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace search_probes_endgame_board_tests_test {

namespace {

TEST(KnightAgainstBlackPawns, NearThePathOfEveryPawn) {
    struct Case {
        const char* fen;
        const char* pawn; // "" for none
        int expected;
    };
    const Case cases[] = {
        {"7k/8/8/8/8/1N6/p7/7K w - - 0 1", "a2", 1},
        // Two files off and two ranks above the pawn still counts as near its path.
        {"7k/8/8/8/2N5/8/p7/7K w - - 0 1", "a2", 1},
        {"N6k/8/8/8/8/8/7p/7K w - - 0 1", "h2", 0},   // seven files away
        {"7k/8/8/1p6/2N5/8/p7/7K w - - 0 1", "a2", 0}, // the b5 pawn takes the knight
        {"7k/8/8/8/2N5/8/8/7K w - - 0 1", "", 2},      // no pawn to look at
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        const TNodeSnapshot before(node);
        const SquareList23 none{};
        const int pawn = *c.pawn ? Sq(c.pawn) : -1;
        int knight = -1;
        for (int s = 0; s < 64; ++s)
            if (node.m_aBoard[s] == WN) knight = s;
        ASSERT_GE(knight, 0) << c.fen;
        EXPECT_EQ(int(KnightAgainstBlackPawns(node, knight, pawn, none, none)), c.expected) << c.fen;
        EXPECT_EQ(before.Differences(node), "");
    }
}

} // namespace

}  // namespace search_probes_endgame_board_tests_test
