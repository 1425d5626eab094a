#include "search/ordering/ordering_stages_interim.h"

#include "chess/board/search_data.h"
#include "problems/problem.h"

int ScoreWhiteMovesGeneral(TChessboard&, int count, TMove*, WhiteMoveSortFacts&, uint8_t&,
                           bool& endgameHandOver) {
    endgameHandOver = false;
    return count;
}

