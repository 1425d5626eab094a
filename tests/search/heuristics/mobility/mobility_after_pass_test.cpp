// Mobility counts after a pass of the other side.
#include "search/heuristics/mobility/mobility_after_pass.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/board/search_data.h"
#include "support/node_checks.h"

namespace search_heuristics_mobility_mobility_after_pass_test {

namespace {

struct BlackMobilityCase {
    const char* fen;
    int plies;
    uint8_t manMoves;
    uint8_t officers;
};

// Each position is asked with Black to move and after a White pass.
TEST(BlackMobilityAfterPass, PawnsOfficersAndMatesInOne) {
    const BlackMobilityCase cases[] = {
        // Only the a-pawn can move: a man moves, no officer does.
        {"b6k/1p6/pP6/8/8/8/8/2K5 b - - 0 1", 4, 1, 0},
        {"b6k/1p6/pP6/8/8/8/8/2K5 w - - 0 1", 5, 1, 0},
        // With a5 taken nothing but the king moves.
        {"b6k/1p6/pP6/P7/8/8/8/2K5 b - - 0 1", 4, 0, 0},
        // Every knight move allows Re8#; the rook can guard the back rank.
        {"7k/6pp/8/8/8/3K4/r7/n3R3 b - - 0 1", 4, 1, 1},
        {"7k/6pp/8/8/8/3K4/8/n3R3 b - - 0 1", 4, 1, 0},
        {"7k/6pp/8/8/8/3K4/8/n3R3 w - - 0 1", 5, 1, 0},
        // White passes in check: the checking knight counts although Ra8# follows
        // every knight move; out of check it does not.
        {"7k/6pp/8/8/8/5n2/7K/R7 w - - 0 1", 5, 1, 1},
        {"7k/6pp/8/8/8/5n2/8/R6K w - - 0 1", 5, 1, 0},
        // A knight check is no mate in one: Ne1+ and Nh4+ escape.
        {"7k/6pp/8/8/8/5n2/6K1/R7 w - - 0 1", 5, 1, 1},
        // White passes out of a double check: no square names the checker, so
        // every officer with a legal move counts, the knight beside the rook.
        {"7k/6pp/8/8/7r/5n2/7K/R7 w - - 0 1", 5, 1, 2},
    };
    for (const BlackMobilityCase& c : cases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, c.plies);
        const TChessboard before = node;
        EXPECT_EQ(CanBlackManMove(node), c.manMoves);
        EXPECT_EQ(CountBlackOfficersEscapingMateInOne(node), c.officers);
        EXPECT_EQ(HasBlackOfficerEscapingMateInOne(node), c.officers != 0);
        EXPECT_EQ(std::memcmp(&before, &node, sizeof before), 0); // measured on stack copies
    }
}

struct SafeWhiteCase {
    const char* fen;
    int plies;
    uint8_t count;
};

TEST(CountSafeWhiteMoves, KingStepsOnlyWhenTheyOpenALine) {
    const SafeWhiteCase cases[] = {
        // King e4 in front of Re1 on the black king's file: the five off-file
        // steps Black does not cover (f5 is the bishop's) count, e3 and e5 do
        // not; the rook's eight moves but Rf1.
        {"4k3/8/8/8/4K3/7b/8/4R3 w - - 0 1", 5, 13},
        // The same after a Black pass.
        {"4k3/8/8/8/4K3/7b/8/4R3 b - - 0 1", 4, 13},
        // Without the rook behind it no king step counts.
        {"4k3/8/8/8/4K3/7b/8/8 w - - 0 1", 5, 0},
        // A king off the line: only the rook's moves count (all but Rf1).
        {"4k3/8/8/8/3K4/7b/8/R7 w - - 0 1", 5, 13},
        // Black in check cannot pass.
        {"4k3/8/8/8/8/8/8/K3R3 b - - 0 1", 4, 0},
        // Quiet moves count as well as checks: the knight's three steps.
        {"k7/8/8/8/8/8/8/1N5K w - - 0 1", 9, 3},
        {"k7/8/8/8/8/8/8/1N5K b - - 0 1", 10, 3},
    };
    for (const SafeWhiteCase& c : cases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, c.plies);
        EXPECT_EQ(CountSafeWhiteMoves(node), c.count);
    }
}

} // namespace

}  // namespace search_heuristics_mobility_mobility_after_pass_test
