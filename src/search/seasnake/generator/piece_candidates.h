// The piece and king moves that the sea-snake generator offers, and its
// tests about the black pendulum piece and the white guard pieces. All take a
// node with White to move.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Captures of the black pendulum piece that White may play (also right after
// the piece left its square). Returns the number of records written.
uint8_t ListPendulumCaptures(TChessboard& node, TMove* list);

// May the white piece on `attacker` take the pendulum piece on `pendulum`?
bool CanTakePendulumPiece(TChessboard& node, int pendulum, int attacker);

// Moves of the white pieces on released squares and on the tracked squares of
// the second sea-snake list that give Black no new freedom. `unused` is not
// read. Returns the number of records written.
uint8_t ReleasedPawnMoves(TChessboard& node, TMove* list, uint8_t unused);

// Appends at `count` the checking captures of black pawns by white pieces
// (not pawns, not the king) whose every black evasion can be repeated away.
// Returns the new count.
uint8_t PawnCheckingCaptures(TChessboard& node, uint8_t count, TMove* list);

// Appends at `count` the moves of the guard pieces of the problem's guard map
// that keep every guarded square covered. Returns the new count.
uint8_t GuardKeepingMoves(TChessboard& node, uint8_t count, TMove* list);

// Can the black line piece on `square` (negative: none) check the white king
// with one move?
bool PendulumCanCheck(TChessboard& node, int square);

// The short test that lets a guard-piece position go on to the king-route list.
bool GuardMoveVerdict(TChessboard& node);

// Is pendulum square 1 free of black attacks (the pendulum piece's own attack
// from elsewhere not counted)?
bool IsPendulumSquare1Free(TChessboard& node);

// Can the white bishop, rook, queen or knight on `from` move to `to` without
// exposing its king?
bool CanWhitePieceMoveTo(const TChessboard& node, int from, int to);
