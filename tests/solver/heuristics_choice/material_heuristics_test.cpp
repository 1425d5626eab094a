#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "solver/heuristics_choice/material_heuristics.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace solver_heuristics_choice_material_heuristics_test {

namespace {

// King and two knights against the black king on the edge and nine black
// officers: c5 h5 b6 c6 d6 e6 f6 g6 come first in square order, g8 last.
constexpr const char* kTwoKnightsAgainstNine = "4k1r1/8/1nbrrnb1/2q4q/8/8/8/K1NN4 w - - 0 1";
// Two white bishops, the black king in the a8 corner and the d5 bishop on
// the long diagonal through it (Black to move, in check).
constexpr const char* kTwoBishopsCorner = "k7/8/8/3B4/8/8/8/K1B5 b - - 0 1";
// White to move, a black pawn on b7 closing the diagonal.
constexpr const char* kTwoBishopsCornerWhiteToMove = "k7/1p6/8/3B4/8/8/8/K1B5 w - - 0 1";
// The same with the bishop on d4, off the diagonals through a8.
constexpr const char* kTwoBishopsOffDiagonal = "k7/8/8/8/3B4/8/8/K1B5 b - - 0 1";
// Rook against knight, the black king on the edge with flight squares.
constexpr const char* kRookAgainstKnight = "4k3/8/8/8/8/8/3n4/R3K3 w - - 0 1";
// Bishop against bishop of the other colour.
constexpr const char* kOppositeBishops = "4k3/8/3b4/8/8/8/8/4KB2 w - - 0 1";
// A lone bishop against a black pawn that promotes in time, the black king
// far from the edge: the pawn rules ask for both promoted-piece heuristics.
constexpr const char* kBishopAgainstRunner = "8/8/8/3k4/8/p7/8/K1B5 w - - 0 1";

class ChooseSpecialHeuristicsTest : public ::testing::Test {
  protected:
    TChessboard& Root(const char* fen, int plies) {
        SetRootFromFEN(m_Root, fen, plies);
        ResetSearchData(*m_Root.m_pSearchData, true);
        // The preparation of a solve clears these before the choice.
        Data().m_bEdgeStrictRefuted = 0;
        Data().m_bEdgeAlmostStrict = 0;
        m_Root.m_pProblem = &m_Problem;
        m_Root.m_nHeuristics = 0;
        return m_Root;
    }
    TSearchData& Data() { return *m_Root.m_pSearchData; }
    uint16_t Choose(bool fewPieces = false, bool callerFlag = false) {
        return ChooseSpecialHeuristics(&m_Root, fewPieces, callerFlag, &m_Cache);
    }
    bool Has(uint32_t bits) const { return (m_Root.m_nHeuristics & bits) == bits; }
    TChessProblem m_Problem;
    TStandaloneBoard m_Root;
    THeuristicTrialCache m_Cache;
};

TEST_F(ChooseSpecialHeuristicsTest, TwoKnightsListEveryBlackOfficerUpToEight) {
    // With more than 10 plies the edge rule sets SH_KEEPKINGONTHEEDGE first;
    // the two-knights correction takes it back at any length.
    for (int plies : {5, 11, 21}) {
        Root(kTwoKnightsAgainstNine, plies);
        Choose();
        EXPECT_FALSE(m_Root.m_nHeuristics & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE)) << plies;
        ASSERT_TRUE(Has(SH_DONTLETFIGUREUNBLOCK)) << plies;
        const char* expected[8] = {"c5", "h5", "b6", "c6", "d6", "e6", "f6", "g6"};
        ASSERT_EQ(8, Data().m_nUnblockFigures) << plies;
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(Sq(expected[i]), Data().m_aUnblockSquares[i]) << plies << " figure " << i;
            EXPECT_EQ(Sq(expected[i]), Data().m_aUnblockOrigins[i]) << plies << " figure " << i;
            EXPECT_EQ(Sq(expected[i]), m_Root.m_aFigureSquares[i]) << plies << " figure " << i;
        }
        EXPECT_EQ(1, Data().m_bUnblockListAdded);
        EXPECT_EQ(1, Data().m_bUnblockAtRoot);
        EXPECT_EQ(plies, Data().m_nUnblockPlies);
    }
}

