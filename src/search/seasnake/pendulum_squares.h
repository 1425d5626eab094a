// The squares of the sea-snake pendulum: the squares a pendulum bishop can
// keep swinging between, the partner square of a known pendulum square, and
// the square from which the white king attacks the pendulum.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"

// Rule: false when White (to move, or after a black pass) mates within 3
// plies; otherwise lists the bishop's square and the squares of its legal
// moves that no white man off the tied list attacks, or that Black defends.
bool ListBishopPendulumSquares(TChessboard& node, int file, int rank, SquareList23& squares,
                               const SquareList23& tied, uint8_t* work, SquareList23& captureMate,
                               const SquareList64& frozen);
// Rule: the only square the piece on pendulum square 2 can legally go to
// without being won (no white man off the tied list attacks it, or Black
// defends it) that is not on the capture-mate list; 255 unless exactly one.
uint8_t FindPendulumPartner(TChessboard& node, int pendulum2, const SquareList23& tied,
                            const SquareList23& captureMate);
// Rule: the empty square not attacked by Black next to a black pawn that no
// black man defends, nearest to the white king (first in square order among
// equals); 255 none.
uint8_t FindApproachSquareByPawns(TChessboard& node);
// Rule: the empty square not attacked by Black next to either pendulum square,
// nearest to the white king (first in square order among equals); 255 none.
uint8_t FindApproachSquareByPieces(TChessboard& node, const SeaSnakeRecord& record);
