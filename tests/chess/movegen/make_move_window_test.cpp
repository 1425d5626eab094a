// The move-makers with which the window replays a stored variant.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace chess_movegen_make_move_window_test {

namespace {

TEST(MakeWindowBlackMove, NoLowMaterialVerdict) {
    TStandaloneBoard root;
    // Kxd4 leaves White a bare king: the search's move-maker gives up the line.
    SetRootFromFEN(root, "8/8/8/4k3/3P4/8/8/K7 b - - 0 1", 6);
    EXPECT_EQ(PlayBlack(root, Mv("e5", "d4")).result, -1);
    TChessboard& child = ChildOnNextRecord(root);
    TMove move = Mv("e5", "d4");
    EXPECT_EQ(MakeWindowBlackMove(child, move), 1);
    EXPECT_EQ(CompareWithRecount(child), "");
    // The legality test is always made: the pawn guards c5.
    TChessboard& other = ChildOnNextRecord(root);
    TMove illegal = Mv("e5", "c5");
    EXPECT_EQ(MakeWindowBlackMove(other, illegal), 0);
}

TEST(MakeWindowBlackMove, PassClearsTheMarkOfItsOwnPly) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/8/8/8/8/K6R b - - 0 1", 6);
    TSearchData& sd = *root.m_pSearchData;
    sd.m_aDepthMark[6] = sd.m_aDepthMark[5] = 7;
    TChessboard& child = ChildOnNextRecord(root);
    TMove pass = Mv("h8", "h8");
    ASSERT_EQ(MakeWindowBlackMove(child, pass), 1);
    EXPECT_EQ(child.m_nPlies, 5);
    EXPECT_EQ(sd.m_aDepthMark[6], 0);
    EXPECT_EQ(sd.m_aDepthMark[5], 7);
    EXPECT_EQ(child.m_chWhiteCheck, -1);
}

TEST(MakeWindowWhiteMove, LoneBishopMayLeaveABareKing) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/8/8/8/8/1p6/K1B5 w - - 0 1", 7);
    TChessboard& restricted = ChildOnNextRecord(root);
    TMove capture = Mv("c1", "b2");
    EXPECT_EQ(MakeMoveWithRestrictions(restricted, capture), 0);
    TChessboard& window = ChildOnNextRecord(root);
    capture = Mv("c1", "b2");
    ASSERT_EQ(MakeWindowWhiteMove(window, capture), 1);
    EXPECT_TRUE(window.m_nFlags112 & F112_BARE_BLACK_KING);
    EXPECT_EQ(CompareWithRecount(window), "");
}

} // namespace

}  // namespace chess_movegen_make_move_window_test
