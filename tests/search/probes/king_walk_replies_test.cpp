// The reply tests of the king-walk search.
#include "search/probes/king_walk_replies.h"

#include <gtest/gtest.h>

#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_probes_king_walk_replies_test {

namespace {

TEST(KingWalkReplies, PawnMovesThatOnlyPassTheTimeDoNotMatter) {
    const struct {
        const char* fen;
        const char* from;
        const char* to;
        bool relevant;
    } cases[] = {
        {"4k3/5p1p/8/8/8/8/8/K7 b - - 0 1", "h7", "h6", false}, // far from both kings
        {"4k3/5p1p/8/8/8/8/8/K7 b - - 0 1", "f7", "f6", true},  // leaves a square next to the king
        {"4k3/8/8/8/8/1p6/8/K7 b - - 0 1", "b3", "b2", true},   // now bears on a1
        {"4k3/8/8/8/8/8/6p1/K7 b - - 0 1", "g2", "g1", true},   // queens
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        EXPECT_EQ(IsPawnReplyRelevant(b, Mv(c.from, c.to), nullptr), c.relevant) << c.fen << " " << c.from;
    }
}

TEST(KingWalkReplies, WalkGoesOnWhenWhiteMatesWithinThreePlies) {
    const struct {
        const char* fen;
        int plies;
        bool goesOn;
    } cases[] = {
        {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", 3, true},       // Ra8 mates
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 3, true},       // Kb6 Kb8 Rh8 mate
        {"7k/8/8/8/8/8/8/K5R1 w - - 0 1", 3, false},      // nothing quick
        {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", 1, false},      // too few plies left
    };
    for (const auto& c : cases) {
        TSearchFixture fixture;
        TChessboard& root = fixture.SetRoot(c.fen, uint16_t(c.plies));
        EXPECT_EQ(TestKingWalkReplyWithoutTarget(root, nullptr), c.goesOn) << c.fen;
        SeaSnakeRecord tracked{};
        EXPECT_EQ(TestKingWalkReply(root, tracked, nullptr), c.goesOn) << c.fen;
    }
}

} // namespace

} // namespace search_probes_king_walk_replies_test
