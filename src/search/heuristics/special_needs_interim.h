// Board services the special-heuristics position test needs before their
// owners exist.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the position predicates' own form is missing. Some white man
// other than the king can move to the empty square (file, rank) without
// exposing the white king; `out` receives its square. Found among the
// generated moves of each white man with the pin test of the white king.
bool CanWhitePieceMoveToSquare(const TChessboard& node, int file, int rank, uint8_t* out);

// interim: complete, but the position predicates own it. Black to move: 1
// with exactly one legal move, or none while in check; 2 with exactly two,
// both pawn moves, the black king on the edge and without a flight square;
// else 0.
uint8_t GetBlackMoveShortage(TChessboard& node);
// interim: the white-move analysers own it; found by generating each black
// man's moves. Some black man other than the king and the man on `square`
// has a legal move.
bool HasOtherBlackPieceMove(TChessboard& node, int square);
