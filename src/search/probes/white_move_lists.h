// White's moves as the set-up analyses list them: waiting moves, the moves
// that take Black's mobility away, and White's candidate moves.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

// The white units (pawns too when `withPawns` is 1) with a waiting move: a
// legal move after which the black king gets no new flight square. A pawn's
// move waits only when it does not promote, gives Black no en-passant capture
// and does not leave the pawn where Black can take it.
uint8_t ListWhiteWaitingUnits(TChessboard& node, int withPawns, SquareList64& out);
// ListWhiteWaitingUnits without the pawns.
uint8_t ListWhiteWaitingPieces(TChessboard& node, int withPawns, SquareList64& out);
// The fewest black units (as the safe-mode analysis counts them) that a White
// move leaving Black out of check makes mobile beyond those mobile already;
// Black's men plus one when White has no such move. Non-zero: every White move
// frees some black unit, so watching the one mobile unit would not hold Black.
uint8_t MinBlackMobilityAfterWhiteMove(TChessboard& node);
// White's legal moves, less those that leave the moved man en prise for
// nothing: Black can take it on its new square, White does not guard that
// square, the move gives no check and took nothing worth as much as the man.
// In check every legal evasion stays: White has no choice.
uint8_t ListWhiteCandidateMoves(TChessboard& node, int unused, TMove* out);
