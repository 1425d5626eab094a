// Model and ideal mate: the aesthetic kind of a checkmate.
#pragma once
#include <cstdint>

#include "chess/board.h"

enum : uint8_t {
    MATE_PLAIN = 0, // some square of the black king's field is covered twice
    MATE_MODEL = 1,
    MATE_IDEAL = 2,
};

// The kind of the mate on a node where Black is checkmated (the caller knows
// it is). Every square of the black king's field that holds no black piece is
// covered once (the king's own square any number of times), and every white
// piece outside the field takes part by a pin that matters: a model mate; an
// ideal mate when in addition every white piece, the king included, covers a
// square of the field, or every piece outside it pins. The board is unchanged
// on return.
uint8_t GetMateKind(TChessboard& node);
