// The white knight's standing against the black pawns and the undefended
// black pawns' ways down their files, for the endgame rules of White's move
// ordering.
#include "search/probes/endgame_board_tests.h"

#include <gtest/gtest.h>

#include <string>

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

// The undefended black pawns by their way down the file: a white man on the
// path, a white pawn beside a path square or a white piece that can take on
// one stops a pawn; the white king beside the path does not (its walks to
// the pawns are weighed apart).
TEST(SplitUndefendedBlackPawns, StoppersOnTheWayDownTheFile) {
    struct Case {
        const char* fen;
        const char* stoppable; // squares, "" for none
        const char* free;
    };
    const Case cases[] = {
        {"7k/8/8/p7/8/1K6/8/8 w - - 0 1", "", "a5"},  // the king beside a4, a3 and a2
        {"7k/8/8/p7/8/8/1P6/7K w - - 0 1", "a5", ""}, // a pawn beside a2
        {"7k/8/8/p7/8/N7/8/7K w - - 0 1", "a5", ""},  // a knight on the path
        {"7k/8/8/p7/8/8/8/1R5K w - - 0 1", "a5", ""}, // the rook takes on a1
        {"7k/8/1p6/p7/8/8/8/7K w - - 0 1", "", "b6"}, // a5 is defended and left out
        {"7k/8/8/p7/K7/8/8/8 w - - 0 1", "", "a5"},   // the king on the path stops nothing
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        const TNodeSnapshot before(node);
        SquareList23 stoppable{}, free{};
        SplitUndefendedBlackPawns(node, stoppable, free);
        auto names = [](const SquareList23& list) {
            std::string out;
            for (int i = 0; i < list.Count(); ++i)
                out +=
                    std::string(out.empty() ? "" : " ") + char('a' + list[i] % 8) + char('1' + list[i] / 8);
            return out;
        };
        EXPECT_EQ(names(stoppable), c.stoppable) << c.fen;
        EXPECT_EQ(names(free), c.free) << c.fen;
        EXPECT_EQ(before.Differences(node), "");
    }
}

} // namespace

}  // namespace search_probes_endgame_board_tests_test
