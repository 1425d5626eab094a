// Line and capture predicates.
#include "chess/predicates/checks/line_capture_predicates.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/board_builder.h"
#include "support/node_checks.h"

namespace chess_predicates_checks_line_capture_predicates_test {

namespace {

TEST(ListInteriorSquaresOfPiece, BlockB2ToG7WithoutDuplicates) {
    TChessboard b = BoardWithPieces("Kh1 kh8 ra1 rb2 rg7 rh5 rd8");
    SquareList64 list;
    list.Clear();
    ListInteriorSquaresOfPiece(b.m_aBoard, list, BR);
    ListInteriorSquaresOfPiece(b.m_aBoard, list, BR);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], Sq("b2"));
    EXPECT_EQ(list[1], Sq("g7"));
}

TEST(IsOnWhiteLineToBlackKing, ClearLineWithTheRightKindBeyond) {
    TChessboard b = BoardWithPieces("Kh1 ke8 Qe2");
    EXPECT_TRUE(IsOnWhiteLineToBlackKing(b, 4, 6)); // e7, next to the king, the queen beyond
    b = BoardWithPieces("Kh1 ke8 Qe2 ne4");
    EXPECT_FALSE(IsOnWhiteLineToBlackKing(b, 4, 6)); // a black man between the queen and e7
    b = BoardWithPieces("Kh1 ke8 Be2");
    EXPECT_FALSE(IsOnWhiteLineToBlackKing(b, 4, 6)); // a bishop on a file
    b = BoardWithPieces("Kh1 ke8 Ba4");
    EXPECT_TRUE(IsOnWhiteLineToBlackKing(b, 2, 5));  // c6 on the diagonal
    EXPECT_FALSE(IsOnWhiteLineToBlackKing(b, 4, 7)); // the king's own square
}

TEST(DoesMoveAbandonPromotionSquare, RookOnTheEighthRank) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "5r1k/1P6/8/8/8/8/8/K7 b - - 0 1", 10);
    const TChessboard before = root;
    EXPECT_FALSE(DoesMoveAbandonPromotionSquare(root, Mv("f8", "d8"), Sq("b7"))); // still on the rank
    EXPECT_TRUE(DoesMoveAbandonPromotionSquare(root, Mv("f8", "f5"), Sq("b7")));  // off the rank
    EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0);
    // Another guard is left: nothing given up.
    SetRootFromFEN(root, "5r1k/1P6/2n5/8/8/8/8/K7 b - - 0 1", 10);
    EXPECT_FALSE(DoesMoveAbandonPromotionSquare(root, Mv("f8", "f5"), Sq("b7")));
    // A knight leaving always abandons; the king never counts.
    SetRootFromFEN(root, "7k/1P6/2n5/8/8/8/8/K7 b - - 0 1", 10);
    EXPECT_TRUE(DoesMoveAbandonPromotionSquare(root, Mv("c6", "e5"), Sq("b7")));
    EXPECT_FALSE(DoesMoveAbandonPromotionSquare(root, Mv("c6", "b8"), Sq("b7"))); // onto the square
    // A knight jumping to a6 still reaches b8.
    EXPECT_FALSE(DoesMoveAbandonPromotionSquare(root, Mv("c6", "a6"), Sq("b7")));
}

TEST(DoesMoveAbandonPromotionSquare, OnlyTheLastGuardOfThePushSquareCounts) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        bool abandons;
    };
    const Case cases[] = {
        // The black king never gives the square up, even stepping away.
        {"2k5/1P6/8/8/8/8/8/K7 b - - 0 1", "c8", "d7", false},
        // A rook leaving the eighth rank gives b8 up.
        {"r6k/1P6/8/8/8/8/8/K7 b - - 0 1", "a8", "a1", true},
        // A bishop staying on the diagonal keeps b8; one leaving it does not.
        {"7k/1P6/3b4/8/8/8/8/K7 b - - 0 1", "d6", "e5", false},
        {"7k/1P6/3b4/8/8/8/8/K7 b - - 0 1", "d6", "d5", true},
        // A guard behind the leaving man takes over: the d8 rook behind c8,
        // the d6 queen behind the c7 bishop.
        {"2rr3k/1P6/8/8/8/8/8/K7 b - - 0 1", "c8", "c1", false},
        {"7k/1Pb5/3q4/8/8/8/8/K7 b - - 0 1", "c7", "b6", false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 10);
        EXPECT_EQ(DoesMoveAbandonPromotionSquare(root, Mv(c.from, c.to), Sq("b7")), c.abandons)
            << c.fen << " " << c.from << c.to;
    }
}

