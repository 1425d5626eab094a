#include "chess/predicates/search_predicates_interim.h"

bool IsWhitePawnPathFreeNearBlackKing(const TChessboard&) {
    return false;
}
int FilterWhiteMovesByReplies(TChessboard&, int count, TMove*) {
    return count;
}
bool CanWhiteKnightReachBlackKing(const TChessboard&) {
    return false;
}
uint8_t GenerateWhitePieceMovesAgainstBlackKing(TChessboard&, int, int) {
    return 0;
}
bool IsSquareSafeForBlackKing(TChessboard&, int) {
    return false;
}
bool IsWhiteKnightCoveringBlackKing(const TChessboard&) {
    return false;
}
bool ArePawnsOnOneSquareColour(const TChessboard&, int) {
    return false;
}
bool TestListedPiecesNextToLastMoveSquare(const TChessboard&) {
    return false;
}
