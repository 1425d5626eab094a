#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "search/forcing/short_forcing_searches.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_forcing_short_forcing_searches_test {

namespace {

TEST(FindQueenTrapMove, NothingWithoutAMarkedSquare) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "6k1/5ppp/8/8/8/8/8/Q5K1 w - - 0 1", 9);
    root.m_pSearchData->m_nMarkedSquare = NO_SQUARE;
    root.m_pSearchData->m_TrapMove = TMove{};
    EXPECT_FALSE(FindQueenTrapMove(root, 3));
    EXPECT_FALSE(FindBestQueenTrapMove(root, 3));
    EXPECT_FALSE(CanReachQueenTrap(root, 3));
    EXPECT_EQ(root.m_pSearchData->m_TrapMove.AsU32(), 0u);
}

// Qd4+ forks the king on h8 and the rook on a1: whatever Black plays, the
// queen takes the rook and stays safe. The searches aim at the square the
// defender level or the tempo test marked.
TEST(FindQueenTrapMove, EachSearchFindsTheForkOnceASquareIsMarked) {
    using Search = bool (*)(TChessboard&, int);
    for (Search search : {FindQueenTrapMove, FindQueenTrapMove2, FindBestQueenTrapMove}) {
        TStandaloneBoard root;
        SetRootFromFEN(root, "7k/8/8/8/8/8/3Q3K/r7 w - - 0 1", 9);
        root.m_pSearchData->m_TrapMove = TMove{};
        EXPECT_FALSE(search(root, 1)); // nothing marked yet
        root.m_pSearchData->m_nMarkedSquare = uint8_t(Sq("d4"));
        EXPECT_TRUE(search(root, 1));
        EXPECT_TRUE(IsSameMove(root.m_pSearchData->m_TrapMove, Mv("d2", "d4")));
    }
    // The White level finds it without storing a move.
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/8/8/8/3Q3K/r7 w - - 0 1", 9);
    root.m_pSearchData->m_nMarkedSquare = uint8_t(Sq("d4"));
    root.m_pSearchData->m_TrapMove = TMove{};
    EXPECT_TRUE(CanReachQueenTrap(root, 1));
    EXPECT_EQ(root.m_pSearchData->m_TrapMove.AsU32(), 0u);
    // With the d4-h8 diagonal shut by a black pawn on f6 there is no fork.
    SetRootFromFEN(root, "7k/8/5p2/8/8/8/3Q3K/r7 w - - 0 1", 9);
    root.m_pSearchData->m_nMarkedSquare = uint8_t(Sq("d4"));
    EXPECT_FALSE(FindQueenTrapMove(root, 1));
}

// A stop, pause or skip aimed at every thread, or at this one, ends the
// searches; one aimed at another thread does not.
TEST(FindQueenTrapMove, StopRequestsForThisThreadEndIt) {
    using Search = bool (*)(TChessboard&, int);
    for (Search search : {FindQueenTrapMove, FindQueenTrapMove2, FindBestQueenTrapMove}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("7k/8/8/8/8/8/3Q3K/r7 w - - 0 1", 9);
        f.data->m_nMarkedSquare = uint8_t(Sq("d4"));
        f.problem.m_nControl = 3;
        f.problem.m_shControlThreadNo = -1;
        EXPECT_FALSE(search(root, 1));
        f.problem.m_shControlThreadNo = int16_t(f.data->m_shThreadNo + 1);
        EXPECT_TRUE(search(root, 1));
        f.problem.m_nControl = 0;
    }
}

TEST(CanWhiteWinMaterialLeavingBlackBare, MateAndStalemateOnBlacksTurn) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "Q5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 4); // mated
    EXPECT_TRUE(CanWhiteWinMaterialLeavingBlackBare(root, 2, 5, 0));
    SetRootFromFEN(root, "k7/2K5/1P6/8/8/8/8/8 b - - 0 1", 4); // stalemated
    EXPECT_FALSE(CanWhiteWinMaterialLeavingBlackBare(root, 2, 5, 0));
}

