// Board tests that other parts of the kernel provide, called here before they
// have landed.
// interim: each routine is a stand-in under its owner's name and signature;
// the owners' files (the en-passant pin tests, the legality filters) replace
// this file.
#pragma once
#include <cstdint>

#include "chess/board.h"

// interim: the en-passant pin tests. The move (from, to) of a pawn of the
// mover's colour would leave its own king in check: the pawn is pinned, or an
// en-passant capture opens a diagonal through the captured pawn's square or
// the rank of the two pawns. The node is unchanged afterwards.
uint8_t TestBlackMovePin(const TChessboard& node, const TMove& move);
uint8_t TestWhiteMovePin(const TChessboard& node, const TMove& move);

// interim: the first black piece other than the king that can legally move onto
// the empty square (file, rank): pawn push or double step, knights (knight
// row), bishops and queens (north-east, south-east, north-west, south-west),
// rooks and queens (south, north, west, east). 1 with its file and rank in out[0], out[1].
uint8_t FindBlackInterposer(const TChessboard& board, int file, int rank, uint8_t* out);
