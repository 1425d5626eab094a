// interim: stand-in for the stalemate test until the mate-search core provides it.
#include "search/stalemate.h"

bool IsBlackStalemated(TChessboard* node) {
    return false;
}
