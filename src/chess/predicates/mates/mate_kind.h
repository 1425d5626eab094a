// Model and ideal mate: the aesthetic kind of a checkmate.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

enum : uint8_t {
    MATE_PLAIN = 0, // some square of the black king's field is covered twice
    MATE_MODEL = 1,
    MATE_IDEAL = 2,
};

// The kind of the mate on a node where Black is checkmated (the caller knows
// it is). MATE_PLAIN when a square of the black king's field (the king's own
// square excepted) is covered by two white pieces. MATE_IDEAL when every white
// piece, the king included, covers a square of the field, or every white piece
// that covers none pins a black piece that could otherwise meet the check.
// MATE_MODEL otherwise (a king or pawn taking no part, an idle officer, a
// double check with a piece outside the field). The board is unchanged
// on return.
uint8_t GetMateKind(TChessboard& node);
