// White's checking play: the mode-0 candidate list, the safe check of one
// piece, the promotions that attack a square and the line through one piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/white_checking_play.h"
#include "chess/predicates/checks/white_checks.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"
#include "support/perft_positions.h"

namespace chess_predicates_checks_white_checking_play_test {

namespace {

std::vector<MoveTuple> ChecksFrom(TChessboard& b, const char* from) {
    TMove out[256];
    const int n = GenerateLegalWhiteMovesFiltered(b, out);
    std::vector<MoveTuple> moves;
    for (const MoveTuple& m : Tuples(out, n))
        if (std::get<0>(m) == Sq(from)) moves.push_back(m);
    return moves;
}

TEST(GenerateLegalWhiteMovesFiltered, CheckingPromotionsByTheKingsPlace) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "3k4/1P6/8/8/8/8/8/7K w - - 0 1", 9);
    EXPECT_EQ(ChecksFrom(b, "b7"),
              (std::vector<MoveTuple>{M("b7", "b8", PROMO_QUEEN), M("b7", "b8", PROMO_ROOK)}));
    SetRootFromFEN(b, "8/1P6/2k5/8/8/8/8/7K w - - 0 1", 9);
    EXPECT_EQ(ChecksFrom(b, "b7"), (std::vector<MoveTuple>{M("b7", "b8", PROMO_KNIGHT)}));
}

// With at most one white queen the list is exactly White's legal checking moves.
TEST(GenerateLegalWhiteMovesFiltered, OneQueenGivesTheLegalChecks) {
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard b;
        SetRootFromFEN(b, p.fen, 9);
        if (!b.WhiteToMove() || b.m_aPieceCounts[CNT_WQ] > 1) continue;
        TMove listed[256], checks[256];
        const int n = GenerateLegalWhiteMovesFiltered(b, listed);
        int m = GenerateWhiteChecks(b, checks);
        m = FilterLegalWhiteMoves(b, checks, uint8_t(m));
        EXPECT_EQ(Tuples(listed, n), Tuples(checks, m)) << p.name;
    }
}

TEST(HasSafeCheckingMove, CastlingCheckAlongTheWholeChain) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/8/5k2/8/8/8/4K2R w K - 0 1", 9);
    TNodeSnapshot before(root);
    EXPECT_TRUE(HasSafeCheckingMove(root, Sq("e1")));
    EXPECT_EQ(before.Differences(root), "");
    // The king went to e2 and back: no castling, and no other king check.
    TChessboard& a = PlayByHand(root, "Ke1-e2");
    TChessboard& b = PlayByHand(a, "Kf5-f6");
    TChessboard& c = PlayByHand(b, "Ke2-e1");
    TChessboard& d = PlayByHand(c, "Kf6-f5");
    EXPECT_FALSE(HasSafeCheckingMove(d, Sq("e1")));
}

TEST(HasSafeCheckingMove, UnsafeSquaresAndBlackToMove) {
    TStandaloneBoard b;
    // Qd1-d7+ lands next to the king e8 (it takes); Qd1-a4+ checks from afar.
    SetRootFromFEN(b, "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 9);
    EXPECT_TRUE(HasSafeCheckingMove(b, Sq("d1")));
    // Qa4+ meets the pawn b5, Qd7+ and Qd8+ the king: no safe check.
    SetRootFromFEN(b, "4k3/4pp2/8/1p6/8/8/8/3QK3 w - - 0 1", 9);
    EXPECT_FALSE(HasSafeCheckingMove(b, Sq("d1")));
    // With Black to move White answers after a black pass.
    SetRootFromFEN(b, "4k3/8/8/8/8/8/8/3QK3 b - - 0 1", 10);
    EXPECT_TRUE(HasSafeCheckingMove(b, Sq("d1")));
    // Black to move and in check cannot pass: false.
    SetRootFromFEN(b, "4k3/8/8/8/8/8/8/3QK2R b - - 0 1", 10);
    TChessboard& checked = PlayByHand(b, "Ke8-e7");
    TChessboard& rook = PlayByHand(checked, "Rh1-h7");
    ASSERT_NE(rook.m_chBlackCheck, -1);
    EXPECT_FALSE(HasSafeCheckingMove(rook, Sq("d1")));
}

TEST(MakePromotionsAttackingSquare, ByJumpLineOrNothing) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Pb7 kh8 ne8");
    TMove out[2];
    EXPECT_EQ(Tuples(out, MakePromotionsAttackingSquare(b, 1, 6, 1, 7, 2, 5, out)),
              (std::vector<MoveTuple>{M("b7", "b8", PROMO_KNIGHT)})); // c6
    EXPECT_EQ(
        Tuples(out, MakePromotionsAttackingSquare(b, 1, 6, 1, 7, 1, 2, out)),
        (std::vector<MoveTuple>{M("b7", "b8", PROMO_QUEEN), M("b7", "b8", PROMO_ROOK)})); // b3 down the file
    EXPECT_EQ(Tuples(out, MakePromotionsAttackingSquare(b, 1, 6, 1, 7, 4, 4, out)),
              (std::vector<MoveTuple>{M("b7", "b8", PROMO_QUEEN), M("b7", "b8", PROMO_BISHOP)})); // e5
    // The knight e8 stands between b8 and g8 on the last rank.
    EXPECT_EQ(MakePromotionsAttackingSquare(b, 1, 6, 1, 7, 6, 7, out), 0);
}

TEST(AimsAtBlackKingThroughOnePiece, OnlyAPieceThatCannotMoveAlongTheLine) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Ra1 ra4 ka8");
    EXPECT_FALSE(AimsAtBlackKingThroughOnePiece(b, Sq("a1")));
    PlacePieces(b, "Kh1 Ra1 na4 ka8");
    EXPECT_TRUE(AimsAtBlackKingThroughOnePiece(b, Sq("a1")));
    PlacePieces(b, "Kh1 Ra1 Na4 ka8");
    EXPECT_TRUE(AimsAtBlackKingThroughOnePiece(b, Sq("a1")));
    PlacePieces(b, "Kh1 Ra1 na4 na5 ka8");
    EXPECT_FALSE(AimsAtBlackKingThroughOnePiece(b, Sq("a1")));
    PlacePieces(b, "Kh1 Ra1 ka8");
    EXPECT_FALSE(AimsAtBlackKingThroughOnePiece(b, Sq("a1")));
    PlacePieces(b, "Kh1 Bb1 ka8 nd3"); // b1 and a8 share no line
    EXPECT_FALSE(AimsAtBlackKingThroughOnePiece(b, Sq("b1")));
}

} // namespace

}  // namespace chess_predicates_checks_white_checking_play_test
