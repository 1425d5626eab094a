// Moves from text: playing a move written in long or short form on a node.
#pragma once
#include <string>

#include "chess/board.h"

// Receives the move and -1 after a successful MakeMove.
using TMoveTextCallback = void (*)(const TMove& move, int value);

// Plays the move text on the node's next stack record and returns that child,
// or null when the move cannot be made.
// interim: the move-text routines are not built; it always answers null.
TChessboard* MakeMove(TChessboard* node, const std::string& text, TMoveTextCallback callback);
