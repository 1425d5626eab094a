// Board questions the first scoring terms of the defence ordering ask whose
// owner code is not written yet.
#pragma once

#include "chess/board/board.h"

// interim: the white-king approach test of the board queries is not built;
// this gives its described answer: with Black to move (not in check) Black
// passes and the question is asked again; with White to move, 1 as soon as a
// legal white move lands on a square Black does not attack once the mover
// has left (a king step only when it unmasks a white line piece aimed at the
// black king). The excluded square and the flag are unused (callers give 255, 0).
bool TestWhiteKingApproachRecursive(TChessboard& node, int excluded, int flag);
