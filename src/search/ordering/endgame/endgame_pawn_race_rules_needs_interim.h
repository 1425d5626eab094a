// Tests of the move analysers that the pawn-race, lone-queen and black-pawn
// rules of the endgame pass ask before they are built.
#pragma once
#include "chess/board/board.h"

// interim: the promotion search after the pawn's sacrifice is not built;
// answers false, so a hanging pawn is never counted as a working sacrifice.
// Black to move: every black capture on `square` leaves White a winning
// promotion.
bool PawnSacrificeWorks(TChessboard& child, int square);
// interim: the analysers' follow-up test of the king moves is not built;
// answers false, so no check counts as driving the king to the edge.
// Black is in check by one piece that cannot be taken, every evasion is a
// king move, and each king move that does not go towards the edge is refused
// or leads to a position the follow-up test accepts.
bool CheckDrivesKingToEdge(TChessboard& child);
