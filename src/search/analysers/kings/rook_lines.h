// How well a white rook holds its rank and its file against a black side
// with many pawns.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Bits of the rating: the rank (file) is controlled, doubled by a second
// white rook or queen, its partner stands on a square Black attacks, and
// the partner reaches the black king's neighbourhood.
enum : uint8_t {
    ROOK_RANK_CONTROLLED = 0x01,
    ROOK_FILE_CONTROLLED = 0x02,
    ROOK_RANK_DOUBLED = 0x04,
    ROOK_FILE_DOUBLED = 0x08,
    ROOK_RANK_PARTNER_ATTACKED = 0x10,
    ROOK_FILE_PARTNER_ATTACKED = 0x20,
    ROOK_RANK_PARTNER_NEAR_KING = 0x40,
    ROOK_FILE_PARTNER_NEAR_KING = 0x80,
};

// The rating of the white rook on (file, rank). A rank is controlled when the
// b- to g-file squares hold at most one black piece that the rook may ignore
// (an undefended or attacked one, a pinned or a checked side's heavy piece)
// and no white piece other than a rook or queen; a file likewise over ranks 2
// to 7, where a black piece may be defended at most once and only one such.
// The node is put back as it was; 0 for a square off the board.
uint8_t RateRookLines(TChessboard& node, int file, int rank);
