// Board tests that the heuristic-word stage of the defence ordering asks and
// that have no owner code yet. Each gives the least answer: no term follows.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the king-route scan between the two kings is not built; bit 7 of
// the answer (no route) is never set.
int8_t ScanBlackKingRoutes(TChessboard& child);

// interim: the black king zone count of the forced-mate instances is not
// built; it counts nothing.
uint8_t CountBlackKingZone(const TChessboard& child, int from, int to);
