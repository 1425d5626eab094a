#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "search/forcing/queen_rook_search.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_forcing_queen_rook_search_test {

namespace {

TEST(ScoreBlackRepliesForOrdering, ReplyEndingWhitesWinEndsTheScoring) {
    TStandaloneBoard root;
    // Kxd4 leaves White a bare king: the move-maker answers 255.
    SetRootFromFEN(root, "8/8/8/4k3/3P4/8/8/K7 b - - 0 1", 6);
    TMove replies[] = {Mv("e5", "d4"), Mv("e5", "e6"), Mv("e5", "f5")};
    EXPECT_EQ(ScoreBlackRepliesForOrdering(root, 3, replies), 255);
}

TEST(ScoreBlackRepliesForOrdering, ACheckWhiteCannotMeetComesFirst) {
    TStandaloneBoard root;
    // Qe1 mates the white king (nothing reaches f1 or g1); the kings stand
    // three files apart, so the queen's check is no refutation by distance.
    SetRootFromFEN(root, "Q7/8/8/q7/8/4k3/6PP/7K b - - 0 1", 6);
    TMove replies[] = {Mv("e3", "d3"), Mv("a5", "e1")};
    ASSERT_EQ(ScoreBlackRepliesForOrdering(root, 2, replies), 2);
    EXPECT_EQ(replies[0].to, Sq("e1"));
    EXPECT_EQ(replies[0].SignedScore(), -128);
    EXPECT_EQ(replies[1].to, Sq("d3"));
    EXPECT_EQ(replies[1].SignedScore(), 0);
}

TEST(ScoreBlackRepliesForOrdering, RefusedRepliesGoLastTheTakeableRookAfterTheSafeOne) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/5K2/8/8/8/1r6/Q7 b - - 0 1", 6);
    // Kg7 is refused (the white king guards g7); the queen can take on b1, not on g2.
    TMove replies[] = {Mv("h8", "g7"), Mv("b2", "b1"), Mv("b2", "g2")};
    ASSERT_EQ(ScoreBlackRepliesForOrdering(root, 3, replies), 2);
    EXPECT_EQ(replies[0].to, Sq("g2"));
    EXPECT_EQ(replies[0].SignedScore(), 0);
    EXPECT_EQ(replies[1].to, Sq("b1"));
    EXPECT_EQ(replies[1].SignedScore(), 1);
    EXPECT_EQ(replies[2].to, Sq("g7"));
    EXPECT_EQ(replies[2].SignedScore(), 127);
}

TEST(IsRefutingBlackReply, ALostQueenRefutesARecapturableRookDoesNot) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/5K2/8/8/8/1r6/Q7 b - - 0 1", 6);
    MadeMove quiet = PlayBlack(root, Mv("b2", "g2"));
    ASSERT_EQ(quiet.result, 1);
    EXPECT_FALSE(IsRefutingBlackReply(*quiet.node));
    MadeMove takes = PlayBlack(root, Mv("b2", "b1"));
    ASSERT_EQ(takes.result, 1);
    EXPECT_FALSE(IsRefutingBlackReply(*takes.node)); // the queen takes back
    SetRootFromFEN(root, "7k/8/5K2/8/2R5/8/8/Qr6 b - - 0 1", 6);
    MadeMove wins = PlayBlack(root, Mv("b1", "a1"));
    ASSERT_EQ(wins.result, 1);
    EXPECT_TRUE(IsRefutingBlackReply(*wins.node)); // no white queen left
}

TEST(IsRefutingBlackReply, RepetitionAfterAQuietCycle) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/6K1/8/8/Q7/8/8 w - - 0 1", 9);
    TChessboard& a = f.Play(root, "a3a4");
    TChessboard& b = f.Play(a, "h8g8");
    TChessboard& c = f.Play(b, "a4a3");
    TChessboard& d = f.Play(c, "g8h8"); // the root's board again, White to move
    EXPECT_TRUE(IsRefutingBlackReply(d));
    f.problem.m_nPliesCopy = 7; // the earlier position had 9 plies left: beyond the bound
    EXPECT_FALSE(IsRefutingBlackReply(d));
    f.problem.m_nPliesCopy = 9;
    // The same board reached again through a pawn move there and back: the
    // walk stops at the pawn move.
    TChessboard& pawnRoot = f.SetRoot("7k/8/6K1/8/8/Q7/1P6/8 w - - 0 1", 9);
    TChessboard& p1 = PlayByHand(pawnRoot, "b2-b3");
    TChessboard& p2 = PlayByHand(p1, "h8-g8");
    TChessboard& p3 = PlayByHand(p2, "b3-b2");
    TChessboard& p4 = PlayByHand(p3, "g8-h8");
    EXPECT_FALSE(IsRefutingBlackReply(p4));
}

// The same board four plies up is no repetition when Black could still castle
// there and can no longer: the king's trip e8-f8-e8 (or the rook's h8-g8-h8)
// spent the right. Without the castling rook nothing was spent.
TEST(IsRefutingBlackReply, RepetitionNeedsTheSameBlackCastlingRights) {
    const struct {
        const char* fen;
        const char* there;
        const char* back;
        bool repeats;
    } cases[] = {
        {"4k2r/8/8/4K3/8/8/8/Q7 w k - 0 1", "e8f8", "f8e8", false},
        {"4k2r/8/8/4K3/8/8/8/Q7 w k - 0 1", "h8g8", "g8h8", false},
        {"4k3/7r/8/4K3/8/8/8/Q7 w - - 0 1", "e8f8", "f8e8", true},
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 9);
        TChessboard& a = f.Play(root, "a1a2");
        TChessboard& b = f.Play(a, c.there);
        TChessboard& d = f.Play(b, "a2a1");
        TChessboard& e = f.Play(d, c.back);
        EXPECT_EQ(IsRefutingBlackReply(e), c.repeats) << c.fen << " " << c.there;
    }
}

