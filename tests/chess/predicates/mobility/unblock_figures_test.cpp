#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mobility/unblock_escape.h"
#include "chess/predicates/mobility/unblock_figures.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"

namespace chess_predicates_mobility_unblock_figures_test {

namespace {

// Lists the squares as the figures of SH_DONTLETFIGUREUNBLOCK.
void List(TSearchData& sd, std::initializer_list<const char*> squares) {
    sd.m_nUnblockFigures = 0;
    for (const char* s : squares) {
        sd.m_aUnblockSquares[sd.m_nUnblockFigures] = sd.m_aUnblockOrigins[sd.m_nUnblockFigures] =
            uint8_t(Sq(s));
        ++sd.m_nUnblockFigures;
    }
}

class UnblockFigures : public ::testing::Test {
  protected:
    TStandaloneBoard root;
    TSearchData& sd() { return *root.m_pSearchData; }
    void SetUp() override {
        SetRootFromFEN(root, "4k1n1/1p6/2b5/8/8/8/8/4K3 w - - 0 1", 11);
        sd().m_aExtraUnblockSquares.Clear();
    }
};

TEST_F(UnblockFigures, InstalledAtTheRootWithAPawnAndAKnight) {
    List(sd(), {"b7", "g8"});
    SetDontLetFigureUnblockSquares(&root);
    EXPECT_TRUE(root.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK);
    EXPECT_EQ(sd().m_nUnblockMinorPieces, 1);
    EXPECT_EQ(sd().m_nUnblockReleased, 1); // a pawn is listed
    EXPECT_EQ(sd().m_bUnblockAtRoot, 1);
    EXPECT_EQ(sd().m_nUnblockPlies, 11);
    EXPECT_EQ(root.m_aFigureSquares[0], Sq("b7"));
    EXPECT_EQ(root.m_aFigureSquares[1], Sq("g8"));
    EXPECT_EQ(root.m_aFigureSquares[2], 0xFF);
    EXPECT_EQ(root.m_nSubproblemKey, GetSubproblemKey(root));
}

TEST_F(UnblockFigures, ExtraSquaresAreListedOnceAndOnlyUpToEight) {
    List(sd(), {"g8"});
    for (const char* s : {"g8", "c6", "c6"})
        sd().m_aExtraUnblockSquares.m_aSquares[sd().m_aExtraUnblockSquares.m_nCount++] = uint8_t(Sq(s));
    SetDontLetFigureUnblockSquares(&root);
    EXPECT_EQ(sd().m_nUnblockFigures, 2);
    EXPECT_EQ(sd().m_aUnblockSquares[1], Sq("c6"));
    EXPECT_EQ(sd().m_aUnblockOrigins[1], Sq("c6"));
    EXPECT_EQ(sd().m_nUnblockMinorPieces, 2);
    EXPECT_EQ(sd().m_nUnblockReleased, 0);

    List(sd(), {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"});
    SetDontLetFigureUnblockSquares(&root);
    EXPECT_EQ(sd().m_nUnblockFigures, 8);
}

TEST_F(UnblockFigures, AwayFromTheRootTheOriginsAreTraced) {
    TChessboard& a = PlayByHand(root, "e1-e2");
    TChessboard& b = PlayByHand(a, "g8-f6");
    List(sd(), {"b7"});
    sd().m_aExtraUnblockSquares.m_aSquares[0] = uint8_t(Sq("f6"));
    sd().m_aExtraUnblockSquares.m_nCount = 1;
    SetDontLetFigureUnblockSquares(&b);
    EXPECT_EQ(sd().m_bUnblockAtRoot, 0);
    EXPECT_EQ(sd().m_nUnblockPlies, b.m_nPlies);
    EXPECT_EQ(sd().m_aUnblockSquares[1], Sq("f6"));
    EXPECT_EQ(sd().m_aUnblockOrigins[1], Sq("g8"));
}

TEST_F(UnblockFigures, CountsUseTheRootCacheAndSkipTakenFigures) {
    List(sd(), {"g8", "c6"});
    sd().m_nInactiveRooks = 3; // as the root analysis found them
    EXPECT_EQ(CountMobileBlackRooks(root), 3);
    sd().m_nInactiveBishops = 1;
    sd().m_nInactiveKnights = 1;
    TChessboard& a = PlayByHand(root, "e1-d1");
    TChessboard& b = PlayByHand(a, "e8-d8");
    EXPECT_EQ(CountMobileBlackBishops(b), 1);  // the bishop c6 can move
    EXPECT_EQ(CountBlockedBlackKnights(b), 0); // the knight g8 has free jumps
    // A listed knight boxed in by its own men counts as blocked, a taken one not at all.
    SetRootFromFEN(root, "4k1n1/4p3/5p1p/8/8/8/8/4KN2 w - - 0 1", 11);
    List(sd(), {"g8"});
    TChessboard& c = PlayByHand(root, "e1-e2");
    EXPECT_EQ(CountBlockedBlackKnights(PlayByHand(c, "e8-d8")), 1);
    SetRootFromFEN(root, "2k3n1/4p3/5N1p/8/8/8/8/4K3 w - - 0 1", 11);
    TChessboard& d = PlayByHand(root, "f6-g8");
    EXPECT_EQ(CountBlockedBlackKnights(PlayByHand(d, "c8-d8")), 0);
}

TEST_F(UnblockFigures, TheKnightMemberCountsBlockedKnights) {
    List(sd(), {"g8", "c6"});
    sd().m_nInactiveKnights = 2;
    EXPECT_EQ(CountBlockedBlackKnights(root), 2); // the root answers from its count
    // Every jump square off the board or black makes a listed knight count;
    // a pinned knight with free jump squares, or a free one, does not.
    struct Case {
        const char* fen;
        const char* knight;
        const char* white;
        const char* black;
        int blocked;
    } cases[] = {
        {"4k1n1/4p3/5p1p/8/8/8/8/4KN2 w - - 0 1", "g8", "e1-e2", "e8-d8", 1}, // boxed in by its own men
        {"4k3/4n2p/8/8/8/8/8/4RK2 w - - 0 1", "e7", "f1-g1", "h7-h6", 0},    // pinned on the e-file
        {"4k3/4n2p/8/8/8/8/8/3R1K2 w - - 0 1", "e7", "f1-g1", "h7-h6", 0},   // free
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        SetRootFromFEN(root, c.fen, 11);
        List(sd(), {c.knight});
        sd().m_nInactiveKnights = 1;
        TChessboard& w = PlayByHand(root, c.white);
        EXPECT_EQ(CountBlockedBlackKnights(PlayByHand(w, c.black)), c.blocked);
    }
    // A root count of 0 answers 0 everywhere.
    SetRootFromFEN(root, "4k1n1/4p3/5p1p/8/8/8/8/4KN2 w - - 0 1", 11);
    List(sd(), {"g8"});
    sd().m_nInactiveKnights = 0;
    TChessboard& w = PlayByHand(root, "e1-e2");
    EXPECT_EQ(CountBlockedBlackKnights(PlayByHand(w, "e8-d8")), 0);
}

TEST(CanBlackPawnMoveFreePiece, PawnNextToAnActiveDefender) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/3b4/2p5/8/8/8/4K3 b - - 0 1", 10);
    TSearchData& sd = *root.m_pSearchData;
    List(sd, {"d6"});
    sd.m_nBlockedFigures = 1;
    sd.m_aBlockedFigureSquare[0] = uint8_t(Sq("d6"));
    EXPECT_TRUE(CanBlackPawnMoveFreePiece(root)); // c5-c4 frees the diagonal
    SetRootFromFEN(root, "4k3/8/3b4/2p5/2P5/8/8/4K3 b - - 0 1", 10);
    EXPECT_FALSE(CanBlackPawnMoveFreePiece(root)); // the pawn is stuck
    sd.m_nUnblockFigures = 0;
    SetRootFromFEN(root, "4k3/8/3b4/2p5/8/8/8/4K3 b - - 0 1", 10);
    EXPECT_FALSE(CanBlackPawnMoveFreePiece(root)); // no figure list
}

TEST(IsWhitePawnPathFreeNearBlackKing, FreeFileOfASeaSnakePiece) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/2p5/3P4/8/8/4K3 w - - 0 1", 11);
    SquareList23& pieces = root.m_pSearchData->m_SeaSnakeSquares2;
    pieces.Clear();
    pieces.Add(uint8_t(Sq("d4")));
    EXPECT_TRUE(IsWhitePawnPathFreeNearBlackKing(root, Sq("e5")));  // c5 beside d5 does not count
    EXPECT_FALSE(IsWhitePawnPathFreeNearBlackKing(root, Sq("f5"))); // two files away
    SetRootFromFEN(root, "4k3/8/2p5/8/3P4/8/8/4K3 w - - 0 1", 11);
    EXPECT_FALSE(IsWhitePawnPathFreeNearBlackKing(root, Sq("e5"))); // c6 beside d6
    SetRootFromFEN(root, "3rk3/8/8/8/3P4/8/8/4K3 w - - 0 1", 11);
    EXPECT_FALSE(IsWhitePawnPathFreeNearBlackKing(root, Sq("d4"))); // the rook on d8
}

TEST(CanUnblockFigureEscape, TakenFigureNeverEscapes) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "r3k3/8/8/8/8/8/8/4K3 w - - 0 1", 11);
    List(*root.m_pSearchData, {"a8"});
    std::memset(root.m_aFigureSquares, 0xFF, 8);
    EXPECT_FALSE(CanUnblockFigureEscape(root, 0, 0));
}