TEST_F(ChooseSpecialHeuristicsTest, TheFigureListHoldsTheBlockedFiguresNotTheKingsGuards) {
    // The a8 rook is shut in by its own knight and pawn far from the king;
    // the f7 bishop beside the king and the b8 knight can move.
    Root("rn4k1/pp3b2/8/8/8/8/8/K2Q4 w - - 0 1", 11);
    Choose();
    ASSERT_TRUE(Has(SH_DONTLETFIGUREUNBLOCK));
    ASSERT_EQ(1, Data().m_nUnblockFigures);
    EXPECT_EQ(Sq("a8"), Data().m_aUnblockSquares[0]);
    EXPECT_EQ(Sq("a8"), m_Root.m_aFigureSquares[0]);
    // The root's record: one blocked figure of three.
    EXPECT_EQ(1, Data().m_bRootFiguresFound);
    EXPECT_EQ(1, Data().m_nBlockedFigures);
    EXPECT_EQ(2, Data().m_nUnblockedFigures);
}

TEST_F(ChooseSpecialHeuristicsTest, TwoBishopsOnTheLongDiagonalKeepTheCorneredKing) {
    struct Case {
        const char* fen;
        int plies;
        bool edge, diagonal;
    };
    const Case cases[] = {
        {kTwoBishopsCorner, 12, true, true},
        {kTwoBishopsCorner, 22, true, true},       // root plies 22: no probe
        {kTwoBishopsCorner, 10, false, false},     // too short for the edge rules
        {kTwoBishopsOffDiagonal, 12, true, false}, // d4 is on a long diagonal, not through a8
    };
    for (const auto& c : cases) {
        Root(c.fen, c.plies);
        Data().m_bEdgeStrict = 0;
        Data().m_nMainDiagonalSquare = 7;
        Choose();
        EXPECT_EQ(c.edge, Has(SH_KEEPKINGONTHEEDGE)) << c.fen << " plies " << c.plies;
        EXPECT_EQ(c.diagonal, Has(SH_DONTLEAVEMAINDIAGONAL)) << c.fen << " plies " << c.plies;
        EXPECT_EQ(c.edge ? 1 : 0, Data().m_bEdgeStrict) << c.fen << " plies " << c.plies;
        EXPECT_EQ(c.diagonal ? 255 : 7, Data().m_nMainDiagonalSquare) << c.fen << " plies " << c.plies;
    }
}

TEST_F(ChooseSpecialHeuristicsTest, ProblemOptionOffWinsOverEveryRule) {
    m_Problem.m_mapSpecialHeuristics.Make()[SH_KEEPKINGONTHEEDGE] = "off";
    m_Problem.m_mapSpecialHeuristics.Make()[SH_DONTLETFIGUREUNBLOCK] = "OFF";
    Root(kTwoBishopsCorner, 12);
    Choose();
    EXPECT_FALSE(Has(SH_KEEPKINGONTHEEDGE));
    EXPECT_TRUE(Has(SH_DONTLEAVEMAINDIAGONAL));

    Root(kTwoKnightsAgainstNine, 11);
    Choose();
    EXPECT_FALSE(Has(SH_DONTLETFIGUREUNBLOCK));
    // And an option "on" adds its heuristic to the choice.
    m_Problem.m_mapSpecialHeuristics.Clear();
    m_Problem.m_mapSpecialHeuristics.Make()[SH_ZUGZWANG] = "on";
    Root(kTwoBishopsCorner, 12);
    Choose();
    EXPECT_TRUE(Has(SH_ZUGZWANG | SH_KEEPKINGONTHEEDGE | SH_DONTLEAVEMAINDIAGONAL));
}

TEST_F(ChooseSpecialHeuristicsTest, LoneRookAgainstKnightChasesTheKnightWithinTheNextEdge) {
    Root(kRookAgainstKnight, 11);
    Choose();
    EXPECT_TRUE(Has(SH_CAPTUREKNIGHT));
    EXPECT_EQ(1, Data().m_nWithinEdgeC);
    EXPECT_EQ(3, Data().m_nWithinEdgeD);
    // The edge rule set SH_KEEPKINGONTHEEDGE; the lone rook without pawns
    // turns it into SH_KEEPKINGWITHINEXTEDGE, and without pawns the kings
    // are to come near.
    EXPECT_FALSE(Has(SH_KEEPKINGONTHEEDGE));
    EXPECT_TRUE(Has(SH_KEEPKINGWITHINEXTEDGE | SH_AREKINGSNEAR));
}

