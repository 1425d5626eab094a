#include "search/analysers/forced_mate/activity_balance.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace search_analysers_forced_mate_activity_balance_test {

namespace {

struct ActivityCase {
    const char* fen;
    int white;
    int black;
    const char* what;
};

TEST(ActivityBalance, ScoresOfBothSides) {
    const ActivityCase cases[] = {
        {"8/8/8/8/8/8/2K5/k7 w - - 0 1", 5, 1, "a king two steps away scores 5; a2 is the one flight"},
        {"8/8/8/8/3K4/8/8/k7 w - - 0 1", 4, 3, "a king three steps away scores 4"},
        {"k7/8/8/8/8/8/8/7K w - - 0 1", 0, 3, "a king on the far side scores 0"},
        {"k7/8/8/8/8/8/8/K6N w - - 0 1", 2, 3, "a knight in the corner scores its two jumps"},
        {"k7/8/8/8/8/8/8/KR6 w - - 0 1", 15, 1, "rook lines: b7 and b8 next to the king score twice"},
        {"4k3/4P3/8/8/8/8/8/K7 w - - 0 1", 1, 0, "a king on the eighth rank over a white pawn scores 0"},
        {"8/4k3/8/8/8/8/8/K7 w - - 0 1", 1, 8, "the black king's flights"},
        {"k7/8/8/8/8/8/8/K1r5 w - - 0 1", 0, 17,
         "a black rook's lines: the white king on a1 is scored and ends the walk"},
    };
    for (const ActivityCase& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        const TNodeSnapshot before(b);
        EXPECT_EQ(RateWhiteActivity(b), c.white) << c.what;
        EXPECT_EQ(RateBlackActivity(b), c.black) << c.what;
        EXPECT_EQ(before.Differences(b), "") << c.what;
    }
}

TEST(ActivityBalance, LineScoresFromAnySquare) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/8/8/8/8/8/8/K7 w - - 0 1", 9);
    // From b1: a1 holds White's own king (0, ends the walk), c1-h1 6, b2-b6 5,
    // b7 and b8 next to the black king 2 each.
    EXPECT_EQ(RateWhiteRookLines(b, 1, 0), 15);
    // For Black the white king on a1 scores 1.
    EXPECT_EQ(RateBlackRookLines(b, 1, 0), 16);
    // From g2 the long diagonal ends on the black king: b7 next to it scores
    // twice, a8 itself once for White and not at all for Black.
    EXPECT_EQ(RateWhiteBishopLines(b, 6, 1), 10);
    EXPECT_EQ(RateBlackBishopLines(b, 6, 1), 9);
}

TEST(ActivityBalance, WhiteForceDominance) {
    struct Case {
        const char* fen;
        bool expected;
        const char* what;
    } const cases[] = {
        {"k7/8/8/8/8/8/8/KRRR4 w - - 0 1", true, "three heavy pieces against none"},
        {"k7/8/8/8/8/8/8/K1RR3N w - - 0 1", false, "w = 20 is not enough even far above Black"},
        {"k7/8/8/8/8/8/K7/2RR3N w - - 0 1", true, "w = 22 with three officers"},
        {"k7/8/8/8/8/8/K7/2RR4 w - - 0 1", false, "w = 21 with only two officers"},
        {"kq6/8/8/8/8/8/K7/2RR3N w - - 0 1", false, "a black queen adds to Black's activity"},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        const TNodeSnapshot before(b);
        EXPECT_EQ(IsWhiteForceDominant(b), c.expected) << c.what;
        EXPECT_EQ(before.Differences(b), "") << c.what;
    }
}

} // namespace

}  // namespace search_analysers_forced_mate_activity_balance_test
