#include "search/seasnake/detection_services.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "search/findmate/quicker_mate.h"
#include "search/seasnake/tied_pieces.h"

bool FindMateWithinFivePlies(TChessboard& node) {
    return node.WhiteToMove() && LookForQuickerMate<5>(&node);
}

bool FindMateWithinNinePlies(TChessboard& node) {
    return node.WhiteToMove() && LookForQuickerMate<9>(&node);
}

