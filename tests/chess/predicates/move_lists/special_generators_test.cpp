// The narrow generators of one man's moves, and the pawn moves in check.
#include "chess/predicates/move_lists/special_generators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "chess/predicates/checks/check_moves.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/movegen_reference.h"
#include "support/node_checks.h"
#include "support/reference_attacks.h"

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

// The squares of the two kings on a random board.
void FindKings(const uint8_t* squares, int& whiteKing, int& blackKing) {
    for (int s = 0; s < 64; ++s) {
        if (squares[s] == WK) whiteKing = s;
        if (squares[s] == BK) blackKing = s;
    }
}

// In check each white pawn's list is exactly its legal moves, found here by
// trying every step and capture of the pawn on the board (promotions as four
// records), with the capture of the checker first; in double check it is
// empty. The capture-only form keeps the capture of the checker.
TEST(WhitePawnEvasions, EveryLegalPawnMoveInCheckAndNoOther) {
    std::mt19937 rng(90210);
    int positions = 0, doubleChecks = 0, captures = 0, pushes = 0;
    for (int n = 0; n < 60000; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 3 + n % 6, 2 + n % 5);
        int whiteKing = 0, blackKing = 0;
        FindKings(squares, whiteKing, blackKing);
        if (!NaiveAttackers(squares, blackKing, true, true).empty()) continue;
        const std::vector<int> checkers = NaiveAttackers(squares, whiteKing, false, false);
        if (checkers.empty()) continue;
        TStandaloneBoard root;
        PlaceSquares(root, squares);
        root.m_nPlies = root.m_nRootPlies = 9;
        root.m_chWhiteCheck = int8_t(checkers.size() > 1 ? 64 : checkers[0]);
        ++positions;
        doubleChecks += checkers.size() > 1;
        for (int s = 8; s < 56; ++s) {
            if (squares[s] != WP) continue;
            std::vector<MoveTuple> expected, expectedCaptures;
            auto tryMove = [&](int to, bool capture) {
                const bool last = to >= 56;
                for (int kind :
                     {int(PROMO_QUEEN), int(PROMO_ROOK), int(PROMO_BISHOP), int(PROMO_KNIGHT), 0}) {
                    if (last == (kind == 0)) continue;
                    if (!ReferenceIsLegal(root, MakeMove4(s, to, kind))) continue;
                    expected.emplace_back(s, to, kind);
                    if (capture) expectedCaptures.emplace_back(s, to, kind);
                }
            };
            for (int side : {-1, 1})
                if ((s & 7) + side >= 0 && (s & 7) + side <= 7 && IsBlackPiece(squares[s + 8 + side]))
                    tryMove(s + 8 + side, true);
            if (!squares[s + 8]) {
                tryMove(s + 8, false);
                if (s < 16 && !squares[s + 16]) tryMove(s + 16, false);
            }
            TMove list[16];
            const int f = s & 7, r = s >> 3;
            std::vector<MoveTuple> got = Tuples(list, GenerateWhitePawnMovesInCheck(root, f, r, list));
            EXPECT_EQ(Tuples(list, GenerateWhitePawnCapturesInCheck(root, f, r, list)), expectedCaptures)
                << n;
            // The capture of the checker comes first, then a step between.
            std::stable_sort(expected.begin(), expected.end(), [&](const MoveTuple& a, const MoveTuple& b) {
                return std::get<1>(a) == root.m_chWhiteCheck && std::get<1>(b) != root.m_chWhiteCheck;
            });
            EXPECT_EQ(got, expected) << n << " pawn " << s;
            captures += int(expectedCaptures.size());
            pushes += int(got.size() - expectedCaptures.size());
        }
    }
    EXPECT_GT(positions, 6000);
    EXPECT_GT(doubleChecks, 300);
    EXPECT_GT(captures, 200);
    EXPECT_GT(pushes, 150);
}

// The queen promotions of a seventh-rank pawn are its legal ones, push first,
// then the captures towards the a-file and the h-file, in check or not.
TEST(GenerateWhitePawnQueenPromotions, TheLegalQueenPromotionsInOrder) {
    std::mt19937 rng(31337);
    int pawns = 0, inCheck = 0, written = 0;
    for (int n = 0; n < 30000; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 3 + n % 6, 2 + n % 5);
        int whiteKing = 0, blackKing = 0;
        FindKings(squares, whiteKing, blackKing);
        if (!NaiveAttackers(squares, blackKing, true, true).empty()) continue;
        const std::vector<int> checkers = NaiveAttackers(squares, whiteKing, false, false);
        TStandaloneBoard root;
        PlaceSquares(root, squares);
        root.m_nPlies = root.m_nRootPlies = 9;
        root.m_chWhiteCheck = int8_t(checkers.empty() ? -1 : checkers.size() > 1 ? 64 : checkers[0]);
        for (int s = 48; s < 56; ++s) {
            if (squares[s] != WP) continue;
            ++pawns;
            inCheck += !checkers.empty();
            std::vector<MoveTuple> expected;
            auto tryMove = [&](int to) {
                if (ReferenceIsLegal(root, MakeMove4(s, to, PROMO_QUEEN)))
                    expected.emplace_back(s, to, PROMO_QUEEN);
            };
            if (!squares[s + 8]) tryMove(s + 8);
            if ((s & 7) > 0 && IsBlackPiece(squares[s + 7])) tryMove(s + 7);
            if ((s & 7) < 7 && IsBlackPiece(squares[s + 9])) tryMove(s + 9);
            TMove list[4];
            EXPECT_EQ(Tuples(list, GenerateWhitePawnQueenPromotions(root, list, s)), expected)
                << n << " pawn " << s;
            written += int(expected.size());
        }
    }
    EXPECT_GT(pawns, 3000);
    EXPECT_GT(inCheck, 300);
    EXPECT_GT(written, 2000);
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
