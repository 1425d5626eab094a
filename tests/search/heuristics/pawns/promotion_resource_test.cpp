#include <gtest/gtest.h>

#include <string>

#include "chess/board/search_data.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "search/heuristics/pawns/promotion_resource.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace search_heuristics_pawns_promotion_resource_test {

namespace {

struct ResourceCase {
    const char* fen;
    int plies;
    bool expected;
    const char* why;
};

TEST(HasWhitePromotionResource, SeventhRankPushesCapturesAndChecks) {
    const ResourceCase cases[] = {
        {"k7/6P1/8/8/8/8/8/K7 w - - 0 1", 9, true, "g7-g8 out of Black's reach"},
        {"k7/r5PK/8/8/8/8/8/8 w - - 0 1", 9, false, "g7 pinned along the seventh rank"},
        {"r4bn1/4P1P1/8/7k/8/8/8/1K6 w - - 0 1", 9, true, "e7xf8 with g7 taking back against one guard"},
        {"r4bn1/4P1Pn/8/7k/8/8/8/1K6 w - - 0 1", 9, false, "f8 guarded twice"},
        {"r7/5PP1/8/8/8/8/8/k6K w - - 0 1", 9, false, "pushes onto guarded squares get no second chance"},
        {"6r1/5P2/8/8/8/8/8/k5K1 w - - 0 1", 9, true, "single check from g8: f7xg8"},
        {"6r1/5P2/8/8/8/5n2/8/k5K1 w - - 0 1", 9, false, "double check, and the rook watches f8"},
        {"8/7P/8/r7/8/1n6/3k4/K7 w - - 0 1", 9, true, "double check: the h-pawn cannot be caught"},
        {"k7/P7/1K6/8/8/8/8/8 b - - 0 1", 10, false, "Black to move without a reply"},
    };
    for (const ResourceCase& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, c.plies);
        const TNodeSnapshot before(b);
        EXPECT_EQ(HasWhitePromotionResource(b), c.expected) << c.why;
        EXPECT_EQ(before.Differences(b), "") << c.why;
    }
}

TEST(HasWhitePromotionResource, DoubleCheckFallsBackOnTheUnstoppablePawn) {
    for (const char* fen : {"6r1/5P2/8/8/8/5n2/8/k5K1 w - - 0 1", "8/7P/8/r7/8/1n6/3k4/K7 w - - 0 1"}) {
        TStandaloneBoard b;
        SetRootFromFEN(b, fen, 9);
        ASSERT_EQ(b.m_chWhiteCheck, 64) << fen;
        EXPECT_EQ(HasWhitePromotionResource(b), HasUnstoppableWhitePawn(b)) << fen;
    }
}

TEST(HasWhitePromotionResource, CaptureRuleInCheckLetsOnlyTheKingTake) {
    // Black in check from the rook c1: the knight e6 may not take on d8, the
    // king c7 may take the unguarded man there, not a guarded one, and not
    // onto c8, which the rook sees once the king has left c7.
    struct {
        const char* fen;
        const char* square;
        bool expected;
    } cases[] = {
        {"3N4/2k5/4n3/8/8/8/8/2R1K3 b - - 0 1", "d8", true},
        {"3N4/2k5/4n3/8/8/8/3R4/2R1K3 b - - 0 1", "d8", false},
        {"3N4/2k5/4n3/8/8/8/3R4/4K3 b - - 0 1", "d8", true}, // no check: the knight takes
        {"3N4/2k5/4n3/8/8/8/8/2R1K3 b - - 0 1", "c8", false},
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        EXPECT_EQ(CanBlackTakeOnSquare(b, FileOf(Sq(c.square)), RankOf(Sq(c.square))), c.expected)
            << c.fen << " " << c.square;
    }
}

} // namespace

}  // namespace search_heuristics_pawns_promotion_resource_test
