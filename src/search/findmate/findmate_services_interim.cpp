#include "search/findmate/findmate_services_interim.h"

bool LookForQuickerMateWithAdditionalMoves(TChessboard*) {
    return false;
}
bool IsKingDrivenToEdge(TChessboard*) {
    return false;
}
bool TryPinnedRookTempo(TChessboard*, int) {
    return false;
}
uint8_t LookupAnalysedPosition(TChessProblem*, TChessboard*, uint32_t, uint32_t) {
    return 0;
}
uint8_t PrependListedSeaSnakeMoves(TChessboard*, TMove*, uint8_t count) {
    return count;
}
uint8_t GenerateKeyWhiteFigureMoves(TChessboard*, TMove*) {
    return 0;
}
