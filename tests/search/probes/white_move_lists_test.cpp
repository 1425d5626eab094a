// White's candidate moves as the set-up analyses list them.
#include "search/probes/white_move_lists.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_probes_white_move_lists_test {

namespace {

bool Lists(const TMove* moves, int n, const char* from, const char* to) {
    return std::any_of(moves, moves + n, [&](const TMove& m) { return m.from == Sq(from) && m.to == Sq(to); });
}

TEST(WhiteMoveLists, CandidatesLeaveOutMenPutEnPriseForNothing) {
    TSearchFixture fixture;
    TChessboard& root = fixture.SetRoot("4k3/4p3/8/3p4/8/8/8/2R1K3 w - - 0 1", 9);
    TMove moves[256];
    const int n = ListWhiteCandidateMoves(root, 0, moves);
    EXPECT_FALSE(Lists(moves, n, "c1", "c4")); // the d5 pawn takes the rook
    EXPECT_TRUE(Lists(moves, n, "c1", "c3"));
    EXPECT_TRUE(Lists(moves, n, "c1", "c8"));  // a check stays
    EXPECT_TRUE(Lists(moves, n, "e1", "e2"));

    // Taking a guarded pawn with the rook gives the rook away; taking the
    // undefended one does not.
    TChessboard& other = fixture.SetRoot("4k3/8/4p3/3p4/8/8/8/3RK3 w - - 0 1", 9);
    const int m = ListWhiteCandidateMoves(other, 0, moves);
    EXPECT_FALSE(Lists(moves, m, "d1", "d5"));
    TChessboard& free = fixture.SetRoot("4k3/8/8/3p4/8/8/8/3RK3 w - - 0 1", 9);
    const int k = ListWhiteCandidateMoves(free, 0, moves);
    EXPECT_TRUE(Lists(moves, k, "d1", "d5"));

    // In check every evasion stays, even one that leaves the rook to be taken.
    TChessboard& checked = fixture.SetRoot("k7/pp6/8/2R5/8/8/6PP/r6K w - - 0 1", 9);
    const int e = ListWhiteCandidateMoves(checked, 0, moves);
    EXPECT_EQ(e, 1);
    EXPECT_TRUE(Lists(moves, e, "c5", "c1"));
}

} // namespace

} // namespace search_probes_white_move_lists_test
