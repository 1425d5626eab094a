// Board tests that the general White-move scorer asks of a node or of a
// move's child: Black's material threats, the figures that may not unblock,
// and the small king and pawn tests of its last stage. Each leaves the node as it found it; the searches play their
// moves on the next stack records.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"


// Some black piece other than the king takes a white bishop, rook, queen or
// knight with gain: a capturer worth less than its prey, or a prey that
// White does not defend.
bool CanBlackWinMaterial(TChessboard& node);

