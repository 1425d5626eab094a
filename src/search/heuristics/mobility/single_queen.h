// The dedicated search of the single-queen mate (White's move order, Black's
// filtered replies and Black's level). The pattern tests on the board are in
// chess/predicates/mobility/single_queen_pattern.h.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/predicates/mobility/single_queen_pattern.h"

// White's moves of the queen search: scores into byte 3 and sorts ascending.
// True only when the black king stands on the target square and White mates
// in one (then nothing is scored). The node is White to move.
bool ScoreSingleQueenWhiteMoves(TChessboard& node, int count, TMove* moves, uint8_t target);
// Black's replies of the queen search: the number of legal moves, sorted to
// the front, or 0xFFFF when the line is to be dropped (no queen and no pawn,
// a refused position, a repetition, a legal move of a black man other than
// the king). The node is Black to move.
uint16_t FilterSingleQueenBlackMoves(TChessboard& node, int count, TMove* moves, uint8_t target);
// Black's level of the queen search: 1 all replies are mated, 0 no mate, -1
// doubtful.
int8_t SearchSingleQueenBlackLevel(TChessboard& node, uint8_t flag);
