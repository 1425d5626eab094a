#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "app/solve/played/ladder_search.h"
#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "solver/root/preanalysis.h"
#include "support/search_fixture.h"

namespace app_solve_played_ladder_search_test {

using namespace solve::played;

// The engine's report of a key move fails: the driver is left by an exception.
void ThrowOnKey(uint32_t, const char*, uint32_t, const wchar_t*) {
    throw std::runtime_error("report failed");
}

// A depth whose search is left by an exception puts the search data back as
// it found it (no move list of the driver left behind: the driver is gone)
// and spends the request for heuristics, as a search that returns does.
TEST(LadderSearch, ADepthLeftByAnExceptionPutsTheSearchStateBack) {
    TSearchFixture f;
    // Loyd's #2, whose key the driver reports as soon as it proves it.
    TChessboard& board = f.SetRoot("2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1", 3);
    f.problem.m_nSolveMode = 2; // every key, reported one by one
    f.problem.m_pfnOnFoundSoFar = &ThrowOnKey;
    uint8_t found = 0;
    TMoveList result;
    std::wstring answer;
    EXPECT_THROW(SolveAtIncreasingDepths(f.problem, board, &board, std::set<uint16_t>{3}, 1, true,
                                         board.m_nFlags112, found, result, answer),
                 std::runtime_error);
    int published = 0;
    for (int i = 0; i < kStackRecords; ++i)
        if (f.data->m_apMoveList[i] || f.data->m_aMoveCount[i]) ++published;
    EXPECT_EQ(published, 0);
    EXPECT_EQ(g_bAskForHeuristicsOnce.load(), 0);
    EXPECT_EQ(f.problem.m_bNoProgressWhilePlayed, 0);
    EXPECT_EQ(board.m_nPlies, 3);
    g_bAskForHeuristicsOnce = 0;
}

} // namespace app_solve_played_ladder_search_test
