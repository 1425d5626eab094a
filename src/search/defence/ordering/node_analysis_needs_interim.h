// Board finders that the node analysis of the defence ordering needs from the
// mate-search core before that part of the core is in the code.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the mate-search core's finder of the first white officer is not in the code yet.
// The first square (ascending) holding a white bishop, rook, queen or knight; 255 when none.
uint8_t FindFirstWhiteFigure(const TChessboard& node);