TEST(CanUnblockFigureEscape, RookAlongTheVacatedLine) {
    TStandaloneBoard root;
    // The pawn a7 has just left: the rook a8 may run down the a-file.
    SetRootFromFEN(root, "rn2k3/1p6/p7/8/8/8/8/4K3 w - - 0 1", 11);
    TSearchData& sd = *root.m_pSearchData;
    List(sd, {"a8"});
    std::memset(root.m_aFigureSquares, 0xFF, 8);
    root.m_aFigureSquares[0] = uint8_t(Sq("a8"));
    root.m_LastMove = Mv("a7", "a6");
    sd.m_bUnblockEff = 0;
    EXPECT_TRUE(CanUnblockFigureEscape(root, 0, 0)); // one square is enough
    sd.m_bUnblockEff = 1;
    EXPECT_FALSE(CanUnblockFigureEscape(root, 0, 0)); // a7 only, and b7 is black
    root.m_aBoard[Sq("b7")] = EMPTY;
    EXPECT_TRUE(CanUnblockFigureEscape(root, 0, 0)); // from a7 on to b7
}

TEST(CanUnblockFigureEscape, PinnedFigureCannotUseTheLine) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/4r3/8/8/8/8/8/K3R3 w - - 0 1", 11);
    TSearchData& sd = *root.m_pSearchData;
    sd.m_bUnblockEff = 0;
    List(sd, {"e7"});
    std::memset(root.m_aFigureSquares, 0xFF, 8);
    root.m_aFigureSquares[0] = uint8_t(Sq("e7"));
    root.m_LastMove = Mv("d7", "d5");
    EXPECT_FALSE(CanUnblockFigureEscape(root, 0, 0)); // pinned on the e-file
    SetRootFromFEN(root, "4k3/4r3/8/8/8/8/8/K7 w - - 0 1", 11);
    root.m_aFigureSquares[0] = uint8_t(Sq("e7"));
    root.m_LastMove = Mv("d7", "d5");
    EXPECT_TRUE(CanUnblockFigureEscape(root, 0, 0));
}

