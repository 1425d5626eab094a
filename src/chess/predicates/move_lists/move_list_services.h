// Small operations on a node that several searches share: building and
// trimming move lists, White's captures onto a square, the repetition test of
// the forced-mate search, the switch of the edge heuristics for the
// preliminary forced-mate pass and the global register of a node's material.
// Moves are compared by from, to and the promotion kind (byte 2 & 0x1F).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

struct TGlobalRegister;

// The legal captures of the side on `square` as moves {from, to, 16 for a
// pawn taking onto its last rank else 0, 0}: none when that side is in check
// from another square or in double check; men that would leave a line to
// their own king that shields it from an enemy line piece are left out. The
// white king takes when next to the square and the square is not covered.
// Returns the count (at most 16).
uint8_t ListLegalBlackCapturesOn(const TChessboard& node, int square, TMove* out);
uint8_t ListLegalWhiteCapturesOn(TChessboard& node, int square, TMove* out);

// Appends the white king's moves (steps onto squares without a white piece,
// not tested for attack, then the castlings) whose target stands exactly two
// king steps from the black king and that are not among the first `count`
// moves already; returns the new count.
uint8_t AddWhiteKingApproachMoves(const TChessboard& node, TMove* list, uint8_t count);
// Keeps only the moves of pieces (not kings or pawns) that bear on the black
// king's zone (GetSquareGuardInfo of the from-square); the kept moves stay in
// order. Returns the new count.
uint8_t KeepMovesOfGuardingPieces(const TChessboard& node, TMove* list, uint8_t count);
// White's legal captures onto the square: in check from elsewhere only the
// king's, when the square is safe for it; otherwise the king first when next
// to it, then the pieces that may leave their square; a pawn taking on the
// eighth rank is listed once, as a knight promotion. Returns their number.
uint8_t ListWhiteCapturesOnSquare(TChessboard& node, int square, TMove* out);
// The line repeats a position through `pairs` move pairs of white checks and
// black replies (none of the replies a capture) that include a white capture
// and a white knight move: the node's board equals that of an ancestor two
// plies up at a time, except that a square empty now may have held a black man.
bool IsRepetitionAfterKnightMoves(const TChessboard& node, int pairs);
// With the preliminary forced-mate pass and SH_FINDFORCEDMATE on: saves the
// heuristics word in the search data, replaces the edge heuristics by
// SH_KEEPKINGWITHINEXTEDGE and renews the sub-problem key. True when switched.
bool SwitchToPreliminaryEdgeHeuristics(TChessboard& node);
// The loaded global register of the node's material with one use taken
// (given back with TouchPosType), or null.
TGlobalRegister* GetGlobalRegisterOfPosition(TChessboard& node);
