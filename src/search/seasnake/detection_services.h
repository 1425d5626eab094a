// Board services of the sea-snake detector: short mate tests and the bounded
// list add the detector uses throughout.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

// Adds a square to a fixed list unless it is listed already or the list is
// full; true when the square is (now) listed.
template <int N> bool AddSquareBounded(TSquareList<N>& list, uint8_t square) {
    if (list.Contains(square)) return true;
    if (list.m_nCount >= N) return false;
    list.m_aSquares[list.m_nCount++] = square;
    return true;
}

