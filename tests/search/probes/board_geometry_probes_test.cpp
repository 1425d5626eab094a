// The black king's edge side, cross fire on a root move's square, the
// answer-count lookup of the root order, and the analysers' capture, battery
// and promotion-square tests.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "chess/board/fen.h"
#include "search/probes/analyser_board_tests.h"
#include "search/probes/root_move_tests.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_probes_board_geometry_probes_test {

namespace {

TChessboard& Board(TStandaloneBoard& b, const char* fen) {
    SetRootFromFEN(b, fen, 5);
    return b;
}

TEST(BlackKingEdgeSide, CornersAndTheirNeighboursHaveNoSide) {
    const struct {
        const char* fen;
        uint8_t side;
    } cases[] = {
        {"8/8/8/8/8/8/8/k5K1 b - - 0 1", 255},  // a1
        {"7k/8/8/8/8/8/8/K7 b - - 0 1", 255},   // h8
        {"8/8/8/8/8/8/1k6/6K1 b - - 0 1", 255}, // b2, next to a corner
        {"8/8/8/1k6/8/8/8/6K1 b - - 0 1", 1},   // b5, next to the a-file
        {"8/8/8/8/8/8/8/3k2K1 b - - 0 1", 0},   // d1, the first rank
        {"8/4k3/8/8/8/8/8/6K1 b - - 0 1", 2},   // e7, next to the eighth rank
        {"8/8/8/8/4k3/8/8/6K1 b - - 0 1", 255}, // e4, inside
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        EXPECT_EQ(GetBlackKingEdgeSide(Board(b, c.fen)), c.side) << c.fen;
    }
}

TEST(CrossFire, TwoLinesCountButOneFileFromBothSidesDoesNot) {
    TStandaloneBoard b;
    const TMove toD4 = MoveFromUci("h4d4");
    // A rook on the d-file and a bishop on the a7-g1 diagonal.
    EXPECT_TRUE(IsToSquareUnderCrossFire(Board(b, "3r2k1/b7/8/8/7Q/8/8/6K1 w - - 0 1"), toD4));
    // Two rooks on the d-file, one above and one below the square.
    EXPECT_FALSE(IsToSquareUnderCrossFire(Board(b, "3r2k1/8/8/8/7Q/8/8/3r2K1 w - - 0 1"), toD4));
    // A single line piece is no cross fire.
    EXPECT_FALSE(IsToSquareUnderCrossFire(Board(b, "3r2k1/8/8/8/7Q/8/8/6K1 w - - 0 1"), toD4));
}

TEST(AnswerCountFromMap, FirstGroupHoldingTheMoveOrTheError) {
    TMoveGroupMap groups;
    groups[2].push_back(MoveFromUci("e2e4"));
    groups[5].push_back(MoveFromUci("d2d4"));
    groups[7].push_back(MoveFromUci("d2d4"));
    EXPECT_EQ(GetAnswerCountFromMap(MoveFromUci("e2e4"), groups), 2);
    EXPECT_EQ(GetAnswerCountFromMap(MoveFromUci("d2d4"), groups), 5);
    try {
        GetAnswerCountFromMap(MoveFromUci("g1f3"), groups);
        FAIL() << "a missing move must throw";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Error in GetAnswerCountFromMap!");
    }
}

TEST(RemoveMovesNearSquare, TheMovesOfOnePieceOnOrNextToTheSquare) {
    // The king's e2 and d2, next to each other in the list, go in one call, and
    // so does f2; the rook's d3 touches e3 too but is another piece's move.
    TMove moves[] = {Mv("e1", "e2"), Mv("e1", "d2"), Mv("d1", "d3"), Mv("e1", "f1"), Mv("e1", "f2")};
    ASSERT_EQ(RemoveMovesNearSquare(moves, 5, Sq("e1"), Sq("e3")), 2);
    EXPECT_TRUE(IsSameMove(moves[0], Mv("d1", "d3")));
    EXPECT_TRUE(IsSameMove(moves[1], Mv("e1", "f1")));
}

TEST(RookBatteryLine, HeavyPiecesBetweenAtMostOneOfTheOtherColour) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "4k3/8/8/8/8/R1r1Q1rR/8/4K3 w - - 0 1", 9);
    EXPECT_FALSE(IsRookBatteryLine(node, 0, 2, 7, 2)); // two black rooks between
    EXPECT_TRUE(IsRookBatteryLine(node, 0, 2, 4, 2));  // one black rook
    EXPECT_FALSE(IsRookBatteryLine(node, 7, 2, 0, 2)); // from h3 towards a3 as well
    EXPECT_TRUE(IsRookBatteryLine(node, 4, 2, 0, 2));  // from the queen back over c3
    EXPECT_TRUE(IsRookBatteryLine(node, 0, 2, 1, 2));  // neighbours
    EXPECT_FALSE(IsRookBatteryLine(node, 0, 2, 3, 5)); // no common line
    SetRootFromFEN(node, "4k3/8/8/8/8/R1n4R/8/4K3 w - - 0 1", 9);
    EXPECT_FALSE(IsRookBatteryLine(node, 0, 2, 7, 2)); // a knight closes it
}

