// Small board routines of the sea-snake move generator: White moves onto one
// square, threat moves of one white piece, the white king walk that forces a
// quicker mate, black pawns about to promote and fixed white guards below a
// square. (The gate before putting the white king on a square is form 0 of
// ExpandKingRouteSquares, search/seasnake/king_route_squares.h.)
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

struct SeaSnakeRecord;

// Pseudo-legal White moves that end on `square` (pins are not tested: the
// caller plays each move with MakeWhiteMove). In double check only a king
// step; in single check only a king step unless the square is the checker's
// or lies between king and checker. Order: knights, line pieces (queen,
// bishops, rooks), pawns (on the eighth rank four records per move: queen,
// rook, bishop, knight), king. Room for 64 records is ample. Returns the count.
uint8_t GenerateWhiteMovesToSquare(const TChessboard& node, int square, TMove* list);

// White to move: appends to `list` (holding `count` moves) each non-checking
// move of the white piece on `square` that cannot simply be taken and that
// threatens mate (after a black pass: mate in one or within three plies);
// a move already listed (same from, to and promotion kind) is not repeated.
// Returns the new count.
uint8_t AppendThreatMovesOfPiece(TChessboard& node, int square, uint8_t count, TMove* list);

// White to move: 1 when a white king move off the first rank leaves every
// black reply answered by a quicker mate of depth 13 (SH_SEASNAKE off for the
// call; flag word and key are restored).
uint8_t HasWhiteKingMoveForcingQuickerMate(TChessboard& node);

// The black pawns on the second rank that can move next (a step down, or a
// capture of any white piece diagonally below). The scan from a1 upwards ends
// at the first black pawn above the second rank.
uint8_t CountPromotableBlackPawns(const TChessboard& board);

// 1 when no white king or pawn stands in the three files around `file` below
// `rank`, and no white piece there that guards file `file` below `rank` is
// held in place by black pawns; on the first rank: the white king is not on
// or next to the square.
uint8_t HasNoFixedWhiteGuardBelow(TChessboard& node, int file, int rank);
