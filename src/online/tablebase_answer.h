// The online tablebase's answer for one position.
// interim: the record only, as its users read it; the online client fills it.
#pragma once
#include <cstdint>
#include <vector>

struct TLiChessMove {
    uint8_t from, to, promotion, spare;
    int8_t wdl;  // side to move after the move: 1 win, 0 draw, -1 loss, below -1 unknown
    int16_t dtm; // distance to mate, 0x8000 (-32768) none
    uint8_t dtz; // distance to zeroing
};

struct TLiChessResult {
    int16_t m_nMoveCount = -1; // negative: no move list
    std::vector<TLiChessMove> m_vMoves;
};
