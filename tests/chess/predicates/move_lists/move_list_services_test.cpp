#include <gtest/gtest.h>

#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/move_lists/move_list_services.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"

namespace chess_predicates_move_lists_move_list_services_test {

namespace {

TEST(ListWhiteCapturesOnSquare, PawnTakingOnTheLastRankIsOneKnightPromotion) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Pc7 rd8 kh8");
    b.m_nPlies = b.m_nRootPlies = 9;
    TMove out[64];
    EXPECT_EQ(Tuples(out, ListWhiteCapturesOnSquare(b, Sq("d8"), out)),
              std::vector<MoveTuple>{M("c7", "d8", 16)});
}

TEST(ListWhiteCapturesOnSquare, KingFirstPinnedPieceLeftOut) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke1 Ne2 Bf2 re8 kh8 pd4"); // the knight is pinned on the e-file
    TMove out[64];
    EXPECT_EQ(Tuples(out, ListWhiteCapturesOnSquare(b, Sq("d4"), out)),
              std::vector<MoveTuple>{M("f2", "d4")});
    PlacePieces(b, "Kd3 Bf2 kh8 pd4");
    EXPECT_EQ(Tuples(out, ListWhiteCapturesOnSquare(b, Sq("d4"), out)),
              (std::vector<MoveTuple>{M("d3", "d4"), M("f2", "d4")}));
}

TEST(ListWhiteCapturesOnSquare, InCheckFromElsewhereOnlyTheKingTakes) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "4k3/8/8/8/8/3p4/3K3r/5B2 w - - 0 1", 9); // the rook h2 checks along the rank
    ASSERT_EQ(b.m_chWhiteCheck, Sq("h2"));
    TMove out[64];
    EXPECT_EQ(Tuples(out, ListWhiteCapturesOnSquare(b, Sq("d3"), out)),
              std::vector<MoveTuple>{M("d2", "d3")});
}

TEST(AddWhiteKingApproachMoves, StepsAndCastlingTwoAwayWithoutRepeats) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke1 Rh1 ke3");
    b.m_nPlies = b.m_nRootPlies = 9;
    TMove list[32] = {MakeMove4(Sq("e1"), Sq("f1"))};
    const uint8_t n = AddWhiteKingApproachMoves(b, list, 1);
    EXPECT_EQ(Tuples(list, n), (std::vector<MoveTuple>{M("e1", "f1"), M("e1", "d1"), M("e1", "g1")}));
}

TEST(KeepMovesOfGuardingPieces, KingAndPawnMovesGo) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke1 Pa2 Nf3 Ra1 ke5");
    TMove list[4] = {MakeMove4(Sq("e1"), Sq("e2")), MakeMove4(Sq("a2"), Sq("a3")),
                     MakeMove4(Sq("f3"), Sq("g5")), MakeMove4(Sq("a1"), Sq("b1"))};
    EXPECT_EQ(Tuples(list, KeepMovesOfGuardingPieces(b, list, 4)), std::vector<MoveTuple>{M("f3", "g5")});
    EXPECT_EQ(KeepMovesOfGuardingPieces(b, list, 0), 0);
}

TEST(IsRepetitionAfterKnightMoves, KnightChecksAndACaptureBackToTheSameBoard) {
    // Ne7xg6+ Kg8 Ng6-e7+ Kh8: the board of the start but for the pawn taken on g6.
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/4N3/6p1/8/8/8/8/K7 w - - 0 1", 21);
    TChessboard& a = PlayByHand(root, "e7:g6");
    TChessboard& b = PlayByHand(a, "h8-g8");
    TChessboard& c = PlayByHand(b, "g6-e7");
    TChessboard& d = PlayByHand(c, "g8-h8");
    ASSERT_NE(a.m_chBlackCheck, -1);
    ASSERT_NE(c.m_chBlackCheck, -1);
    EXPECT_TRUE(IsRepetitionAfterKnightMoves(d, 2));
    EXPECT_FALSE(IsRepetitionAfterKnightMoves(d, 3)); // the line is too short
    // Without the capture the walk finds no taken piece.
    SetRootFromFEN(root, "7k/4N3/8/8/8/8/8/K7 w - - 0 1", 21);
    TChessboard& d2 =
        PlayByHand(PlayByHand(PlayByHand(PlayByHand(root, "e7-g6"), "h8-g8"), "g6-e7"), "g8-h8");
    EXPECT_FALSE(IsRepetitionAfterKnightMoves(d2, 2));
}

TEST(SwitchToPreliminaryEdgeHeuristics, OnlyWithTheForcedMateBitAndThePreliminaryPass) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke1 Qd1 ke8");
    b.m_pSearchData->m_bFFMPreliminary = 1;
    b.m_nHeuristics = SH_KEEPKINGONTHEEDGE;
    EXPECT_FALSE(SwitchToPreliminaryEdgeHeuristics(b));
    EXPECT_EQ(b.m_nHeuristics, uint32_t(SH_KEEPKINGONTHEEDGE));
    b.m_nHeuristics = SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED | SH_FINDFORCEDMATE;
    EXPECT_TRUE(SwitchToPreliminaryEdgeHeuristics(b));
    EXPECT_EQ(b.m_nHeuristics, uint32_t(SH_FINDFORCEDMATE | SH_KEEPKINGWITHINEXTEDGE));
    EXPECT_EQ(b.m_pSearchData->m_nFFMSavedHeuristics,
              uint32_t(SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED | SH_FINDFORCEDMATE));
    b.m_pSearchData->m_bFFMPreliminary = 0;
    EXPECT_FALSE(SwitchToPreliminaryEdgeHeuristics(b));
}

} // namespace

}  // namespace chess_predicates_move_lists_move_list_services_test
