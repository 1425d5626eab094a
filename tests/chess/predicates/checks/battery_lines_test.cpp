#include <gtest/gtest.h>

#include <vector>

#include "chess/board/search_data.h"
#include "chess/predicates/checks/battery_lines.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"

namespace chess_predicates_checks_battery_lines_test {

namespace {

TEST(AddBatteryRearPieceMoves, AttackedRookBehindAKnightMovesAlongItsFile) {
    TStandaloneBoard b;
    // The rook e3 behind the knight e5 on the black king's file; the bishop c1 attacks e3.
    PlacePieces(b, "Ka1 Re3 Ne5 ke8 bc1");
    b.m_nPlies = b.m_nRootPlies = 9;
    TMove list[32];
    // e4 between the knight and the rook, then e2 and e1 past it.
    // reaches it.
    EXPECT_EQ(Tuples(list, AddBatteryRearPieceMoves(b, 0, list)),
              (std::vector<MoveTuple>{M("e3", "e4"), M("e3", "e2"), M("e3", "e1")}));
    PlacePieces(b, "Ka1 Re3 Ne5 ke8 bc2"); // the rook is not attacked: nothing
    EXPECT_EQ(AddBatteryRearPieceMoves(b, 0, list), 0);
}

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

TEST(SeesOwnKingAndSquare, BothLinesMustBeFree) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke1 Re4 ke8 pe6");
    EXPECT_TRUE(SeesOwnKingAndSquare(b, Sq("e4"), Sq("h4")));
    EXPECT_FALSE(SeesOwnKingAndSquare(b, Sq("e4"), Sq("e8"))); // e6 stands between
    EXPECT_FALSE(SeesOwnKingAndSquare(b, Sq("e4"), Sq("f6")));
}

} // namespace

}  // namespace chess_predicates_checks_battery_lines_test
