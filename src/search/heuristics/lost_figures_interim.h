// A setting of the lost-figures heuristic that the search data does not hold yet.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the search data has no field for the officers White may lose
// before the lost-figures heuristic applies (the automatic set-up would make
// it 1); none may be lost.
inline uint8_t FiguresAllowedToLose(const TChessboard&) {
    return 0;
}
