// After White met a black check without taking the checker: has Black still
// a real escape? Each reply gets a quicker-mate probe; where it finds
// nothing the reply may still be harmless (the checker can be driven back,
// White promotes safely at once, or a tracked-piece search still mates).
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Black to move; the parent is the position where White was in check and
// its last move is Black's checking move. 1 when Black has an escaping
// reply, 0 when every reply is handled.
int HasBlackEscapeAfterEvasion(TChessboard& node);
