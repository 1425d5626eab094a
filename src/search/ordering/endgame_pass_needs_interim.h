// An analyser test that the endgame pass needs before the White-move
// analysers have it.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the analysers' black-king walk to a bishop is not in the code yet; answers 255.
// With the white queen on `queen` lifted, the fewest steps from a square next
// to the black king of the bishop's colour to the bishop on `bishop`; 255 none.
uint8_t BlackKingStepsToBishop(TChessboard& node, int bishop, int queen);
