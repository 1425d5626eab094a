// Services of the FindMate levels that later work builds, as the levels call
// them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The square of a black pawn on the first four ranks that can advance or
// capture without exposing its king; 255 when there is none.
// interim: built on the pawn's own legal-move test, lowest square first.
uint8_t FindMobileBlackPawn(const TChessboard& node);
