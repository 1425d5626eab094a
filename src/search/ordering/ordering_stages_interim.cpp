#include "search/ordering/ordering_stages_interim.h"

#include "chess/board/search_data.h"
#include "problems/problem.h"

void CollectEndgameFacts(TChessboard&, WhiteMoveSortFacts&) {}

int ScoreWhiteMovesEndgame(TChessboard&, int count, TMove* moves, WhiteMoveSortFacts&) {
    for (int i = 0; i < count; ++i)
        moves[i].score = 0;
    return count;
}
