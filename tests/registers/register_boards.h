// Boards for the position-store tests.
#pragma once
#include <cstdint>
#include <cstring>

#include "chess/board/board.h"

// A board of its own for every seed: kings on e1 and e8, and the seed's
// base-13 digits written as men (or empty squares) on a3..a4.
inline TChessboard RegisterBoard(uint32_t seed, uint8_t relaxStage = 0) {
    static const uint8_t codes[13] = {EMPTY, WQ, WR, WB, WN, WP, BQ, BR, BB, BN, BP, WK, BK};
    TChessboard node{};
    node.m_aBoard[4] = WK;
    node.m_aBoard[60] = BK;
    uint32_t s = seed;
    for (int square = 16; square < 25; ++square) {
        node.m_aBoard[square] = codes[s % 13];
        s /= 13;
    }
    node.m_nRelaxStage = relaxStage;
    return node;
}
