// Blocked and free officers: the trapped knight, the stuck white figures and
// the list of free white officers.
#include "search/analysers/kings/piece_blocking.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "search/analysers/kings/white_figure_blocking.h"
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

TEST(PieceBlocking, WhiteFiguresThatCannotMoveUsefully) {
    struct Case {
        const char* fen;
        const char* square;
        bool blocked;
    };
    const Case cases[] = {
        {"7k/8/8/8/8/8/1P6/B6K w - - 0 1", "a1", true},   // the bishop's only step holds a pawn
        {"7k/8/8/8/8/8/8/B6K w - - 0 1", "a1", false},
        {"7k/8/8/8/8/8/P7/RN5K w - - 0 1", "a1", true},   // a2 and b1 both held
        {"7k/8/8/8/8/8/K7/RN6 w - - 0 1", "a1", false},   // the king beside it can step away
        {"7k/8/8/8/8/1P6/8/N6K w - - 0 1", "a1", false},  // c2 is free
        {"2r4k/8/8/8/8/1P6/8/N6K w - - 0 1", "a1", true}, // c2 is covered by Black
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        EXPECT_EQ(IsWhiteFigureBlocked(node, Sq(c.square)), c.blocked) << c.fen;
    }
}

TEST(PieceBlocking, FreeOfficersByKind) {
    // White's bishop is stuck behind its pawn, so the knight is listed.
    TStandaloneBoard node;
    SetRootFromFEN(node, "qk6/pp6/8/8/4r3/8/1P6/BN5K w - - 0 1", 9);
    SquareList64 white{};
    ListFreeWhiteOfficers(node, white);
    ASSERT_EQ(white.Count(), 1);
    EXPECT_EQ(white[0], Sq("b1"));
}

TEST(PieceBlocking, WhitePlayBlocked) {
    struct Case {
        const char* fen;
        bool blocked;
    };
    const Case cases[] = {
        {"7k/8/8/8/p7/Pp6/1P6/B6K w - - 0 1", true}, // the bishop behind b2, both pawns fixed
        {"7k/8/8/8/8/P7/1P6/B6K w - - 0 1", false},  // a3-a4 is free
        {"7k/8/8/8/p7/P7/8/B6K w - - 0 1", false},   // the bishop's diagonal is open
        {"7k/8/8/8/p7/P7/8/7K w - - 0 1", false},    // no figure at all
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        EXPECT_EQ(IsWhitePlayBlocked(&node), c.blocked) << c.fen;
    }
}

} // namespace

}  // namespace search_analysers_kings_piece_blocking_test
