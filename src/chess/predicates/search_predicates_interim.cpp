#include "chess/predicates/search_predicates_interim.h"

bool IsWhitePawnPathFreeNearBlackKing(const TChessboard&) {
    return false;
}
int FilterWhiteMovesByReplies(TChessboard&, int count, TMove*) {
    return count;
}
uint8_t GenerateWhitePieceMovesAgainstBlackKing(TChessboard&, int, int) {
    return 0;
}
bool TestListedPiecesNextToLastMoveSquare(const TChessboard&) {
    return false;
}
