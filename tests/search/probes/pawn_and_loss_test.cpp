// Catching black pawns, the loss of the piece that has just moved and Black's
// escape from White's checks.
#include <gtest/gtest.h>

#include "chess/board/square_lists.h"
#include "search/probes/moved_piece_loss.h"
#include "search/probes/pawn_catching.h"
#include "search/probes/reply_ordering_tests.h"
#include "support/search_fixture.h"

namespace search_probes_pawn_and_loss_test {

namespace {

int Sq(const char* name) {
    return SquareOf(name[0] - 'a', name[1] - '1');
}

TEST(CatchBlackPawn, KingNextToAnUndefendedPawnAtAnyPlyCount) {
    for (uint8_t plies = 1; plies <= 3; ++plies) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("7k/8/8/8/3p4/4K3/8/8 w - - 0 1", 5);
        EXPECT_TRUE(CanCatchBlackPawn(root, Sq("d4"), Sq("e3"), plies)) << int(plies);
    }
    TSearchFixture f;
    TChessboard& defended = f.SetRoot("7k/8/8/2p5/3p4/4K3/8/8 w - - 0 1", 3);
    EXPECT_FALSE(CanCatchBlackPawn(defended, Sq("d4"), Sq("e3"), 3));
}

TEST(CatchBlackPawn, TwoPawnsNeedExactlyTwoListed) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/8/8/3p3p/4K3/8/7R w - - 0 1", 3);
    SquareList23 one;
    one.Clear();
    one.Add(uint8_t(Sq("d4")));
    EXPECT_FALSE(CanCatchTwoBlackPawns(root, one));
    TChessboard& three = f.SetRoot("7k/8/8/8/p2p3p/4K3/8/7R w - - 0 1", 3);
    SquareList23 list;
    list.Clear();
    for (const char* s : {"a4", "d4", "h4"})
        list.Add(uint8_t(Sq(s)));
    EXPECT_FALSE(CanCatchTwoBlackPawns(three, list));
}

TEST(LossOfMovedPiece, QueenOntoAKnightsSquareIsLost) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/8/8/2n5/8/7Q/8/4K3 w - - 0 1", 3);
    TChessboard& child = f.Play(root, "h3d3");
    for (int flag = 0; flag <= 1; ++flag) {
        EXPECT_EQ(GetLossOfLastMovedWhitePiece(child, flag), 9) << flag;
        EXPECT_EQ(child.m_pSearchData->m_nLostPieceSquare, NO_SQUARE);
    }
    // Out of the knight's reach the queen is safe.
    TChessboard& safe = f.Play(f.SetRoot("4k3/8/8/2n5/8/7Q/8/4K3 w - - 0 1", 3), "h3h2");
    EXPECT_EQ(GetLossOfLastMovedWhitePiece(safe, 1), 0);
}

TEST(BlackEscapesMate, StalemateEscapesAndMateDoesNot) {
    TSearchFixture f;
    TChessboard& stalemate = f.Play(f.SetRoot("k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", 3), "c1c7");
    EXPECT_TRUE(CanBlackEscapeMate(stalemate, 2));
    TChessboard& mate = f.Play(f.SetRoot("k7/8/1K6/8/8/8/8/1Q6 w - - 0 1", 3), "b1b7");
    EXPECT_FALSE(CanBlackEscapeMate(mate, 2));
}

// At White's last ply Black escapes only when White has no spare move that
// keeps its piece: Ra1-a2, White's only move that counts, holds even where
// it repeats the position of four plies before.
TEST(BlackEscapesMate, ARepeatingSpareMoveStillHolds) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/8/8/p7/P7/8/RK6 w - - 0 1", 15);
    EXPECT_FALSE(CanBlackEscapeMate(root, 1));
    TChessboard* back = &root;
    for (const char* m : {"a1a2", "h8g8", "a2a1", "g8h8"})
        back = &f.Play(*back, m);
    EXPECT_FALSE(CanBlackEscapeMate(*back, 1));
    // Without the rook White has no spare move at all.
    TChessboard& bare = f.SetRoot("7k/8/8/8/p7/P7/8/1K6 w - - 0 1", 15);
    EXPECT_TRUE(CanBlackEscapeMate(bare, 1));
}

} // namespace

}  // namespace search_probes_pawn_and_loss_test
