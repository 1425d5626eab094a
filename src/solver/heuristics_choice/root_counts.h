// Small counts and tests of the root position that the choice of the special
// heuristics weighs.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// bQ + bR + bB + bN minus the search data's m_nBlackOfficersRef, modulo 256.
uint8_t CountBlackOfficersOutsideList(const TChessboard& node);
