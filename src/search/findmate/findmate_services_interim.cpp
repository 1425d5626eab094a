#include "search/findmate/findmate_services_interim.h"

bool LookForQuickerMateWithAdditionalMoves(TChessboard*) {
    return false;
}
bool TryPinnedRookTempo(TChessboard*, int) {
    return false;
}
