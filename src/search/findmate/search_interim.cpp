#include "search/findmate/search_interim.h"

#include "chess/board/board.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"

int ListWhiteMovesToSquare(TChessboard* node, int square, TMove* moves) {
    TMove all[248] = {};
    uint8_t n = FilterLegalWhiteMoves(*node, all, uint8_t(GenerateWhiteSearchMoves(*node, all)));
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (all[i].to == square) moves[count++] = all[i];
    return count;
}
