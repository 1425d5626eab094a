#include "search/analysers/forced_mate/mate_patterns.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace search_analysers_forced_mate_mate_patterns_test {

namespace {

struct PatternCase {
    const char* fen;
    int W;
    int B;
    int F;
    int expected;
    const char* what;
};

TEST(MatchForcedMatePatterns, PatternsInTheirOrder) {
    const PatternCase cases[] = {
        {"k7/8/8/8/8/8/8/K2r3q w - - 0 1", 0, 14, 2, 2, "heavy Black and White in check"},
        // Only Ra1+ and Rb1+ check, but with White passing Black has many
        // moves that White cannot punish at once.
        {"k7/r7/1r6/8/8/8/6PP/7K w - - 0 1", 2, 10, 2, 2, "heavy Black with free moves in hand"},
        {"6k1/8/8/8/8/8/8/QR2K3 w - - 0 1", 14, 0, 2, 0, "White far ahead: no pattern"},
        {"r5k1/8/8/8/8/8/ppp5/4K1NR w - - 0 1", 8, 8, 1, 1, "three black pawns on their second rank"},
        {"r5k1/8/8/8/8/8/pp6/4K1NR w - - 0 1", 8, 7, 1, 0,
         "two are not enough, and a lone rook is no pattern"},
        {"rn4k1/8/8/8/8/8/8/4K1BR w - - 0 1", 8, 8, 1, 0, "no queen and not two rooks"},
        {"7k/8/8/8/8/8/8/1QRBNK2 w - - 0 1", 20, 20, 2, 1, "a bare king in its corner against four officers"},
        {"7k/8/6n1/8/8/8/8/1QRBNK2 w - - 0 1", 20, 20, 2, 0, "a black knight in the corner's box"},
        {"7k/8/8/8/8/8/8/1QR2K2 w - - 0 1", 14, 14, 2, 0, "a bare cornered king against only two officers"},
        // The queen race but for White's safe moves: no check is safe, the
        // quiet Qa2 is.
        {"1r2k3/P2n4/8/1b2r2q/8/2K5/1p1p4/Q6N w - - 0 1", 20, 20, 1, 0, "queen race: a safe quiet move"},
    };
    for (const PatternCase& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        const TNodeSnapshot before(b);
        EXPECT_EQ(MatchForcedMatePatterns(b, int16_t(c.W), int16_t(c.B), uint8_t(c.F)), c.expected) << c.what;
        EXPECT_EQ(before.Differences(b), "") << c.what;
    }
}

TEST(MatchForcedMatePatterns, FortressOnlyWhenBlackIsWellAhead) {
    // Protected pawns on d5, e5 and f5 in front of the king and the protected
    // knight on d7 next to it: Black's fortress.
    TStandaloneBoard b;
    SetRootFromFEN(b, "2b5/3n4/4k1b1/r2ppp2/8/8/7R/Q6K w - - 0 1", 9);
    EXPECT_NE(MatchForcedMatePatterns(b, 14, 19, 1), 0);
    // With B <= W + W/3 the fortress is not looked at, and a king off the
    // edge is no walled king either.
    EXPECT_EQ(MatchForcedMatePatterns(b, 14, 18, 1), 0);
}

} // namespace

}  // namespace search_analysers_forced_mate_mate_patterns_test
