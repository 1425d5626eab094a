// Black's men walled in by their own men, in the two forms that differ only
// in the pawn rule: the first follows a pawn's captures of white men down the
// file, the second looks at the squares right in front of it.
#include "chess/predicates/mobility/blocked.h"

#include <cstring>

#include <gtest/gtest.h>

#include "support/board_builder.h"

namespace chess_predicates_mobility_blocked_test {

namespace {

TEST(BlackBlockedWithoutQueen, BothFormsOnTheWalledInMen) {
    struct Case {
        const char* pieces;
        bool first, second;
        const char* why;
    };
    const Case cases[] = {
        {"Kh1 ke6", true, true, "no black man besides the king"},
        {"Kh1 ke6 pb2", false, false, "a pawn on its second rank with an empty square below promotes"},
        {"Kh1 ke6 pd5 Pd4", false, true, "a white pawn right below blocks only the second form's pawn"},
        {"Kd1 ke6 pd5 Pd4", true, true,
         "further down the file the white king blocks the first form's pawn too"},
        {"Kh1 ke6 pd5 Pd4 Nc4", false, false, "the pawn takes the knight and runs down the c-file"},
        // The corner is walled in: each pawn stands on a black man or the
        // white king. The pawn on b4 may take the knight, and on a3 it is
        // blocked again; the second form frees b2 (the white king diagonally
        // in front) and b4 (nothing below it).
        {"Kc1 ke6 ba1 bb1 pa2 pb2 pc2 pb4 Na3", true, false, "a capture that leads to a blocked file"},
        {"Kh1 ke6 ba8 pb7 Pb6", false, true, "a bishop in the corner with a pawn on b7"},
        {"Kh1 ke6 na8 pb6 pc7 Pb5 Pc6", false, true, "a knight in the corner with black men on b6 and c7"},
        {"Kh1 ke6 na8 pb6 Pb5", false, false, "a knight with one of its squares open"},
        {"Kh1 ke6 ra8 bb8 pa7 pc7 Pa6 Pc6", false, true,
         "a rook and a bishop walled in by each other and pawns"},
        {"Kh1 kb8 ra8 pa7 Pa6", false, false, "the black king beside a man frees it"},
    };
    for (const Case& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        TChessboard copy = b;
        EXPECT_EQ(IsBlackBlockedWithoutQueen(copy), c.first) << c.pieces << ": " << c.why;
        EXPECT_EQ(IsBlackBlockedWithoutQueen2(copy), c.second) << c.pieces << ": " << c.why;
        EXPECT_EQ(std::memcmp(&copy, &b, sizeof b), 0) << c.pieces;
    }
}

} // namespace

} // namespace chess_predicates_mobility_blocked_test
