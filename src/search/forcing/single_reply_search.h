// A short forcing line in which each white move leaves Black one reply that
// matters and which ends in the remote black king pattern, with its two reply
// pickers and the generator of forcing white moves the deeper levels use.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White to move: some white move (a check when depth <= 1, a forcing move
// otherwise) leaves Black a single reply that matters, after which the remote
// black king pattern holds or, with depth left, the search succeeds again
// with depth - 1. False with three plies or fewer left.
bool FindWhiteMoveWithSingleReply(TChessboard& node, uint8_t depth);

// White's moves that force: checks, moves leaving Black one legal move, moves
// threatening mate (in one, or in two unless the moved piece can be taken),
// and, with Black's material behind, moves leaving the black king no more
// flights than they capture. Room for 248. Returns their number.
uint8_t GenerateForcingWhiteMoves(TChessboard& node, TMove* out);

// Black to move: exactly one black reply counts (any legal move when not in
// check; in check one that takes the checker, moves the king or avoids mate
// in one); it is written to `out`. False at once with two or more flight
// squares, or when a reply ends White's win on material.
bool FindSingleBlackReply(TChessboard& node, TMove& out);

// Black to move: exactly one black reply escapes a quick mate (in one, or the
// five-ply checking mate); it is written to `out`.
bool FindSingleBlackDefence(TChessboard& node, TMove& out);
