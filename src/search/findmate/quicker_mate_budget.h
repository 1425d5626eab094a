// The largest ply budget of the quicker-mate searches that ask the position
// (the bounded probe of the best-defence analysis and the search with
// additional moves): smaller where the heuristics or the material make a long
// quicker mate unlikely, larger after White took the black queen or promoted
// with the other officers stuck.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

struct TQuickerMateBudget {
    uint16_t plies; // the largest budget
    bool giveUp;    // the search is not to be made at all
};

// Node with White to move; reads the search data's quicker-mate nesting as
// the calling search has raised it.
TQuickerMateBudget GetQuickerMateBudget(TChessboard& node);
