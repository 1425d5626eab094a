#include <gtest/gtest.h>

#include <vector>

#include "chess/board/search_data.h"
#include "chess/predicates/checks/battery_lines.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"

namespace chess_predicates_checks_battery_lines_test {

namespace {

TEST(GetEnPassantDiscoveredChecker, BothPawnsLeaveTheKingsRank) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/3p4/8/R3P2k/8/8/8/K7 b - - 0 1", 10);
    TChessboard& node = PlayByHand(root, "d7-d5");
    EXPECT_EQ(GetEnPassantDiscoveredChecker(node, Mv("e5", "d6")), Sq("a5"));
    SetRootFromFEN(root, "8/3p4/8/4P2k/8/8/8/K7 b - - 0 1", 10);
    TChessboard& none = PlayByHand(root, "d7-d5");
    EXPECT_GE(GetEnPassantDiscoveredChecker(none, Mv("e5", "d6")), 0x80);
}

TEST(FindPinnedBlackPieceOnRank, PinnedKnightOnTheKingsDiagonal) {
    TStandaloneBoard b;
    // The black knight c6 on the diagonal a4-e8, pinned by the bishop a4; met first walking from h6.
    PlacePieces(b, "Ka1 Ba4 ke8 nc6");
    EXPECT_EQ(FindPinnedBlackPieceOnRank(b, Sq("h6")), Sq("c6"));
    PlacePieces(b, "Ka1 Ra8 ke8 nc8"); // on the king's own rank: 0
    EXPECT_EQ(FindPinnedBlackPieceOnRank(b, Sq("a8")), 0);
}

} // namespace

}  // namespace chess_predicates_checks_battery_lines_test
