// How mobile Black's units are: the count of units with a safe move and the
// test of a black pawn's way down the board.
#include "chess/predicates/mobility/black_unit_mobility.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace chess_predicates_mobility_black_unit_mobility_test {

namespace {

// White to move counts after a White pass. Out of check the pawns never
// count: the g8 knight (Ne7 or Nh6, neither allowing mate) is the one unit,
// the king being shut in. White in check from the d5 pawn passes out of it,
// and the checking pawn counts at once beside the knight. A king with a
// quiet step that meets no mate counts as well.
TEST(CountBlackPiecesWithSafeMove, PawnsOnlyAsTheCheckingUnit) {
    struct Case {
        const char* fen;
        int expected;
        const char* why;
    } cases[] = {
        {"6nk/6pp/8/8/4K3/8/8/R7 w - - 0 1", 1, "the knight"},
        {"6nk/6pp/8/3p4/4K3/8/8/R7 w - - 0 1", 2, "the knight and the pawn that gives check"},
        {"6nk/6pp/8/3p4/8/4K3/8/R7 w - - 0 1", 1, "the pawn not checking"},
        {"7k/6pp/8/8/2B5/4K3/8/R7 w - - 0 1", 0, "only pawns and a shut-in king"},
        {"7k/7p/8/8/8/4K3/8/R7 w - - 0 1", 1, "the king steps to g7"},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 9);
        const TChessboard before = root;
        EXPECT_EQ(CountBlackPiecesWithSafeMove(root), c.expected) << c.why;
        EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0) << c.why;
    }
}

// The pawn's way down its file: a black man or the white king on the file
// shuts it; a white man it could take must itself lead to a shut path.
TEST(IsPawnPathBlocked, FileBelowAndTheMenItCouldTake) {
    struct Case {
        const char* pieces;
        const char* pawn;
        bool blocked;
    } cases[] = {
        {"Kh1 kh8 pd5", "d5", false},                // only empty squares below
        {"Kh1 kh8 pd5 nd2", "d5", true},             // a black man on the file
        {"Kd3 kh8 pd5", "d5", true},                 // the white king on the file
        {"Kh1 kd3 pd5", "d5", false},                // the black king does not block it
        {"Kh1 kh8 pd5 Pd4", "d5", false},            // a white man on the file does not
        {"Kh1 kh8 pd5 pd2 Ne4", "d5", false},        // takes on e4 and runs down the e-file
        {"Kh1 kh8 pd5 pd2 Ne4 be2", "d5", true},     // e2 stops that way too
        {"Kh1 kh8 pd1", "d1", false},                // on the first rank
    };
    for (const Case& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        const int s = Sq(c.pawn);
        EXPECT_EQ(IsPawnPathBlocked(b, FileOf(s), RankOf(s)), c.blocked) << c.pieces;
    }
}

} // namespace

}  // namespace chess_predicates_mobility_black_unit_mobility_test
