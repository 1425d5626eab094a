#include "search/findmate/pinned_rook_tempo_impl.h"

template bool TryPinnedRookTempo<0>(TChessboard*, TMove*);
template bool TryPinnedRookTempo<1>(TChessboard*, TMove*);
template bool TryPinnedRookTempo<2>(TChessboard*, TMove*);
