// The line that came back to its root position up to one taken black pawn.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "search/forced_mate_lists/repetition_test.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_forced_mate_lists_repeated_position_test {

namespace {

// A node two plies below the root whose board is the root's with `taken`
// emptied; the capture record and the counters as given.
struct TakenPawnLine {
    TSearchFixture fx;
    TChessboard* node;
    TakenPawnLine(const char* fen, const char* taken, uint8_t code = BP, uint8_t colourPlay = 0x10) {
        TChessboard& root = fx.SetRoot(fen, 11);
        TChessboard& child = ChildOnNextRecord(root);
        child.m_nPlies = 10;
        TChessboard& grandchild = ChildOnNextRecord(child);
        grandchild.m_nPlies = 9;
        grandchild.m_pPrev = &child;
        grandchild.m_aBoard[Sq(taken)] = EMPTY;
        grandchild.m_nColorPlay = colourPlay;
        fx.data->m_aBlackLossSquares[0] = uint8_t(Sq(taken));
        fx.data->m_aBlackLossCodes[0] = code;
        node = &grandchild;
    }
};

constexpr const char* kPawnC2 = "7k/8/8/8/8/8/2p5/K5R1 w - - 0 1";
constexpr const char* kPawnE5 = "8/6k1/8/4p3/8/8/8/K4R2 w - - 0 1";

TEST(RepeatedIgnoringSquare, CountersAndTakenPiece) {
    EXPECT_TRUE(IsRepeatedIgnoringSquare(*TakenPawnLine(kPawnC2, "c2").node));
    // No capture, two captures, a black capture too.
    EXPECT_FALSE(IsRepeatedIgnoringSquare(*TakenPawnLine(kPawnC2, "c2", BP, 0x00).node));
    EXPECT_FALSE(IsRepeatedIgnoringSquare(*TakenPawnLine(kPawnC2, "c2", BP, 0x20).node));
    EXPECT_FALSE(IsRepeatedIgnoringSquare(*TakenPawnLine(kPawnC2, "c2", BP, 0x14).node));
    // A knight taken.
    EXPECT_FALSE(IsRepeatedIgnoringSquare(*TakenPawnLine(kPawnC2, "c2", BN).node));
    // A pawn marked as blocked is a pawn taken all the same.
    EXPECT_TRUE(IsRepeatedIgnoringSquare(*TakenPawnLine(kPawnC2, "c2", BP | BLOCKED_PAWN_MARK).node));
}

TEST(RepeatedIgnoringSquare, WhereThePawnWasTaken) {
    // e5 is two steps from the king on g7 and above the second rank.
    EXPECT_FALSE(IsRepeatedIgnoringSquare(*TakenPawnLine(kPawnE5, "e5").node));
    // c2 is far from the king on h8 but on the second rank: compared.
    EXPECT_TRUE(IsRepeatedIgnoringSquare(*TakenPawnLine(kPawnC2, "c2").node));
    // Next to the king.
    EXPECT_TRUE(IsRepeatedIgnoringSquare(*TakenPawnLine("7k/6p1/8/8/8/8/8/K5R1 w - - 0 1", "g7").node));
}

TEST(RepeatedIgnoringSquare, AnotherSquareDiffers) {
    TakenPawnLine line(kPawnC2, "c2");
    // The rook stands on the pawn's square, its own square empty: the root
    // differs, and the record two plies below the root (the child, whose
    // board is the root's) differs as well.
    line.node->m_aBoard[Sq("g1")] = EMPTY;
    line.node->m_aBoard[Sq("c2")] = WR;
    EXPECT_FALSE(IsRepeatedIgnoringSquare(*line.node));
    // One ply played, differing from the root.
    line.node->m_nPlies = 10;
    EXPECT_FALSE(IsRepeatedIgnoringSquare(*line.node));
}

} // namespace

}  // namespace search_forced_mate_lists_repeated_position_test
