// Search-data facts the unblocked-figure branch needs whose writer is not
// built yet.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the search data keeps no confirmed list of black defender squares
// yet; the list reads as empty and unconfirmed.
uint8_t DefenderSquareCount(const TChessboard& node);
const uint8_t* DefenderSquares(const TChessboard& node);
bool DefenderSquaresConfirmed(const TChessboard& node);