TEST_F(ChooseSpecialHeuristicsTest, StepsOfCompleteSlotsAreSkippedWithoutThem) {
    Root(kOppositeBishops, 5);
    uint16_t hints = Choose();
    EXPECT_TRUE(hints & MH_OPPOSITE_BISHOPS);
    EXPECT_TRUE(Has(SH_ONECOLORPLAYPOSSIBLE));

    Root(kOppositeBishops, 5);
    m_Root.m_bSlotsComplete = 0;
    hints = Choose();
    EXPECT_FALSE(hints & MH_OPPOSITE_BISHOPS);
    EXPECT_FALSE(Has(SH_ONECOLORPLAYPOSSIBLE));
}

TEST_F(ChooseSpecialHeuristicsTest, OnlyThePromotedFigureRuleSurvivesBothPawnRules) {
    Root(kBishopAgainstRunner, 11);
    Choose();
    EXPECT_TRUE(Has(SH_DONTLETPROMOTEDFIGUREMOVE));
    EXPECT_FALSE(Has(SH_DONTLETPROMOTEDQUEENMOVE));
    EXPECT_TRUE(Has(SH_DONTLOSEANYFIGURES));
}

TEST_F(ChooseSpecialHeuristicsTest, HintWordAndFewPiecesFlag) {
    struct Case {
        const char* fen;
        bool fewPieces, callerFlag;
        uint16_t set, clear;
    };
    const Case cases[] = {
        // A lone bishop is weak and Black keeps only the king.
        {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", true, true,
         MH_ALWAYS | MH_WEAK_WHITE | MH_BARE_BLACK_KING | MH_CALLER_FLAG, 0},
        {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", false, false, MH_ALWAYS | MH_BARE_BLACK_KING, MH_CALLER_FLAG},
        {kOppositeBishops, false, false, MH_ALWAYS, MH_BARE_BLACK_KING},
    };
    for (const auto& c : cases) {
        Root(c.fen, 5);
        m_Root.m_nFlags112 = 0;
        const uint16_t hints = Choose(c.fewPieces, c.callerFlag);
        EXPECT_EQ(c.set, hints & c.set) << c.fen;
        EXPECT_EQ(0, hints & c.clear) << c.fen;
        EXPECT_EQ(c.fewPieces, (m_Root.m_nFlags112 & 0x2) != 0) << c.fen;
    }
}

// On the few-pieces path the promoted queen is marked as winning when White's
// force dominates round the black king: three rooks against a pawn do; queen
// and bishop, or rook and bishop, against a pawn and a central king with its
// flights do not, though all keep SH_DONTLETPROMOTEDQUEENMOVE.
TEST_F(ChooseSpecialHeuristicsTest, FewPiecesDominantForceMarksThePromotedQueenWinning) {
    const struct {
        const char* fen;
        bool winning;
    } cases[] = {
        {"8/8/8/3k4/8/p7/8/KRRR4 w - - 0 1", true},
        {"8/8/8/3k4/8/p7/8/KQB5 w - - 0 1", false},
        {"8/8/8/3k4/8/p7/8/KRB5 w - - 0 1", false},
    };
    for (const auto& c : cases) {
        Root(c.fen, 11);
        Data().m_bPromotedQueenWinning = 0;
        Choose(true);
        EXPECT_TRUE(Has(SH_DONTLETPROMOTEDQUEENMOVE)) << c.fen;
        EXPECT_EQ(c.winning, Data().m_bPromotedQueenWinning != 0) << c.fen;
    }
}

TEST_F(ChooseSpecialHeuristicsTest, LeavesTheBoardAsItFoundIt) {
    for (const char* fen :
         {kTwoKnightsAgainstNine, kTwoBishopsCorner, kRookAgainstKnight, kBishopAgainstRunner}) {
        Root(fen, 13);
        uint8_t before[64];
        std::memcpy(before, m_Root.m_aBoard, sizeof before);
        Choose(true);
        EXPECT_EQ(0, std::memcmp(before, m_Root.m_aBoard, sizeof before)) << fen;
        EXPECT_EQ("", CompareWithRecount(m_Root)) << fen;
    }
}

} // namespace

