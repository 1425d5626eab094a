#include "chess/predicates/search_predicates_interim.h"

int FilterWhiteMovesByReplies(TChessboard&, int count, TMove*) {
    return count;
}
uint8_t GenerateWhitePieceMovesAgainstBlackKing(TChessboard&, int, int) {
    return 0;
}

int FilterMovesByBlackCaptures(TChessboard&, TMove*, int count) { return count; }
