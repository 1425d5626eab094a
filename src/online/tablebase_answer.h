// The online tablebase's answer for one position: the position's value and
// one entry per legal move, as the service reports them (no sign changed).
#pragma once
#include <cstdint>
#include <vector>

constexpr int8_t kTablebaseWdlUnknown = -2;      // the byte 0xFE
constexpr int16_t kTablebaseDtmUnknown = -32768; // 0x8000
constexpr uint8_t kTablebaseDtzUnknown = 255;    // 254 means 254 or more
// The reply parser keeps at most this many move entries; a longer list
// (no legal position has more than 218 moves) rejects the reply.
constexpr int kTablebaseMaxMoves = 248;

struct TLiChessMove {
    uint8_t from, to, promotion, spare; // the layout of a TMove; spare means nothing
    int8_t wdl;                         // side to move after the move: 1 win, 0 draw, -1 loss, -2 unknown
    int16_t dtm;                        // distance to mate, -32768 none
    uint8_t dtz;                        // distance to zeroing
};

struct TLiChessResult {
    int8_t m_nWdl = kTablebaseWdlUnknown;
    int16_t m_nDtm = kTablebaseDtmUnknown;
    uint8_t m_nDtz = kTablebaseDtzUnknown;
    int16_t m_nMoveCount = -1; // negative: no move list
    std::vector<TLiChessMove> m_vMoves;
};
