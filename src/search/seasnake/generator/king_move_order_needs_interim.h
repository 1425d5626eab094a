// The pendulum test of the king-move ordering, before its owner builds it.
// interim: a stand-in with the least behaviour the ordering relies on; the
// owner's routine (the pendulum approach test) replaces it and this file.
#pragma once
#include "chess/board/board.h"

// interim: the pendulum piece's approach moves towards the square after its
// swing are not tried. Black to move after the white king's step next to
// (file, rank): false when the pendulum swing ends White's win or leaves
// Black attacking the square; true otherwise (also without a pendulum).
bool IsKingSquareSafeFromPendulum(TChessboard& node, int file, int rank);
