#include "search/heuristics/reach_finders.h"

#include "chess/queries/square_finders.h"

uint8_t FindWhitePiecesThatCanGoTo(const TChessboard& board, int file, int rank, uint8_t* out) {
    return ListWhitePiecesOntoSquare<true>(board, file, rank, out);
}
