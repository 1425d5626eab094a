// Is a black bishop, rook, queen or knight immobile in a practical sense:
// its neighbouring squares are held by black men, or, with the deeper test,
// every square it could reach along its lines is pinned off, held by Black
// or unsafe. The squares of the white pieces that make squares unsafe are
// collected in a guard list (a 23-square list). Only the queen's line stage
// moves a piece, for a moment; every test leaves the node as it was.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// By the piece on the square: the bishop, rook or queen test (with lists of
// their own), the knight's targets, false for anything else. `kingBlocks`: a
// neighbour holding the black king counts as blocked; `deep`: a free
// neighbour is not enough, the line stage decides.
bool IsBlackPieceImmobile(TChessboard& node, int square, bool kingBlocks, bool deep);

// The neighbour stages. The queen adds its own square and then the safe
// squares its line stage accepts to `queenSquares`; the rook and bishop set
// `safeSquares` to 1 and count the safe squares met on the lines. The bishop
// takes `pawnsFree` (a white pawn next to it is a free neighbour without
// further test) and the escape flag of its line stage.
bool IsBlackQueenImmobile(TChessboard& node, int file, int rank, SquareList23& queenSquares, SquareList23& guards,
                          bool kingBlocks, bool deep);
bool IsBlackRookImmobile(TChessboard& node, int file, int rank, uint8_t& safeSquares, SquareList23& guards,
                         bool kingBlocks, bool deep);
bool IsBlackBishopImmobile(TChessboard& node, int file, int rank, uint8_t& safeSquares, SquareList23& guards,
                           bool kingBlocks, bool deep, bool pawnsFree, int escapeAnyPiece);

// The line stages: true when no direction lets the piece out.
bool IsBlackQueenLineBlocked(TChessboard& node, int file, int rank, SquareList23& queenSquares,
                             SquareList23& guards);
bool IsBlackRookLineBlocked(TChessboard& node, int file, int rank, uint8_t& safeSquares, SquareList23& guards);
bool IsBlackBishopLineBlocked(TChessboard& node, int file, int rank, uint8_t& safeSquares, SquareList23& guards,
                              int escapeAnyPiece);

// The bishop twin of CanBlackPieceGoOnAlongLines: along the diagonals from
// (fromFile, fromRank) a square safe for a piece coming from the origin, or
// a white piece worth taking (`anyPiece` 0: a rook or queen; 1: any piece
// but king and pawns); failing that, three or more squares on which exactly
// one white piece makes it unsafe also count. On true the guard list is as
// on entry.
bool HasBishopLineEscape(TChessboard& node, int fromFile, int fromRank, int originFile, int originRank, int anyPiece,
                         SquareList23& guards);
