// The grade (0 to 4) of how much room the forced-mate search should get when
// the material balance neither clearly favours nor excludes it, and the small
// tests it uses about a lone black defender and a cornered black king.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// White to move; u is White's material, t Black's, rookFlag 1 when every white
// rook is of little use. The node is restored before every return.
uint8_t GradeForcedMateByMaterial(TChessboard& node, int16_t u, int16_t t, uint8_t rookFlag);

// White's forces within reach of the black king: 1 for kings within four
// steps, 1 for each bishop, rook and queen, 1 for each knight within five.
uint8_t CountWhiteForcesNearBlackKing(const TChessboard& node);

// The black rook on `square` stands next to its king or has a clear way to
// the king's rank or file.
bool CanBlackRookJoinKing(const TChessboard& node, int square);

// The black king sits in a corner, held there by a black rook that can join
// it behind a central pawn wall, with White's forces far and few.
bool IsBlackKingHeldInCorner(TChessboard& node);

// The first square on the way of the piece on `from` towards `target`, by the
// piece's kind; 255 when it has no such way (or either square is off the
// board).
uint8_t GetDefenderApproachSquare(const TChessboard& node, int from, int target);

// White can take the black piece on `from`, or stop the line piece on its way
// towards `to` with a free pawn capture. `to` 255 (no way) ends the walk.
bool CanWhiteStopDefender(TChessboard& node, int from, int to);
