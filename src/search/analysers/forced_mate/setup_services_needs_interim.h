// Services of the solving driver that the forced-mate set-up analysers call
// and that no module provides yet.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// interim: the driver's ListFreeBlackOfficers (unblocked black queens; without one the rooks, then bishops, then knights)
void ListFreeBlackOfficers(TChessboard& node, SquareList64& list);
// interim: the driver's ListFreeWhiteOfficers (the white twin, queens first)
void ListFreeWhiteOfficers(TChessboard& node, SquareList64& list);
// interim: the board tests' CountSafeBlackRookSteps (orthogonal directions with a move where White cannot win the rook)
uint8_t CountSafeBlackRookSteps(TChessboard& node, int square);
// interim: the board tests' IsWhiteRookShutIn (each of the rook's four lines closed)
bool IsWhiteRookShutIn(TChessboard& node, int square);
