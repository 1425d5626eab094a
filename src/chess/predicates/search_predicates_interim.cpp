#include "chess/predicates/search_predicates_interim.h"

int FilterWhiteMovesByReplies(TChessboard&, int count, TMove*) {
    return count;
}
uint8_t GenerateWhitePieceMovesAgainstBlackKing(TChessboard&, int, int) {
    return 0;
}

int FilterMovesByBlackCaptures(TChessboard&, TMove*, int count) { return count; }

bool HasBlackMoveAvoidingMateInOne(TChessboard&) { return false; }

bool IsQueenRookZugzwangPattern(TChessboard&) { return false; }

uint8_t GetLastMoveCheckKind(const TChessboard& node) {
    const int8_t check = node.WhiteToMove() ? node.m_chWhiteCheck : node.m_chBlackCheck;
    return check == -1 ? 0 : check == 64 ? 2 : 1;
}
