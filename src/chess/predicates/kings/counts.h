// Counts and scans of a position around the black king: its black pieces in
// turn, its pawns nearby, the white pieces that reach its zone (the squares
// next to it), and whether a black piece reaches that zone.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The black pawns in the five-by-five box centred on the black king, clipped
// to the board.
uint8_t CountBlackPawnsNearBlackKing(const TChessboard& node);

// The first square after `square` (255 starts at a1) holding a black piece
// other than the king and pawns; 255 when there is none up to h8.
uint8_t NextBlackPieceSquare(const uint8_t* board, int square);

// Appends to the list (whose count the caller sets) the white pieces other
// than pawns that reach a square next to the black king, each once; returns
// the list's count.
uint8_t CollectAttackersOfBlackKingZone(const TChessboard& node, SquareList23& list);

// The black piece on (file, rank) reaches the black king's zone: a knight
// within three squares (not three files and three ranks away at once), a rook
// or queen along a free file or rank next to the king, a bishop or queen
// within two squares on the king's file or rank or along a free diagonal.
bool ReachesBlackKingZone(const TChessboard& node, int file, int rank);
