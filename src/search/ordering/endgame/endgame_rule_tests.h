// Small measures that several rule groups of the endgame pass share.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The difference of two king walks, where 255 means "no walk": both missing
// give 0, a missing first walk 6, a missing second walk -6, else a - b.
int8_t WalkDifference(uint8_t a, uint8_t b);

// Over the listed squares, the least (Nearest) or the largest (Farthest) of
// king distance x 16 + Manhattan distance from (file, rank); an empty list
// gives 127 and -1.
template <int N> int8_t NearestSquareCode(int file, int rank, const TSquareList<N>& list);
template <int N> int8_t FarthestSquareCode(int file, int rank, const TSquareList<N>& list);

