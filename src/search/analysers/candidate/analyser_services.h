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
#include "search/analysers/searches/checking_mates.h"

// The black piece on the square has a legal move.
bool HasBlackPieceLegalMove(TChessboard& node, int file, int rank);
// White's moves onto the square (the evasions in check), in generation order;
// returns the count.
uint8_t ListWhiteRecapturesOnSquare(TChessboard& node, int square, TMove* out);
// White can take a black queen, rook, bishop or knight (under one-colour play
// only on the playing colour's squares; a pawn reaching the eighth rank
// becomes a queen) after which Black cannot take any white queen, rook, bishop
// or knight.
bool HasSafeWhiteCaptureOfPiece(TChessboard& node);
// With the black king more than one file from `file` and White holding a queen
// or rook, the legal moves of the white queens and rooks onto a file strictly
// between the two whose target Black cannot take on; returns the count.
uint8_t ListWhiteCutOffMoves(TChessboard& node, int file, TMove* out);

// A figure marked in `blocked`, other than the piece on the square and worth
// at least as much, stands next to the square and reaches it in one step (a
// knight a jump away).
bool IsCoveredByBlockedFigure(const TChessboard& node, int square, const uint8_t* blocked);
// Removes the listed black knight farthest from the black king (the first of
// equals) and returns the new count; the search data's own list is not
// handled.
uint8_t ReleaseFarthestBlockedKnight(TChessboard& node, uint8_t* list, uint8_t count);
