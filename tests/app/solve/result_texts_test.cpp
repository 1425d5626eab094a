#include <gtest/gtest.h>

#include "app/solve/result_texts.h"
#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "support/node_checks.h"

namespace app_solve_result_texts_test {

// A king move that discovers mate, on the last ply of a single-queen search
// whose blockade holds the king's square: the last ply's test lets it
// through, so the found key reads as the mate it is.
TEST(SolutionMoveTexts, TheLastPlyMoveIsJudgedAsTheLastPlyMadeIt) {
    TStandaloneBoard board;
    SetRootFromFEN(board, "1RK4k/6pp/8/8/8/8/8/8 w - - 0 1", 1);
    board.m_nHeuristics |= SH_SINGLEQUEENMATE;
    board.m_pSearchData->m_aBlockadeSquares.Add(58); // c8
    const TMove key = Mv("c8", "c7");
    EXPECT_EQ(solve::GetSolutionMateKind(board, key), 2) << "a model mate";
    EXPECT_EQ(solve::FormatSolutionMoves(&board, TMoveList{{key}}, nullptr), L"Kc8-c7x");
}

} // namespace app_solve_result_texts_test
