// The custom form of the forced-mate run, and the test of a white piece that
// can still move without being lost.
#pragma once
#include "chess/board/board.h"

// May set m_bFFMCustom and m_nFFMCustomRelaxations of the search data.
void DecideCustomForcedMate(TChessboard& node);
// The white piece on `square` has a move (legal as far as pins go) to a
// square where it is not lost. The node is unchanged on return.
bool CanWhitePieceMoveSafely(TChessboard& node, int square);
