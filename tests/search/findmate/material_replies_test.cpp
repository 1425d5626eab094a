#include "search/findmate/material_replies.h"

#include <gtest/gtest.h>

#include "support/search_fixture.h"

namespace search_findmate_material_replies_test {

TEST(TestBlackRepliesKeepMaterial, RepliesThatHangAnOfficerDoNotKeepIt) {
    struct Case {
        const char* fen;
        bool keeps;
    } cases[] = {
        // No knight move lands where the rook or the king can take it.
        {"k7/8/8/4n3/8/8/7R/2K5 b - - 0 1", true},
        // Ng4 and Nc4 hang the knight to the rook on the fourth rank.
        {"k7/8/8/4n3/7R/8/8/2K5 b - - 0 1", false},
        // Black without an officer keeps nothing.
        {"k7/8/8/8/8/8/7R/2K5 b - - 0 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture fx;
        EXPECT_EQ(TestBlackRepliesKeepMaterial(fx.SetRoot(c.fen, 10, 1, 0)), c.keeps);
    }
}

}  // namespace search_findmate_material_replies_test
