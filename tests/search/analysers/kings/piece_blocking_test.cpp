// The trapped black knight.
#include "search/analysers/kings/piece_blocking.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace search_analysers_kings_piece_blocking_test {

namespace {

TEST(PieceBlocking, TrappedBlackKnight) {
    struct Case {
        const char* fen;
        bool trapped;
        const char* why;
    };
    const Case cases[] = {
        {"n6k/8/1P1P4/P7/8/8/8/K7 b - - 0 1", true, "b6 and c7 are covered by pawns"},
        {"n6k/8/8/P7/8/8/8/K7 b - - 0 1", false, "c7 is safe"},
        {"n7/2k5/1P6/P7/8/8/8/K7 b - - 0 1", false, "a jump reaches its own king's square"},
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 10);
        const TNodeSnapshot before(node);
        EXPECT_EQ(IsBlackKnightWithoutSafeJump(node, 0, 7), c.trapped) << c.fen << ": " << c.why;
        EXPECT_EQ(before.Differences(node), "") << c.fen;
    }
}

} // namespace

}  // namespace search_analysers_kings_piece_blocking_test
