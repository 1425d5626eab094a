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
// White to move: 1 when some White move leaves Black no legal reply while in
// check, or exactly one surviving reply and that is the move from `a` to `b`;
// a reply survives when it is played and White then has neither a mate within
// three plies nor the short mate (a reply that ends White's win always survives).
uint8_t CanWhiteForcePieceBack(TChessboard& node, uint8_t a, uint8_t b);
