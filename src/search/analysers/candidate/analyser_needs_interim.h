// Services that the candidate-move analyser and its private searches call,
// kept here until their owners take them over: a few position predicates,
// the sea-snake's recapture list and the solving driver's figure tests.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
// The finished tests that used to stand here, for the callers that still
// reach them through this header.
#include "search/analysers/forced_mate/checking_moves.h"
#include "search/analysers/kings/piece_blocking.h"
#include "search/analysers/pawns/pawn_races.h"
#include "search/analysers/searches/checking_mates.h"

// Complete, but owned by the position predicates: the black piece on the
// square has a legal move.
bool HasBlackPieceLegalMove(TChessboard& node, int file, int rank);
// Complete, but owned by the sea-snake heuristic: White's moves onto the
// square (the evasions in check), in generation order; returns the count.
uint8_t ListWhiteRecapturesOnSquare(TChessboard& node, int square, TMove* out);
// Complete, but owned by the position predicates: White can take a black
// queen, rook, bishop or knight (under one-colour play only on the playing
// colour's squares; a pawn reaching the eighth rank becomes a queen) after
// which Black cannot take any white queen, rook, bishop or knight.
bool HasSafeWhiteCaptureOfPiece(TChessboard& node);
// Complete, but owned by the position predicates: White's last move attacks
// a black queen, by the moved piece or by a white line piece behind the
// square it left, on a clear line.
bool DoesLastMoveAttackBlackQueen(const TChessboard& node);
// Complete, but owned by the position predicates: with the black king more
// than one file from `file` and White holding a queen or rook, the legal
// moves of the white queens and rooks onto a file strictly between the two
// whose target Black cannot take on; returns the count.
uint8_t ListWhiteCutOffMoves(TChessboard& node, int file, TMove* out);

// Complete, but owned by the solving driver: a figure marked in `blocked`,
// other than the piece on the square and worth at least as much, stands next
// to the square and reaches it in one step (a knight a jump away).
bool IsCoveredByBlockedFigure(const TChessboard& node, int square, const uint8_t* blocked);
// Complete for a plain list, but owned by the solving driver: removes the
// listed black knight farthest from the black king (the first of equals) and
// returns the new count; the search data's own list is not handled.
uint8_t ReleaseFarthestBlockedKnight(TChessboard& node, uint8_t* list, uint8_t count);