// A rook behind the passed pawn keeps the promotion square while it slides
// along the file: once the pawn has stepped up, its old square is empty.
TEST(DoesMoveAbandonPromotionSquare, RookBehindThePawnKeepsTheFile) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/2P5/8/8/8/K7/8/2r5 b - - 0 1", 10);
    const TChessboard before = root;
    EXPECT_FALSE(DoesMoveAbandonPromotionSquare(root, Mv("c1", "c2"), Sq("c7")));
    EXPECT_FALSE(DoesMoveAbandonPromotionSquare(root, Mv("c1", "c5"), Sq("c7")));
    EXPECT_TRUE(DoesMoveAbandonPromotionSquare(root, Mv("c1", "h1"), Sq("c7")));
    EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0);
}

TEST(CanWhiteWinBlackOfficer, CaptureThatBlackCannotAnswer) {
    struct Case {
        const char* fen;
        uint8_t colourPlay;
        bool expected;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, false},        // no black officer
        {"4k3/8/8/3n4/8/8/8/3RK3 w - - 0 1", 0, true},      // Rxd5 and Black takes nothing back
        {"4k3/8/8/3n4/8/8/6r1/3RK1B1 w - - 0 1", 0, false}, // after Rxd5 the rook takes the g1 bishop
        {"4k3/8/4p3/3n4/8/8/8/3QK3 w - - 0 1", 0, false},   // Qxd5 exd5: the capturer itself is lost
        {"4k3/8/8/8/3n4/8/8/3RK3 w - - 0 1", 0, true},      // Rxd4 on a dark square
        {"4k3/8/8/8/3n4/8/8/3RK3 w - - 0 1", 1, false},     // light squares only: d4 is not looked at
        // Rxe5+: the rook b8 hits the bishop b4, but Black must answer the check first.
        {"1r2k3/8/8/4n3/1B6/8/8/K3R3 w - - 0 1", 0, true},
        // exd5 cxd5: only captures that keep what they took count, a pawn's too.
        {"4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", 0, false},
        {"4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", 0, true},
        // exd8=Q+: the pawn takes as a queen; next to the king only while
        // another man holds d8.
        {"3r3k/4P3/8/8/8/8/8/K7 w - - 0 1", 0, true},
        {"3rk3/4P3/8/8/8/8/8/K7 w - - 0 1", 0, false},
        {"3rk3/4P3/8/8/8/8/8/K2R4 w - - 0 1", 0, true},
        // Nxe6+ uncovers the bishop b2 onto the king f6, which answers the
        // check by taking the knight unless White still guards e6 (Kd7).
        {"8/8/4bk2/8/3N4/8/1B6/7K w - - 0 1", 0, false},
        {"8/3K4/4bk2/8/3N4/8/1B6/8 w - - 0 1", 0, true},
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 9);
        root.m_nColorPlay = c.colourPlay;
        EXPECT_EQ(CanWhiteWinBlackOfficer(root), c.expected) << c.fen << " mode " << int(c.colourPlay);
    }
    // A black pawn marked as blocked is a pawn, no officer.
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/3p4/8/8/8/3RK3 w - - 0 1", 9);
    root.m_aBoard[Sq("d5")] = BP | BLOCKED_PAWN_MARK;
    EXPECT_FALSE(CanWhiteWinBlackOfficer(root));
}

} // namespace

} // namespace chess_predicates_checks_line_capture_predicates_test
