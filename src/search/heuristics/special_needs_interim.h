// Board services the special-heuristics position test needs before their
// owners exist.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the position predicates' own form is missing. Some white man
// other than the king can move to the empty square (file, rank) without
// exposing the white king; `out` receives its square. Found among the
// generated moves of each white man with the pin test of the white king.
bool CanWhitePieceMoveToSquare(const TChessboard& node, int file, int rank, uint8_t* out);
