// White's pseudo-legal moves, one piece at a time. King steps are not tested
// for attack and pinned pieces are not held back (the move-maker and the
// legality filters settle that); castling is generated only when fully legal.
// Each routine writes from the list position given, bytes 0-2 of each record
// (byte 3 stays as the caller left it), and returns the count. The order of
// the records is the order in which unsorted searches try them.
// Room a caller reserves per piece: king 10, pawn 12, knight 8, rook 14,
// bishop 13, queen 27; 248 for a whole side.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

struct TMoveSummary;

// The moves of the white piece on the square, by its exact code; 0 otherwise.
uint8_t GenerateWhitePieceMoves(const TChessboard& board, int square, TMove* list);
// Every white move of the node: the evasions in check, else the moves of
// every white piece from a1 to h8 (castling with the king). Room for 256.
uint8_t GenerateAllWhiteMoves(const TChessboard& board, TMove* list);
// The same list, the castling squares' attack test read from a summary of
// White's moves (make_move_summary.h) when it fits the board; a caller that
// summarizes the node anyway (perft) saves the test's own pass over the board.
uint8_t GenerateAllWhiteMoves(const TChessboard& board, TMove* list, const TMoveSummary& summary);
// The moves of that list whose men stand on `men` (white men's squares), in
// its order, for a board that the summary fits with White out of check.
uint8_t GenerateWhiteMovesOfMen(const TChessboard& board, TMove* list, const TMoveSummary& summary, uint64_t men);

// Steps south, south-west, south-east, north, north-west, north-east, west,
// east; then, from e1, the king-side and the queen-side castling.
uint8_t WhiteKingMoves(const TChessboard& board, int file, int rank, TMove* list);
// Push (or four promotions), double step, captures towards file - 1 then file + 1,
// each followed by that side's en passant. In check: GenerateWhitePawnMovesInCheck.
uint8_t GenerateWhitePawnMoves(const TChessboard& board, int file, int rank, TMove* list);
// The same for a pawn between the black king and a white line piece, without
// the moves that keep that line closed.
uint8_t GenerateWhitePawnMovesNearKing(const TChessboard& board, int file, int rank, TMove* list);
// Rays north, south, east, west.
uint8_t GenerateRookLineMoves(const TChessboard& board, int square, TMove* list);
// Rays north-east, north-west, south-east, south-west.
uint8_t GenerateBishopLineMoves(const TChessboard& board, int square, TMove* list);
// Jumps in the order -17, +15, -10, +6, -15, +17, -6, +10.
uint8_t GenerateKnightMoves(const TChessboard& board, int file, int rank, TMove* list);

// The white pawn moves that end on the square, without legality test:
// captures from square - 9 and square - 7 when it holds a black piece, the
// push and the double step when it is empty; onto the eighth rank each as
// four promotions, queen, knight, rook, bishop.
uint8_t GenerateWhitePawnMovesToSquare(const TChessboard& board, TMove* list, int square);
// Capture-only twins: the same order, only the moves onto black pieces.
uint8_t WhiteKingCaptures(const TChessboard& board, int file, int rank, TMove* list);
uint8_t GenerateWhitePawnCaptures(const TChessboard& board, int file, int rank, TMove* list);
uint8_t GenerateRookLineCaptures(const TChessboard& board, int square, TMove* list);
uint8_t GenerateBishopLineCaptures(const TChessboard& board, int square, TMove* list);
uint8_t GenerateKnightCaptures(const TChessboard& board, int file, int rank, TMove* list);

// The captures of the white piece on the square, dispatched like
// GenerateWhitePieceMoves onto the capture-only twins.
uint8_t GenerateCapturesOfPiece(const TChessboard& board, int square, TMove* list);
