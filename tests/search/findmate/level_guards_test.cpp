// The scope guards of the FindMate levels undo their change on every way out,
// an exception included.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "chess/board/heuristic_bits.h"
#include "search/findmate/level_support.h"
#include "support/search_fixture.h"

namespace search_findmate_level_guards_test {

namespace {

TEST(LevelGuards, NestingCounter) {
    uint8_t counter = 3;
    try {
        findmate::TNestingGuard guard(counter);
        EXPECT_EQ(counter, 4);
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
    }
    EXPECT_EQ(counter, 3);
}

TEST(LevelGuards, HeuristicsWordKeyAndStrictEdge) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7R w - - 0 1", 3, 1, SH_DONTRECEDEBLACKKING);
    root.m_nSubproblemKey = 77;
    f.data->m_bEdgeStrict = 0;
    try {
        findmate::THeuristicsRestore restore(root);
        root.m_nHeuristics |= SH_KEEPKINGONTHEEDGE;
        root.m_nSubproblemKey = 5;
        f.data->m_bEdgeStrict = 1;
        throw std::runtime_error("test");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(root.m_nHeuristics, uint32_t(SH_DONTRECEDEBLACKKING));
    EXPECT_EQ(root.m_nSubproblemKey, 77u);
    EXPECT_EQ(f.data->m_bEdgeStrict, 0);
}

TEST(LevelGuards, OneColourMarkerStandsOnThePlayedColourOnly) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7R w - - 0 1", 3);
    uint8_t before[64];
    std::memcpy(before, root.m_aBoard, 64);
    for (uint8_t mode : {1, 2}) {
        root.m_nColorPlay = mode;
        try {
            TOneColourMarker marker(root);
            const int expected = mode == 1 ? 1 : 0; // b1, the first empty odd square; a1 for mode 2
            EXPECT_EQ(root.m_aBoard[expected], BB);
            throw std::runtime_error("test");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(std::memcmp(before, root.m_aBoard, 64), 0) << int(mode);
    }
    root.m_nColorPlay = 3; // the separated-bishop mode puts no marker
    {
        TOneColourMarker marker(root);
        EXPECT_EQ(std::memcmp(before, root.m_aBoard, 64), 0);
    }
}

} // namespace

}  // namespace search_findmate_level_guards_test
