// Capture and en-prise tests of the board tests that the position predicates
// call before their owners build them.
// interim: each is a stand-in with the least behaviour its callers rely on;
// the board tests' own routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the squares of the white men that can legally take on (file,
// rank), from the capture generator filtered for legality (a man listed once
// however many promotion records it has); the order is the generator's.
uint8_t FindWhiteCapturesOnSquare(TChessboard& node, int file, int rank, uint8_t* out);
// interim: after a black move, the man that moved can be won: White can take
// it and Black has no adequate answer (CanWhiteCaptureOn); the exchange
// values are not weighed.
bool IsMovedBlackPieceEnPrise(TChessboard& node);
