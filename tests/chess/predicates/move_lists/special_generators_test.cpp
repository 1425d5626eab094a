// The narrow generators of one man's moves, and the pawn moves in check.
#include "chess/predicates/move_lists/special_generators.h"

#include <gtest/gtest.h>

#include "chess/predicates/checks/check_moves.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"

namespace chess_predicates_move_lists_special_generators_test {

namespace {

std::vector<MoveTuple> PawnInCheck(const char* fen, const char* pawn) {
    TStandaloneBoard root;
    SetRootFromFEN(root, fen, 9);
    TMove list[16];
    const int s = Sq(pawn);
    return Tuples(list, GenerateWhitePawnMovesInCheck(root, s & 7, s >> 3, list));
}

TEST(WhitePawnEvasions, InterpositionCaptureAndDoubleCheck) {
    // A bishop on b7 checks the king on g2: e2-e4 steps between, e2-e3 does not.
    EXPECT_EQ(PawnInCheck("4k3/1b6/8/8/8/8/4P1K1/8 w - - 0 1", "e2"),
              (std::vector<MoveTuple>{M("e2", "e4")}));
    EXPECT_TRUE(PawnInCheck("4k3/1b6/8/8/8/4n3/4P1K1/8 w - - 0 1", "e2").empty()); // e3 occupied
    // Capture of the checker before the push.
    EXPECT_EQ(PawnInCheck("4k3/8/8/8/8/3b4/2K1P3/8 w - - 0 1", "e2"),
              (std::vector<MoveTuple>{M("e2", "d3")}));
    EXPECT_EQ(PawnInCheck("4k3/8/8/8/8/2b5/1P6/4K3 w - - 0 1", "b2"),
              (std::vector<MoveTuple>{M("b2", "c3")}));
    // Double check: nothing.
    EXPECT_TRUE(PawnInCheck("4k3/8/8/8/8/3n4/4P3/4K2r w - - 0 1", "e2").empty());
    // Promotion onto the checker as four records.
    EXPECT_EQ(PawnInCheck("3r2k1/2P5/8/8/8/8/8/3K4 w - - 0 1", "c7"),
              (std::vector<MoveTuple>{M("c7", "d8", PROMO_QUEEN), M("c7", "d8", PROMO_ROOK),
                                      M("c7", "d8", PROMO_BISHOP), M("c7", "d8", PROMO_KNIGHT)}));
}

TEST(WhitePawnEvasions, EnPassantOfTheCheckingPawn) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/3p4/8/4P3/4K3/8/8/8 b - - 0 1", 10);
    MadeMove step = PlayBlack(root, Mv("d7", "d5"));
    ASSERT_EQ(step.node->m_chWhiteCheck, Sq("d5"));
    TMove list[16];
    const int n = GenerateWhitePawnCapturesInCheck(*step.node, 4, 4, list);
    EXPECT_EQ(Tuples(list, n), (std::vector<MoveTuple>{M("e5", "d6")}));
}

TEST(GenerateWhitePawnQueenPromotions, InCheckOnlyWhatMeetsIt) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "r1n4k/1P6/8/8/8/8/8/4K3 w - - 0 1", 9);
    TMove list[4];
    EXPECT_EQ(Tuples(list, GenerateWhitePawnQueenPromotions(root, list, Sq("b7"))),
              (std::vector<MoveTuple>{M("b7", "b8", 12), M("b7", "a8", 12), M("b7", "c8", 12)}));
    // The rook on a1 checks along the first rank: b8 is not between, only a
    // capture of the checker would do, and a8 is not the checker.
    SetRootFromFEN(root, "r1n4k/1P6/8/8/8/8/8/r3K3 w - - 0 1", 9);
    EXPECT_EQ(GenerateWhitePawnQueenPromotions(root, list, Sq("b7")), 0);
    // A rook on a8 checking the king on h8's rank: b8 lies between.
    SetRootFromFEN(root, "r6K/1P6/8/8/8/8/8/k7 w - - 0 1", 9);
    EXPECT_EQ(Tuples(list, GenerateWhitePawnQueenPromotions(root, list, Sq("b7"))),
              (std::vector<MoveTuple>{M("b7", "b8", 12), M("b7", "a8", 12)}));
}

} // namespace

} // namespace chess_predicates_move_lists_special_generators_test
