// Mobility tests of single pieces, answered without generating moves: has a
// piece a legal move other than along one line, is a square safe for a black
// piece that moves there, can it go on from there along its rank and file,
// and is a white piece hemmed in by its own men. The squares of the white
// pieces that spoil a target square are collected in a list.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// A black piece from (fromFile, fromRank) would be safe on the target: no
// white attacker, or Black defends the target well enough. An unsafe target
// adds the square of the white piece that spoils it to `guards` (a white pawn
// at once). `single` is 1 when exactly one white piece attacks the target.
bool IsSquareSafeForBlackPiece(TChessboard& node, int file, int rank, int fromFile, int fromRank,
                               uint8_t& single, SquareList23& guards);

// After a black piece from (originFile, originRank) reached (file, rank):
// along the rank (left, right) and the file (down, up) some square is safe
// for it, or holds a white piece worth taking (`anyPiece` 0: a rook or queen;
// 1: a bishop, rook, queen or knight). Empty squares within one king step of
// the origin are walked over. On true `guards` is as on entry.
bool CanBlackPieceGoOnAlongLines(TChessboard& node, int file, int rank, int originFile, int originRank,
                                 int anyPiece, SquareList23& guards);

// The white piece's neighbouring squares in its own directions all hold
// white men (a free diagonal edge square next to the black king that White
// does not cover does not count for a bishop or queen); pawns and kings: true.
bool IsWhitePieceHemmedIn(TChessboard& node, int square);

// The white piece on (file, rank) has a legal move other than along the
// direction (fileStep, rankStep) and its reverse (each step -1, 0 or 1): the
// king a step to a square Black does not attack, a pawn a single push or a
// capture, a knight any jump, a line piece a first step onto a square without
// a white piece; a move that would expose the white king does not count.
// False on an empty square or a black piece.
bool WhitePieceHasMoveExceptDirection(TChessboard& node, int file, int rank, int fileStep, int rankStep);
// The black twin (pawns move down the board; pins against the black king).
bool BlackPieceHasMoveExceptDirection(TChessboard& node, int file, int rank, int fileStep, int rankStep);
