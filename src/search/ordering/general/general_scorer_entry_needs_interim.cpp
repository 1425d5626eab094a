#include "search/ordering/general/general_scorer_entry_needs_interim.h"

// interim: Black is taken to win nothing.
bool CanBlackWinMaterial(TChessboard&) {
    return false;
}

// interim: no rating of the king's zone.
int16_t RateBlackKingZone(TChessboard&) {
    return 0;
}

// interim: the net is never taken as closable.
bool CanRookPairCloseNet(TChessboard&) {
    return false;
}

// interim: no rook square has a value.
uint8_t RookMoveValue(TChessboard&, int) {
    return 0;
}

// interim: no winning line is found.
uint8_t FindQueenWinLine(TChessboard&, TMove&, int) {
    return 0;
}
uint8_t FindQueenWinLineAfterDefender(TChessboard&, TMove&, int) {
    return 0;
}
uint8_t FindQueenWinLineAlternative(TChessboard&, TMove&, int) {
    return 0;
}
uint8_t FindQueenWinLineShort(TChessboard&, TMove&, int) {
    return 0;
}