namespace {

// A longer problem verifies SH_KEEPKINGONTHEEDGE by short probes; up to 23
// root plies it is kept untried, and on Black's move (the probes search from
// a White move) it is never tried.
TEST_F(ChooseSpecialHeuristicsTest, EdgeProbesOnlyPastTwentyThreeRootPliesOnWhitesMove) {
    struct Case {
        const char* fen;
        int plies;
        bool probed;
    };
    const Case cases[] = {
        {kTwoBishopsCornerWhiteToMove, 21, false},
        {kTwoBishopsCornerWhiteToMove, 23, false},
        {kTwoBishopsCornerWhiteToMove, 25, true},
        {kTwoBishopsCornerWhiteToMove, 27, true},
        {kTwoBishopsCorner, 24, false},
        {kTwoBishopsCorner, 26, false},
    };
    for (const auto& c : cases) {
        Root(c.fen, c.plies);
        m_Cache.clear();
        Choose();
        EXPECT_EQ(c.probed, !m_Cache.empty()) << c.fen << " plies " << c.plies;
        EXPECT_TRUE(Has(SH_DONTLEAVEMAINDIAGONAL)) << c.fen << " plies " << c.plies;
        if (!c.probed) {
            EXPECT_TRUE(Has(SH_KEEPKINGONTHEEDGE)) << c.fen << " plies " << c.plies;
            EXPECT_EQ(1, Data().m_bEdgeStrict) << c.fen << " plies " << c.plies;
            EXPECT_EQ(0, Data().m_bEdgeStrictRefuted) << c.fen << " plies " << c.plies;
        }
    }
}

// A white queen about to be lost counts neither as a queen nor as an
// officer: without pawns and with fewer than three officers the kings are to
// come near.
TEST_F(ChooseSpecialHeuristicsTest, QueenAboutToBeLostDoesNotCount) {
    // In check from the d3 knight, the queen on h5 attacked by the h8 rook.
    Root("3k3r/8/8/7Q/8/3n4/8/R3K3 w - - 0 1", 9);
    Choose();
    EXPECT_TRUE(Has(SH_AREKINGSNEAR));
    // The queen on b5 is not attacked.
    Root("3k3r/8/8/1Q6/8/3n4/8/R3K3 w - - 0 1", 9);
    Choose();
    EXPECT_FALSE(Has(SH_AREKINGSNEAR));
}

TEST_F(ChooseSpecialHeuristicsTest, FreeBlackPawnPairOnAdjacentFiles) {
    struct Case {
        const char* fen;
        int plies;
        int file; // -1: no pair
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/pp6/8/4K1B1 w - - 0 1", 9, 0},    {"4k3/8/8/8/8/6pp/8/B3K3 w - - 0 1", 9, 6},
        {"4k3/8/8/8/8/pp6/3P4/4K1B1 w - - 0 1", 9, 0},  // a pawn on d2 is too far off
        {"4k3/8/8/8/8/pp6/2P5/4K1B1 w - - 0 1", 9, -1}, // a pawn on c2 can come in
        {"4k3/8/8/8/8/pp6/8/1B2K3 w - - 0 1", 9, -1},   // a white man below the b-pawn
        {"4k3/8/8/8/8/pp6/8/4K1B1 w - - 0 1", 5, -1},   // too slow
        {"4k3/8/8/8/8/pp6/8/4KR2 w - - 0 1", 9, -1},    // a white rook
    };
    for (const auto& c : cases) {
        Root(c.fen, c.plies);
        const uint16_t hints = Choose();
        EXPECT_EQ(c.file >= 0, (hints & MH_BLACK_PASSER_PAIR) != 0) << c.fen << " plies " << c.plies;
        EXPECT_EQ(c.file >= 0 ? c.file : 0xFF, Data().m_chBlackPasserFile) << c.fen << " plies " << c.plies;
    }
}

TEST_F(ChooseSpecialHeuristicsTest, LoneQueenIsSavedInSmallPositions) {
    struct Case {
        const char* fen;
        int plies;
        bool fewPieces, expected;
    };
    const Case cases[] = {
        {"8/8/8/4k3/8/8/8/3QK3 w - - 0 1", 5, true, true},
        {"8/8/8/4k3/8/8/8/3QK3 w - - 0 1", 5, false, false},  // only for few pieces
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 5, true, true},    // the queen alone on the edge
        {"4k3/8/8/8/8/8/8/1NNQK3 w - - 0 1", 5, true, false}, // three officers on the edge
        // Two officers on the edge: a pawn that promotes within the moves left
        // takes the work over.
        {"4k3/8/8/8/8/8/P7/2NQK3 w - - 0 1", 11, true, false},
        {"4k3/8/8/8/8/8/P7/2NQK3 w - - 0 1", 3, true, true},
    };
    for (const auto& c : cases) {
        Root(c.fen, c.plies);
        Choose(c.fewPieces);
        EXPECT_EQ(c.expected, Has(SH_SAVEQUEENROOK))
            << c.fen << " plies " << c.plies << " few " << c.fewPieces;
    }
}