TEST(CanUnblockFigureEscape, KnightJumpsOntoTheGoalSquaresOnly) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/1n2K3 w - - 0 1", 11);
    TSearchData& sd = *root.m_pSearchData;
    List(sd, {"b1", "h8"});
    std::memset(root.m_aFigureSquares, 0xFF, 8);
    root.m_aFigureSquares[0] = uint8_t(Sq("b1"));
    root.m_LastMove = Mv("d2", "d4"); // d2 is a jump away
    EXPECT_TRUE(CanUnblockFigureEscape(root, 0, 1));
    root.m_LastMove = Mv("e2", "e4"); // neither e2 nor h8 is
    EXPECT_FALSE(CanUnblockFigureEscape(root, 0, 1));
    sd.m_aUnblockSquares[1] = uint8_t(Sq("c3"));
    EXPECT_TRUE(CanUnblockFigureEscape(root, 0, 1));
}

TEST(CanMoveOnFromUnblockSquare, BishopRookAndQueen) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 kh8 pc4 pe4");
    // A bishop came from c2 (listed) to d3 by (1, 1): across its step lie c4
    // (black) and then e2.
    EXPECT_TRUE(CanMoveOnFromUnblockSquare(b, Sq("c2"), Sq("d3"), BB, 1, 1));
    PlacePieces(b, "Ka1 kh8 pc4 pe2");
    EXPECT_FALSE(CanMoveOnFromUnblockSquare(b, Sq("c2"), Sq("d3"), BB, 1, 1));
    PlacePieces(b, "Ka1 kh8");
    // A rook after a step along the d-file looks beside it on the rank.
    EXPECT_TRUE(CanMoveOnFromUnblockSquare(b, Sq("d2"), Sq("d3"), BR, 0, 1));
    PlacePieces(b, "Ka1 kh8 pc3 pe3");
    EXPECT_FALSE(CanMoveOnFromUnblockSquare(b, Sq("d2"), Sq("d3"), BR, 0, 1));
    // A queen next to black men only: over them when the square beyond is free.
    EXPECT_TRUE(CanMoveOnFromUnblockSquare(b, Sq("d2"), Sq("d3"), BQ, 0, 1));
    EXPECT_FALSE(CanMoveOnFromUnblockSquare(b, Sq("d2"), Sq("d3"), BN, 0, 1));
}

} // namespace

}  // namespace chess_predicates_mobility_unblock_figures_test
