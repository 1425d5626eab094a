#include "search/heuristics/black_defences.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace {

struct DefenceCase {
    const char* fen;
    int8_t excluded;
    uint8_t result;
    const char* only; // the defence for result 1
};

TEST(FindOnlyBlackDefence, InterpositionsCapturesAndStalemate) {
    const DefenceCase cases[] = {
        // Nd8 and Nf8 block the rook's check; each is met by a rook mate.
        {"R6k/6pp/4n3/8/8/8/8/2Q4K b - - 0 1", -1, 2, nullptr},
        // Bxa8 takes the checker and is not mated.
        {"R6k/6pp/4n3/8/4b3/8/7K/2Q5 b - - 0 1", -1, 1, "e4"},
        // The capture's square excluded: only the mated blocks are left.
        {"R6k/6pp/4n3/8/4b3/8/7K/2Q5 b - - 0 1", int8_t(Sq("a8")), 2, nullptr},
        // Stalemate is no win.
        {"k7/8/1Q6/8/8/8/8/7K b - - 0 1", -1, 0, nullptr},
    };
    for (const DefenceCase& c : cases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 4);
        TMove out{};
        EXPECT_EQ(FindOnlyBlackDefence(node, &out, c.excluded), c.result);
        if (c.only) {
            EXPECT_EQ(out.from, Sq(c.only));
            EXPECT_EQ(out.to, Sq("a8"));
        }
    }
}

} // namespace