TEST_F(ChooseSpecialHeuristicsTest, HeavyPieceChaseHint) {
    struct Case {
        const char* fen;
        bool expected;
    };
    const Case cases[] = {
        {"8/8/8/8/1k6/8/8/R3K3 w - - 0 1", true},    // the king off the centre
        {"8/8/8/8/3k4/8/8/R3K3 w - - 0 1", false},   // in the centre
        {"8/8/8/8/1k6/8/8/R1B1K3 w - - 0 1", false}, // with a bishop
    };
    for (const auto& c : cases) {
        Root(c.fen, 5);
        EXPECT_EQ(c.expected, (Choose() & MH_CORNER_OR_ESCAPE) != 0) << c.fen;
    }
}

// Two knights surround the black king (one flight square, c1) only with a
// pawn that promotes: at once from h7, or from h6 when after h7 Black has no
// check and no piece that can come to guard h8; the knight's and pawns'
// other moves do not stop the pawn.
TEST_F(ChooseSpecialHeuristicsTest, TwoKnightsSurroundWithAPromotingPawn) {
    struct Case {
        const char* fen;
        int plies;
        bool expected;
    };
    const Case cases[] = {
        {"8/7P/8/8/8/pppK4/pkp5/rn4NN w - - 0 1", 9, true},
        // The c2 pawn answers h7 by c1=N, check.
        {"8/8/7P/8/8/pppK4/pkp5/rn4NN w - - 0 1", 9, false},
        // Without it Black has only b1-d2, c3-c2 and Kc1 after h7.
        {"8/8/7P/8/8/pppK4/pk6/rn4NN w - - 0 1", 9, true},
        // The a7 bishop answers h7 by going to d4, from where it guards h8.
        {"8/b7/7P/8/8/pppK4/pk6/rn4NN w - - 0 1", 9, false},
        // A black rook on a8 watches the promotion square.
        {"r7/7P/8/8/8/pppK4/pkp5/1n4NN w - - 0 1", 9, false},
    };
    for (const auto& c : cases) {
        Root(c.fen, c.plies);
        Choose();
        EXPECT_EQ(c.expected, Has(SH_ASSERTBLACKKINGSURROUNDED)) << c.fen;
    }
}

// Two minor pieces against one black officer: the black king chase is
// worth steering, and White keeps every figure unless the officer is won.
TEST_F(ChooseSpecialHeuristicsTest, TwoMinorPiecesKeepTheirFiguresUnlessAnOfficerIsWon) {
    struct Case {
        const char* fen;
        bool dontLose;
    };
    const Case cases[] = {
        {"8/4N3/2b5/4k3/8/8/8/K6N w - - 0 1", false},  // the knights win the hanging bishop
        {"8/1p2N3/2b5/4k3/8/8/8/K6N w - - 0 1", true}, // the b7 pawn guards it
        {"8/8/2n5/4k3/8/8/8/K4BB1 w - - 0 1", true},   // two bishops always keep theirs
    };
    for (const auto& c : cases) {
        Root(c.fen, 9);
        const uint16_t hints = Choose();
        EXPECT_TRUE(hints & MH_CORNER_OR_ESCAPE) << c.fen;
        EXPECT_EQ(c.dontLose, Has(SH_DONTLOSEANYFIGURES)) << c.fen;
    }
}

// Two minor pieces and a pawn against one black officer: the chase is
// steered only while White attacks no black officer, guarded or not.
TEST_F(ChooseSpecialHeuristicsTest, TwoMinorPiecesAndAPawnSteerOnlyWithNoOfficerAttacked) {
    struct Case {
        const char* fen;
        bool steered;
    };
    const Case cases[] = {
        {"8/1p6/2b5/4k3/8/8/P7/K5NN w - - 0 1", true},    // nothing attacks the bishop
        {"8/1p2N3/2b5/4k3/8/8/P7/K6N w - - 0 1", false},  // e7 attacks it, though b7 guards it
    };
    for (const auto& c : cases) {
        Root(c.fen, 9);
        const uint16_t hints = Choose();
        EXPECT_EQ(c.steered, (hints & MH_CORNER_OR_ESCAPE) != 0) << c.fen;
        EXPECT_EQ(c.steered, Has(SH_DONTLOSEANYFIGURES)) << c.fen;
    }
}

} // namespace

} // namespace solver_heuristics_choice_material_heuristics_test
