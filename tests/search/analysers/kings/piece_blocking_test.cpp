// Blocked and free officers: the line pieces' activity, the trapped knight,
// the safe steps of the heavy pieces and the list of free black officers.
#include "search/analysers/kings/piece_blocking.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace search_analysers_kings_piece_blocking_test {

namespace {

enum class TPieceTest { Queen, Rook, Bishop, Knight };

bool RunPieceTest(TChessboard& node, TPieceTest test, int square) {
    const int f = square % 8, r = square / 8;
    switch (test) {
    case TPieceTest::Queen: return IsBlackQueenBlocked(node, f, r);
    case TPieceTest::Rook: return IsBlackRookBlocked(node, f, r);
    case TPieceTest::Bishop: return IsBlackBishopBlocked(node, f, r);
    case TPieceTest::Knight: return IsBlackKnightWithoutSafeJump(node, f, r);
    }
    return false;
}

TEST(PieceBlocking, BlackOfficersBlockedOrActive) {
    struct Case {
        const char* fen;
        TPieceTest test;
        const char* square;
        bool blocked;
        const char* why;
    };
    const Case cases[] = {
        {"7k/8/8/8/8/2N4K/PP6/r1b5 b - - 0 1", TPieceTest::Rook, "a1", true, "b1 and a2 are both lost"},
        {"7k/8/8/8/8/7K/PP6/r1b5 b - - 0 1", TPieceTest::Rook, "a1", false, "Rxa2 is safe"},
        {"7k/8/8/8/8/2N4K/PP6/rBb5 b - - 0 1", TPieceTest::Rook, "a1", false, "any officer taken counts for a rook"},
        {"rk6/1p6/p7/8/8/8/8/K7 b - - 0 1", TPieceTest::Rook, "a8", true, "a7 is safe but leads nowhere"},
        {"rk6/1p6/8/8/8/8/8/K7 b - - 0 1", TPieceTest::Rook, "a8", false, "from a7 the file is open"},
        {"qk6/pp6/8/8/8/8/8/K7 b - - 0 1", TPieceTest::Queen, "a8", true, "no move at all"},
        {"qn5k/Pp6/1P6/8/8/8/8/K7 b - - 0 1", TPieceTest::Queen, "a8", true, "the pawn it takes is guarded"},
        {"qn5k/Pp6/8/8/8/8/8/K7 b - - 0 1", TPieceTest::Queen, "a8", false, "the pawn falls safely"},
        {"qn5k/Rp6/1P6/8/8/8/8/K7 b - - 0 1", TPieceTest::Queen, "a8", false, "a rook taken counts even when guarded"},
        {"bk6/1p6/8/8/8/8/8/K7 b - - 0 1", TPieceTest::Bishop, "a8", true, "walled in by its own pawn"},
        {"k7/1b6/8/8/8/8/8/K7 b - - 0 1", TPieceTest::Bishop, "b7", false, "the long diagonal is open"},
        {"n6k/8/1P1P4/P7/8/8/8/K7 b - - 0 1", TPieceTest::Knight, "a8", true, "b6 and c7 are covered by pawns"},
        {"n6k/8/8/P7/8/8/8/K7 b - - 0 1", TPieceTest::Knight, "a8", false, "c7 is safe"},
        {"n7/2k5/1P6/P7/8/8/8/K7 b - - 0 1", TPieceTest::Knight, "a8", false, "a jump reaches its own king's square"},
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 10);
        const TNodeSnapshot before(node);
        EXPECT_EQ(RunPieceTest(node, c.test, Sq(c.square)), c.blocked) << c.fen << ": " << c.why;
        EXPECT_EQ(before.Differences(node), "") << c.fen;
    }
}

TEST(PieceBlocking, SafeStepsOfTheHeavyPieces) {
    // The a-file is held by the rook on a1, which the king guards; the rank and
    // (for the queen) the long diagonal stay open.
    TStandaloneBoard queen;
    SetRootFromFEN(queen, "q6k/8/8/8/8/8/1K6/R7 b - - 0 1", 10);
    EXPECT_EQ(CountSafeBlackQueenSteps(queen, Sq("a8")), 2);
    TStandaloneBoard rook;
    SetRootFromFEN(rook, "r6k/8/8/8/8/8/1K6/R7 b - - 0 1", 10);
    EXPECT_EQ(CountSafeBlackRookSteps(rook, Sq("a8")), 1);
    // Unguarded, the rook on a1 can be taken: the file counts again.
    SetRootFromFEN(rook, "r6k/8/8/8/8/8/8/R6K b - - 0 1", 10);
    EXPECT_EQ(CountSafeBlackRookSteps(rook, Sq("a8")), 2);
}

TEST(PieceBlocking, FreeOfficersByKind) {
    // The boxed queen is not free, so the free rook is listed.
    TStandaloneBoard node;
    SetRootFromFEN(node, "qk6/pp6/8/8/4r3/8/1P6/BN5K w - - 0 1", 9);
    SquareList64 black{};
    ListFreeBlackOfficers(node, black);
    ASSERT_EQ(black.Count(), 1);
    EXPECT_EQ(black[0], Sq("e4"));
}

} // namespace

}  // namespace search_analysers_kings_piece_blocking_test
