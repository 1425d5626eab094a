// The board tests of the endgame capture rules: a better capture of Black's
// only piece, a capture that opens a white pawn's way, and the black king's
// way out of its edge band.
#include "search/ordering/endgame/endgame_capture_tests.h"

#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "chess/predicates/pawns/promotion_tests.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_ordering_endgame_endgame_capture_tests_test {

namespace {

TEST(LonePieceCaptureCheck, RookWinsTheLonePieceInstead) {
    // The scored move is always Nf3xe5; the rook or the king may take the knight on a4.
    struct Case {
        const char* fen;
        bool expected;
        const char* why;
    } cases[] = {
        {"7k/8/8/4p3/n7/5N2/8/R5K1 w - - 0 1", true, "Rxa4 wins the knight, the knight still covers e5"},
        {"7k/8/8/4p3/n7/5N1b/8/R5K1 w - - 0 1", false, "Black has two pieces"},
        {"7k/8/8/1p2p3/n7/5N2/8/R5K1 w - - 0 1", false, "the pawn on b5 defends the knight"},
        {"7k/8/8/4p3/n2P4/5N2/8/R5K1 w - - 0 1", false, "a white man stands on d4, below the target"},
        {"8/5k2/8/4p3/n7/5N2/8/R5K1 w - - 0 1", false, "the target lies next but one to the black king"},
        {"8/8/8/1k2p3/n7/1K3N2/8/8 w - - 0 1", false, "only the white king takes next to the black king"},
        {"8/8/8/1k2p3/n7/1K3N2/8/R7 w - - 0 1", true, "the rook takes next to the black king"},
        {"7k/8/8/4p3/n7/5N2/8/6K1 w - - 0 1", false, "nothing attacks the knight"},
        // Black's reply counts only when it keeps the pawn: guarding e5, or
        // stepping where White's taker is lost; ...e4 out of reach does neither.
        {"7k/3p4/8/4p3/n7/5N2/8/R5K1 w - - 0 1", false, "after Rxa4 ...d6 guards the pawn on e5"},
        {"7k/8/8/n3p3/8/5N2/8/R5K1 w - - 0 1", true, "after Rxa5 ...e4 only steps out of reach"},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(c.fen, 7);
        const TChessboard before = node;
        EXPECT_EQ(LonePieceCaptureCheck(node, MoveFromUci("f3e5")), c.expected) << c.why;
        EXPECT_EQ(std::memcmp(&before, &node, sizeof node), 0) << c.why;
    }
}

TEST(MoveClearsPawnPath, OnlyTheTakenManHeldTheWay) {
    struct Case {
        const char* fen;
        const char* move;
        bool expected;
        const char* why;
    } cases[] = {
        {"7k/8/Rn6/1P6/8/8/8/4K3 w - - 0 1", "a6b6", true, "the rook takes the knight in front of the pawn"},
        {"7k/8/Rn6/1P6/8/8/8/4K3 w - - 0 1", "a6a7", false, "a quiet move changes no path"},
        {"1b5k/8/Rn6/1P6/8/8/8/4K3 w - - 0 1", "a6b6", false, "the bishop on b8 still stands in the way"},
        {"7k/8/1p6/P7/8/8/8/4K3 w - - 0 1", "a5b6", true, "the pawn takes its guard and runs free on the b-file"},
        {"2k5/8/1p6/P7/8/8/8/4K3 w - - 0 1", "a5b6", false, "the black king guards b7 on the new file"},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(c.fen, 7);
        TChessboard& child = f.Play(node, c.move);
        EXPECT_EQ(MoveClearsPawnPath(child), c.expected) << c.why;
    }
}

TEST(CheckKeepsPieceTest, FreeSquareInsideTheBandOrAWhiteManToTake) {
    struct Case {
        const char* pieces;
        bool expected;
        const char* why;
    } cases[] = {
        {"ka1 Kh8", true, "b2 is free, unattacked and one step from both edges (band 0)"},
        {"ka1 Kh8 Rc2", false, "b2 attacked; a2 and b1 lie on the edge"},
        {"ka1 Kh8 Rc2 Nb1", true, "the knight on b1 is not defended"},
        {"ka1 Kh8 Rc2 Nb1 Rb8", false, "the knight on b1 is defended"},
        {"kd4 Kh8", false, "every free square lies within the king's band of 3"},
    };
    for (const Case& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        const TChessboard before = b;
        EXPECT_EQ(CheckKeepsPieceTest(b), c.expected) << c.why;
        EXPECT_EQ(std::memcmp(&before, &b, sizeof b), 0) << c.why;
    }
}

TEST(RepliesAgainstThePromotion, EveryReplyLeavesTheWin) {
    // The pawn on b7 promotes whatever the king on h8 does.
    TSearchFixture p;
    EXPECT_TRUE(CanWhitePromoteAfterEveryReply(p.SetRoot("7k/1P6/8/8/8/8/8/4K3 b - - 0 1", 9)));
    // The rook on c8 can take on b8 after ...Rc8 stays, or ...Rb8 blocks.
    TSearchFixture q;
    EXPECT_FALSE(CanWhitePromoteAfterEveryReply(q.SetRoot("2r4k/1P6/8/8/8/8/8/4K3 b - - 0 1", 9)));
}

} // namespace

}  // namespace search_ordering_endgame_endgame_capture_tests_test
