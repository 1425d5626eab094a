// Small board services that the candidate-move analyser, its private
// searches and the defence and heuristic tests share: a few position
// predicates, the list of White's recaptures on a square and two tests of
// the figures that SH_DONTLETFIGUREUNBLOCK keeps blocked.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
// The analysers' check, blocking, race and mate tests, which most users of
// these services call beside them.
#include "search/analysers/forced_mate/checking_moves.h"
#include "search/analysers/kings/piece_blocking.h"
#include "search/analysers/pawns/pawn_races.h"
#include "chess/predicates/mates/mating_checks.h"

// The black piece on the square has a legal move.
bool HasBlackPieceLegalMove(TChessboard& node, int file, int rank);
// White's moves onto the square (the evasions in check), in generation order;
// returns the count.
uint8_t ListWhiteRecapturesOnSquare(TChessboard& node, int square, TMove* out);
// Another flagged man (flags[square] != 0) worth at least as much as the man
// on `square` guards it by a one-step king or queen move, a diagonal bishop
// step, an orthogonal rook step or a knight's jump. Pawns never guard.
bool IsGuardedByListedPiece(const TChessboard& node, int square, const uint8_t* flags);
// Removes from `squares` (holding `count` entries) the black knight farthest
// from the black king (king distance; the first on a tie); later entries move
// up and `count` goes down by one. When `squares` is the search data's unblock
// list, the same entry leaves the origins and the node's figure squares too.
// A list without black knights stays as it is.
void DropFarthestBlackKnight(TChessboard& node, uint8_t* squares, uint8_t& count);
