// Safe mode chosen on the solving road: the search preparation's main path asks
// the safe-mode analysis from 13 plies on, so a lone black piece against far
// more material turns safe mode on there and not at 12 plies; a set probe flag
// keeps both safe-mode checks of the main path out.
#include <gtest/gtest.h>

#include "solver/root/search_preparation.h"
#include "support/search_fixture.h"

namespace solver_root_safe_mode_preparation_test {

namespace {

uint8_t SafeModeAfterPreparation(const char* fen, uint16_t plies, bool probeFlag = false) {
    TSearchFixture f;
    f.SetRoot(fen, plies, 1);
    f.problem.m_bTrialSearch.store(probeFlag ? 1 : 0);
    TRootEstimates estimates{{3, {TMove{8, 16, 0, 0}}}};
    InitSearchData(f.root, 0, estimates);
    return f.problem.m_bSafeMode.load();
}

TEST(SafeModePreparation, MainPathTurnsSafeModeOnForALoneBlackPiece) {
    // Eighteen men: the main path. A lone black rook against White's army.
    const char* lone = "r6k/8/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1";
    EXPECT_EQ(SafeModeAfterPreparation(lone, 13), 1);
    EXPECT_EQ(SafeModeAfterPreparation(lone, 12), 0);
    // Black with a pawn beside the rook: no lone piece, no safe mode.
    EXPECT_EQ(SafeModeAfterPreparation("r6k/7p/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1", 13), 0);
}

TEST(SafeModePreparation, ProbeFlagKeepsBothSafeModeChecksOut) {
    // With the probe flag set the closing key-figure step and the last check
    // are skipped: neither the lone black rook nor White's lone rook asks for
    // safe mode then.
    EXPECT_EQ(SafeModeAfterPreparation("r6k/8/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1", 13, true), 0);
    EXPECT_EQ(SafeModeAfterPreparation("6k1/5ppp/5ppp/8/8/8/8/KR6 w - - 0 1", 11, false), 1);
    EXPECT_EQ(SafeModeAfterPreparation("6k1/5ppp/5ppp/8/8/8/8/KR6 w - - 0 1", 11, true), 0);
}

} // namespace

}  // namespace solver_root_safe_mode_preparation_test
