// En-passant line tests and the trace of a black piece back to a pawn.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "problems/problem.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"

namespace chess_predicates_pawns_board_tests_en_passant_test {

namespace {

TMove Mv(const char* from, const char* to) {
    return MakeMove4(Sq(from), Sq(to));
}

struct Case {
    const char* pieces;
    const char* from;
    const char* to;
    int pin;     // TestWhiteMovePin / TestBlackMovePin
    int exposes; // EnPassantExposes...King
};

TEST(EnPassantTests, WhiteCaptureAlongTheFifthRank) {
    const Case cases[] = {
        {"Ka5 Pb5 pc5 rh5 kh8", "b5", "c6", 1, 1},
        {"Ka5 Pb5 pc5 nh5 kh8", "b5", "c6", 0, 0},
        {"Ka5 Pc5 pb5 rh5 kh8", "c5", "b6", 1, 1}, // capturing pawn on the far side
        {"Kb3 Pe5 pd5 bf7 kh8", "e5", "d6", 1, 1}, // b3-c4-d5-e6-f7 opens
        {"Kb3 Pe5 pd5 Nc4 bf7 kh8", "e5", "d6", 0, 0},
        {"Kb3 Pe5 pd5 ne6 bf7 kh8", "e5", "d6", 0, 0},
        {"Ka2 Pe5 pd5 bg8 kh8", "e5", "d6", 1, 1},
        {"Kc3 Pe5 pd5 bg8 kh8", "e5", "d6", 0, 0}, // d5 is off the king's diagonals
        {"Kh2 Pe5 pd5 qe8 kh8", "e5", "d6", 0, 0},
        {"Ke1 Pe5 pd5 re8 kh8", "e5", "d6", 1, 0}, // the capturer itself is pinned
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        const TChessboard before = b;
        EXPECT_EQ(TestWhiteMovePin(b, Mv(c.from, c.to)), c.pin) << c.pieces;
        EXPECT_EQ(EnPassantExposesWhiteKing(b, Mv(c.from, c.to)), c.exposes) << c.pieces;
        EXPECT_EQ(std::memcmp(&before, &b, sizeof b), 0);
    }
}

TEST(EnPassantTests, BlackCaptureOpeningDiagonalOrRank) {
    const Case cases[] = {
        {"ka6 pb4 Pc4 Be2 Kh1", "b4", "c3", 1, 1},
        {"ka6 pb4 Pc4 Be2 Nb5 Kh1", "b4", "c3", 0, 0},
        {"ka4 pb4 Pc4 Rh4 Kh1", "b4", "c3", 1, 1},
        {"ka4 pb4 Pc4 Ne4 Rh4 Kh1", "b4", "c3", 0, 0},
        // Pinned along the diagonal on which the capture stays: free.
        {"ka5 pb4 Pc4 Bd2 Kh1", "b4", "c3", 0, 0},
        // Pinned on the rank and leaving it.
        {"ka4 pb4 Rc4 Kh1", "b4", "c3", 1, 0},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        ASSERT_EQ(b.m_chBlackKingFile, 0);
        EXPECT_EQ(TestBlackMovePin(b, Mv(c.from, c.to)), c.pin) << c.pieces;
        EXPECT_EQ(EnPassantExposesBlackKing(b, Mv(c.from, c.to)), c.exposes) << c.pieces;
    }
    // A pawn marked as blocked still takes en passant, and its capture is
    // judged like any other pawn's.
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        b.m_aBoard[Sq(c.from)] |= BLOCKED_PAWN_MARK;
        EXPECT_EQ(TestBlackMovePin(b, Mv(c.from, c.to)), c.pin) << "blocked " << c.pieces;
    }
    // An ordinary move gets the plain pin test only.
    TStandaloneBoard b;
    PlacePieces(b, "ka6 nb5 Be2 Kh1");
    EXPECT_EQ(TestBlackMovePin(b, Mv("b5", "c3")), 1);
    PlacePieces(b, "ka6 pb4 Pc4 Pc3 Be2 Kh1");
    EXPECT_EQ(TestBlackMovePin(b, Mv("b4", "c3")), 0); // a capture of c3, not en passant
}

TEST(EnPassantTests, WhiteCaptureUncoversCheck) {
    const Case cases[] = {
        // The black king on the fifth rank, a white rook behind both pawns, either side.
        {"ka5 pc5 Pd5 Rh5 Kh1", "d5", "c6", 1, 0},
        {"ka5 pd5 Pc5 Rh5 Kh1", "c5", "d6", 1, 0},
        {"ka5 pd5 Pc5 Nh5 Kh1", "c5", "d6", 0, 0},
        // The captured pawn screened a diagonal.
        {"kb7 pd5 Pe5 Bg2 Kh1", "e5", "d6", 1, 0},
        // The capturing pawn leaves the king's file.
        {"ke8 pd5 Pe5 Re1 Kh1", "e5", "d6", 1, 0},
        // ... or a diagonal, but not when it stays on it.
        {"kh8 pf5 Pe5 Bb2 Kh1", "e5", "f6", 0, 0},
        {"kh8 pd5 Pe5 Bb2 Kh1", "e5", "d6", 1, 0},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        EXPECT_EQ(WhiteEnPassantUncoversCheck(b, Mv(c.from, c.to)), c.pin) << c.pieces;
    }
}

TEST(EnPassantTests, BlackPieceTracedBackToAPawn) {
    TChessProblem problem;
    TStandaloneBoard root;
    PlacePieces(root, "Kh1 ka8 qd8 pb2 Pg2");
    root.m_pProblem = &problem;
    root.m_nPlies = root.m_nRootPlies = 8; // Black to move
    TChessboard& promoted = PlayByHand(root, "b2-b1Q");
    TChessboard& white = PlayByHand(promoted, "g2-g3");
    TChessboard& moved = PlayByHand(white, "b1-b5");
    TChessboard& white2 = PlayByHand(moved, "g3-g4");
    TChessboard& queen = PlayByHand(white2, "d8-d5");
    EXPECT_EQ(CameFromBlackPawn(moved, Sq("b5")), 1);
    EXPECT_EQ(CameFromBlackPawn(promoted, Sq("b1")), 1);
    EXPECT_EQ(CameFromBlackPawn(queen, Sq("d5")), 0); // stood on d8 since the root
    EXPECT_EQ(CameFromBlackPawn(queen, Sq("b5")), 1);
    // At the root of a solve that does not start from a played position.
    EXPECT_EQ(CameFromBlackPawn(root, Sq("d8")), 0);
    problem.m_bFromPlayedPosition = 1;
    EXPECT_EQ(CameFromBlackPawn(root, Sq("d8")), 0); // no parent

    // A pawn marked as blocked still captures, keeps its mark, and is still a pawn.
    TStandaloneBoard start;
    PlacePieces(start, "Kh1 ka8 pb4 Nc3 Bd2 Pg2");
    start.m_aBoard[Sq("b4")] |= BLOCKED_PAWN_MARK;
    start.m_pProblem = &problem;
    start.m_nPlies = start.m_nRootPlies = 8;
    TChessboard& took = PlayByHand(start, "b4xc3");
    ASSERT_EQ(took.m_aBoard[Sq("c3")], BP | BLOCKED_PAWN_MARK);
    TChessboard& later = PlayByHand(PlayByHand(took, "g2-g3"), "c3xd2");
    EXPECT_EQ(CameFromBlackPawn(took, Sq("c3")), 1);
    EXPECT_EQ(CameFromBlackPawn(later, Sq("d2")), 1);
}

TEST(IsEnPassantReplyPossible, AfterAWhiteDoubleStep) {
    const struct {
        const char* pieces; // before White's move
        const char* move;
        bool expected;
        const char* why;
    } cases[] = {
        {"Ka1 Pe2 pd4 kh8", "e2-e4", true, "a pawn beside the target"},
        {"Ka1 Pe3 pd4 kh8", "e3-e4", false, "a single step"},
        {"Ka1 Pe2 pc4 kh8", "e2-e4", false, "no pawn beside it"},
        {"Ra4 Pe2 pd4 kh4 Kh1", "e2-e4", false, "both pawns off the rank expose the king"},
        {"Ka1 Pe2 pd4 kd5", "e2-e4", true, "the capture takes the pawn that gives check"},
        {"Kg1 Rh2 Pe2 pd4 ka2", "e2-e4", false, "the step uncovers the rook h2, which the capture leaves"},
        {"Kh1 Bf1 Pe2 pd4 kb5", "e2-e4", false, "the step uncovers the bishop f1, which the capture leaves"},
    };
    for (const auto& c : cases) {
        TStandaloneBoard root;
        PlacePieces(root, c.pieces);
        root.m_nPlies = root.m_nRootPlies = 9; // White to move
        TChessboard& node = PlayByHand(root, c.move);
        EXPECT_EQ(IsEnPassantReplyPossible(node), c.expected) << c.why;
    }
}

} // namespace

} // namespace chess_predicates_pawns_board_tests_en_passant_test
