// The file tests the sea-snake services answer for other searches.
#include <gtest/gtest.h>

#include "search/seasnake/file_tests.h"
#include "support/board_builder.h"

namespace search_seasnake_file_tests_test {

namespace {

TEST(IsFileAheadAttackedByBlack, SquaresAboveUpToTheSeventhRank) {
    struct Case {
        const char* pieces;
        const char* square; // the file and the rank above which to look
        bool expected;
    } cases[] = {
        {"Ka1 kh8 Pd6", "d6", false},
        {"Ka1 kh8 Pd6 nb8", "d6", true},    // the knight guards d7
        {"Ka1 kh8 Pd6 ra8", "d6", false},   // only d8, on the eighth rank
        {"Ka1 kh8 Pd6 ra7", "d6", true},    // along the seventh rank
        {"Ka1 kh8 Pd3 bg7", "d3", true},    // the long diagonal crosses d4
        {"Ka1 kh8 Pd6 ba2", "d6", false},   // behind: d5 is not above d6
        {"Ka1 kc6 Pd5", "d5", true},        // the king guards d6 and d7
        {"Ka1 kh8 Pd7 nb8", "d7", false},   // nothing above the seventh rank
    };
    for (const Case& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        const int s = Sq(c.square);
        EXPECT_EQ(IsFileAheadAttackedByBlack(b, FileOf(s), RankOf(s)), c.expected) << c.pieces;
    }
}

} // namespace

}  // namespace search_seasnake_file_tests_test