TEST(CanWhiteWinMaterialLeavingBlackBare, TakingTheLastOfficer) {
    TStandaloneBoard root;
    // Rxa8 takes Black's only officer; a pawn would be left (no officer).
    SetRootFromFEN(root, "r5k1/7p/8/8/8/8/8/R5K1 w - - 0 1", 5);
    EXPECT_TRUE(CanWhiteWinMaterialLeavingBlackBare(root, 1, 5, 0));
    EXPECT_FALSE(CanWhiteWinMaterialLeavingBlackBare(root, 1, 6, 0)); // short of the threshold
}

// After d7-d5 the pawn on e5 takes en passant: a pawn won, and Black has no
// officer to begin with.
TEST(CanWhiteWinMaterialLeavingBlackBare, EnPassantCountsThePawn) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/3p4/8/4P3/8/8/8/K7 b - - 0 1", 6);
    TChessboard& node = PlayByHand(root, "d7-d5");
    EXPECT_TRUE(CanWhiteWinMaterialLeavingBlackBare(node, 1, 1, 0));
    EXPECT_FALSE(CanWhiteWinMaterialLeavingBlackBare(node, 1, 2, 0));
}

TEST(FindWhiteCuttingOffMoves, KingOnTheNextFileOrNoHeavyPiece) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/8/3k4/8/8/8/R5K1 w - - 0 1", 9);
    TMove list[64];
    EXPECT_EQ(FindWhiteCuttingOffMoves(root, 2, list), 0); // the king on the d-file, next to c
    SetRootFromFEN(root, "8/8/8/3k4/8/8/8/B5K1 w - - 0 1", 9);
    EXPECT_EQ(FindWhiteCuttingOffMoves(root, 0, list), 0); // no rook, no queen
    // Files strictly between a and d: the rook to b1 or c1 (Ra1-a... stays on a).
    SetRootFromFEN(root, "8/8/8/3k4/8/8/8/R5K1 w - - 0 1", 9);
    const uint8_t n = FindWhiteCuttingOffMoves(root, 0, list);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(list[0].to, Sq("b1"));
    EXPECT_EQ(list[1].to, Sq("c1"));
}

TEST(SearchQueenManoeuvre, TargetReachedAndEdgeBudgets) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/8/8/8/8/7Q/K7 w - - 0 1", 9);
    TMoveVector entries;
    EXPECT_TRUE(SearchQueenManoeuvre(root, 3, entries, root.m_aBoard, false)); // already there
    EXPECT_TRUE(entries.empty());
    SetRootFromFEN(root, "k7/8/8/8/8/8/7Q/K7 b - - 0 1", 8);
    EXPECT_FALSE(SearchQueenManoeuvre(root, 0, entries, root.m_aBoard, false));
    SetRootFromFEN(root, "k7/2K5/1P6/8/8/8/7Q/8 b - - 0 1", 8); // stalemated: no reply
    EXPECT_TRUE(SearchQueenManoeuvre(root, 2, entries, root.m_aBoard, false));
}

TEST(SearchQueenManoeuvre, ACheckWithASingleReplyReachesTheTarget) {
    TStandaloneBoard root, goal;
    // Qh1+ leaves Black only Kg8.
    SetRootFromFEN(root, "7k/8/5K2/8/8/8/8/6Q1 w - - 0 1", 9);
    SetRootFromFEN(goal, "6k1/8/5K2/8/8/8/8/7Q w - - 0 1", 9);
    TMoveVector entries;
    EXPECT_TRUE(SearchQueenManoeuvre(root, 1, entries, goal.m_aBoard, false));
    // Another target is out of reach in one move.
    SetRootFromFEN(goal, "5k2/8/5K2/8/8/8/8/7Q w - - 0 1", 9);
    EXPECT_FALSE(SearchQueenManoeuvre(root, 1, entries, goal.m_aBoard, false));
    EXPECT_TRUE(entries.empty());
}

} // namespace

}  // namespace search_forcing_short_forcing_searches_test