TEST(WhitePieceTakeOnSquare, KnightsAndLinePiecesOnlyAndLegally) {
    const struct {
        const char* fen;
        const char* square;
        bool takes;
    } cases[] = {
        {"4k3/8/8/3n4/8/8/8/3RK3 w - - 0 1", "d5", true},     // the rook takes the knight
        {"4k3/8/8/3n4/2P5/8/8/4K3 w - - 0 1", "d5", false},   // a pawn does not count
        {"4k3/8/8/3n4/4K3/8/8/8 w - - 0 1", "d5", false},     // nor does the king
        {"4k2b/8/8/8/8/2B5/3n4/K7 w - - 0 1", "d2", false},   // the bishop is pinned
        {"4k3/8/8/3n4/8/8/4r3/3RK3 w - - 0 1", "d5", false},  // in check from another square
        {"4k3/8/8/8/8/6N1/4r3/4K3 w - - 0 1", "e2", true},   // the checker itself
        {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "e3", true},      // an empty square the bishop sees
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e3", false},     // a pawn's step does not count
        {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "c1", false},     // a white man on the square
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        const int s = Sq(c.square);
        EXPECT_EQ(CanWhitePieceTakeOnSquare(Board(b, c.fen), s % 8, s / 8), c.takes) << c.fen << " " << c.square;
    }
}

TEST(WhitePawnPromotionSquare, OneBlackGuardAndNoSecondWhitePiece) {
    const struct {
        const char* fen;
        const char* square;
        uint8_t answer;
    } cases[] = {
        {"r7/6P1/8/8/8/8/8/k3K3 w - - 0 1", "g8", 1},    // the rook alone guards g8
        {"r7/6P1/8/8/8/8/8/k3K1R1 w - - 0 1", "g8", 0},  // the rook on g1 covers it through the pawn
        {"r7/4n1P1/8/8/8/8/8/k3K3 w - - 0 1", "g8", 0},  // two black guards
        {"8/6Pk/8/8/8/8/8/4K3 w - - 0 1", "g8", 1},      // the black king is the one guard
        {"r7/6PK/8/8/8/8/8/k7 w - - 0 1", "g8", 1},      // the white king next to g8 is not asked
        {"8/6P1/8/8/8/8/8/k3K3 w - - 0 1", "g8", 0},     // no black guard
        {"r5n1/6P1/8/8/8/8/8/k3K3 w - - 0 1", "g8", 0},  // the square is taken
        {"r7/6P1/8/8/8/8/8/k3K3 w - - 0 1", "g7", 0},    // below the eighth rank
        {"r7/8/6P1/8/8/8/8/k3K3 w - - 0 1", "g8", 0},    // no pawn right below
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        TChessboard& node = Board(b, c.fen);
        const TChessboard before = node;
        EXPECT_EQ(TestWhitePawnPromotionSquare(node, Sq(c.square)), c.answer) << c.fen << " " << c.square;
        EXPECT_EQ(std::memcmp(&node, &before, sizeof node), 0) << c.fen;
    }
}

} // namespace

}  // namespace search_probes_board_geometry_probes_test
