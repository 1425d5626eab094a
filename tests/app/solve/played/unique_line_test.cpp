#include <gtest/gtest.h>

#include <utility>

#include "app/solve/played/unique_line.h"
#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "support/search_fixture.h"

namespace app_solve_played_unique_line_test {

using namespace solve;

int g_nUniqueLineReports = 0;
void CountUniqueLineReport(uint32_t, const char*, uint32_t, const wchar_t*) { ++g_nUniqueLineReports; }

struct UniqueLine : ::testing::Test {
    TSearchFixture fx;
    void SetUp() override {
        fx.problem.m_ResultRegister.m_bNoFiles = 1;
        fx.problem.m_nSolveMode = 1;
        fx.problem.m_pfnOnFoundSoFar = &CountUniqueLineReport;
        g_nUniqueLineReports = 0;
    }
};

// Mates in two by rook and king against the cornered king: after the key,
// Black's only reply Kg8 leaves one mate (Rb8) or two (Rb8, Rc8).
TEST_F(UniqueLine, OnePlyLeftCountsOnlyASingleMatingMove) {
    struct Case {
        const char* fen;
        const char* key;
        bool unique;
    } cases[] = {
        {"7k/8/6K1/8/8/8/8/1R6 w - - 0 1", "b1b7", true},     // Rb7 Kg8 Rb8#
        {"7k/1R6/6K1/8/8/8/8/2R5 w - - 0 1", "c1c7", false},  // Rc7 Kg8 Rb8# or Rc8#
    };
    for (const Case& c : cases) {
        TChessboard& root = fx.SetRoot(c.fen, 3);
        EXPECT_EQ(KeyLeadsToUniqueLine(root, MoveFromUci(c.key)), c.unique) << c.fen;
        EXPECT_EQ(fx.problem.m_nSolveMode, 1);
        // The same answer when Black's node is asked directly under the
        // all-keys mode; under the first-key mode the solver stops at one key
        // and every line would look unique.
        fx.problem.m_nSolveMode = 2;
        TChessboard& afterKey = fx.Play(root, c.key);
        EXPECT_EQ(BlackCanForceUniqueLine(afterKey), c.unique) << c.fen;
        fx.problem.m_nSolveMode = 1;
    }
}

TEST_F(UniqueLine, RefusedKeyIsFalse) {
    TChessboard& root = fx.SetRoot("7k/8/6K1/8/8/8/8/1R6 w - - 0 1", 3);
    EXPECT_FALSE(KeyLeadsToUniqueLine(root, MoveFromUci("g6g7"))); // the king would stand beside the black king
}

// The test reports nothing and leaves the problem and the search data as it
// found them, whether the answer is yes or no.
TEST_F(UniqueLine, ProblemAndSearchStateAreRestored) {
    const std::pair<const char*, const char*> cases[] = {{"7k/8/6K1/8/8/8/8/1R6 w - - 0 1", "b1b7"},
                                                         {"7k/1R6/6K1/8/8/8/8/2R5 w - - 0 1", "c1c7"}};
    for (const auto& [fen, key] : cases) {
        TChessboard& root = fx.SetRoot(fen, 3);
        fx.data->m_nPassHeuristics = 0xA5A5A5A5u;
        KeyLeadsToUniqueLine(root, MoveFromUci(key));
        EXPECT_EQ(fx.problem.m_nSolveMode, 1);
        EXPECT_EQ(fx.problem.m_pfnOnFoundSoFar, &CountUniqueLineReport);
        EXPECT_EQ(g_nUniqueLineReports, 0);
        EXPECT_EQ(fx.data->m_nPassHeuristics, 0xA5A5A5A5u) << fen;
    }
}

// Black to move with no white turn left after its reply: nothing to count.
TEST_F(UniqueLine, NoWhiteTurnLeftIsFalse) {
    TChessboard& root = fx.SetRoot("7k/8/6K1/8/8/8/8/1R6 w - - 0 1", 1);
    TChessboard& afterMove = fx.Play(root, "b1b7");
    EXPECT_FALSE(BlackCanForceUniqueLine(afterMove));
}

}  // namespace app_solve_played_unique_line_test
