// Display texts of the move that led to a node.
#pragma once
#include "chess/board.h"

// The short algebraic form of the node's last move; empty at the root.
// interim: the short form with its disambiguation is not built; it writes the
// long form of the last move (at most 8 bytes with the terminator).
void GetLastMoveNotation(const TChessboard& node, char* buffer);
