// A plain generator of the side to move's pseudo-legal moves (king steps not
// tested for attack, pins not held back, castling only when fully legal),
// written from the rules of chess without the kernel's generators: the
// outside reference of the move-maker tests.
#pragma once
#include <cstdint>

#include "chess/board.h"

// Writes the moves of the side to move (by the node's plies) and returns their
// number; a promotion gives four moves, queen, rook, bishop, knight. Room for 256.
int ReferenceMoves(const TChessboard& node, TMove* out);