// The marked search's tests also refuse a reply that moves the lone pawn
// guarding the marked square, unless White then mates at once (Qc8 with the
// king on g6); the plain tests let it pass.
TEST(IsRefutingBlackReply2, TheDefendingPawnMustNotMove) {
    for (const char* fen : {"7k/8/5K2/8/1p6/8/8/Q7 b - - 0 1", "7k/8/6K1/8/1p6/8/8/2Q5 b - - 0 1"}) {
        const bool mateAfter = fen[5] == '6';
        TStandaloneBoard root;
        SetRootFromFEN(root, fen, 10);
        root.m_pSearchData->m_chQueenHuntDefender = int8_t(Sq("b4"));
        MadeMove pushed = PlayBlack(root, Mv("b4", "b3"));
        ASSERT_EQ(pushed.result, 1) << fen;
        EXPECT_FALSE(IsRefutingBlackReply(*pushed.node)) << fen;
        EXPECT_EQ(IsRefutingBlackReply2(*pushed.node), !mateAfter) << fen;
        MadeMove king = PlayBlack(root, Mv("h8", "g8"));
        ASSERT_EQ(king.result, 1) << fen;
        EXPECT_FALSE(IsRefutingBlackReply2(*king.node)) << fen;
        root.m_pSearchData->m_chQueenHuntDefender = 0; // none
        pushed = PlayBlack(root, Mv("b4", "b3"));
        EXPECT_FALSE(IsRefutingBlackReply2(*pushed.node)) << fen;
    }
    // The scorer of the marked search stops at the pawn's move.
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/5K2/8/1p6/8/8/Q7 b - - 0 1", 10);
    root.m_pSearchData->m_chQueenHuntDefender = int8_t(Sq("b4"));
    TMove replies[] = {Mv("h8", "g8"), Mv("b4", "b3"), Mv("h8", "h7")};
    TMove again[] = {Mv("h8", "g8"), Mv("b4", "b3"), Mv("h8", "h7")};
    EXPECT_EQ(ScoreBlackRepliesForOrdering2(root, 3, replies), 255);
    EXPECT_EQ(ScoreBlackRepliesForOrdering(root, 3, again), 3);
}

TEST(CanQueenWinRook, GoalWithMinorPiecesOnlyAndStopRequests) {
    TChessProblem problem;
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/5K2/8/8/8/1b6/Q1n5 w - - 0 1", 7);
    root.m_pProblem = &problem;
    EXPECT_TRUE(CanQueenWinRook(root, 1));
    problem.m_shControlThreadNo.store(-1);
    for (uint8_t request : {1, 2, 3}) {
        problem.m_nControl.store(request);
        EXPECT_FALSE(CanQueenWinRook(root, 1)) << int(request);
    }
    // A request for another thread does not concern this one.
    root.m_pSearchData->m_shThreadNo = 2;
    problem.m_shControlThreadNo.store(5);
    problem.m_nControl.store(1);
    EXPECT_TRUE(CanQueenWinRook(root, 1));
    problem.m_nControl.store(0);
}

TEST(CanQueenWinRook, GoalWithOneRook) {
    TStandaloneBoard root;
    // The rook on b2 stands unprotected in the queen's reach (Qxb2).
    SetRootFromFEN(root, "7k/8/5K2/8/8/8/1r6/Q7 w - - 0 1", 7);
    EXPECT_TRUE(CanQueenWinRook(root, 1));
    // Two black rooks, or a black queen, are never a goal.
    SetRootFromFEN(root, "7k/8/5K2/8/8/8/1r6/Q5r1 w - - 0 1", 7);
    EXPECT_FALSE(CanQueenWinRook(root, 1));
    SetRootFromFEN(root, "7k/8/5K2/8/8/8/1q6/Q7 w - - 0 1", 7);
    EXPECT_FALSE(CanQueenWinRook(root, 1));
}

TEST(CanQueenWinRook, FirstMoveIsStored) {
    TStandaloneBoard root;
    // Qa8+ wins the rook next move, whether it blocks on b8 or stays on b7.
    SetRootFromFEN(root, "7k/1r6/5K2/8/8/8/8/Q7 w - - 0 1", 7);
    root.m_pSearchData->m_QueenWinMove = TMove{};
    ASSERT_TRUE(CanQueenWinRookFirstMove(root, 2));
    const TMove found = root.m_pSearchData->m_QueenWinMove;
    EXPECT_EQ(found.from, Sq("a1"));
}

TEST(CanQueenWinRook, NoPlyLeftForAMoveAndAReply) {
    TStandaloneBoard root;
    // Qa8+ would win the rook, but with one ply left Black's reply cannot be played.
    SetRootFromFEN(root, "7k/1r6/5K2/8/8/8/8/Q7 w - - 0 1", 1);
    EXPECT_FALSE(CanQueenWinRook(root, 2));
    SetRootFromFEN(root, "7k/1r6/5K2/8/8/8/8/Q7 w - - 0 1", 3);
    EXPECT_TRUE(CanQueenWinRook(root, 2));
}

} // namespace

}  // namespace search_forcing_queen_rook_search_test
