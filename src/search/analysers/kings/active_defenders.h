// The black officers that take part in the defence of the black king: the
// list that switches the unblocked-figure pruning on and that later tests
// of a figure's move look up.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Black queens, rooks, bishops and knights that stand next to the black king,
// guard a square next to it, or stand between it and a white line piece on the
// line; nearest to the king first, at most 8 squares into `squares`; returns
// the count. With `flag` 0 on the root node it also records the list in the
// search data (active defenders, their mark, the number of officers listed
// as m_nBlackOfficersRef, and the per-kind counts of the listed figures that
// can move); with `flag` 1 it only lists.
uint8_t FindActiveBlackDefenders(TChessboard* node, uint8_t* squares, int flag);

// The black officers of the root position left out of the defender list
// recorded there (all of them when none was recorded).
uint8_t RootUnlistedBlackOfficers(const TChessboard& node);

// The defender list recorded at the root: its length, its squares and whether
// it was written at all (a list never written reads as empty).
uint8_t DefenderSquareCount(const TChessboard& node);
const uint8_t* DefenderSquares(const TChessboard& node);
bool DefenderSquaresConfirmed(const TChessboard& node);
