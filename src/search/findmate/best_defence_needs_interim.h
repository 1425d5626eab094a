// What the best-defence levels call of the quicker-mate searches before it is built.
#pragma once
#include "chess/board/board.h"

// interim: false (the bounded quicker-mate probe of the best-defence analysis
// is not built; the levels then search the reply in full).
template <int Variant> bool LookForBoundedQuickerMate(TChessboard*) {
    return false;
}
