// The tree of moves that the queen manoeuvre searches record: each entry a
// move and the list of the answers to it; an entry owns its answers. A pass
// is stored as the move with all four bytes 0.
#pragma once
#include <vector>

#include "chess/notation/move.h"

struct TMoveVectorEntry {
    TMove m_Move{};
    std::vector<TMoveVectorEntry> m_vAnswers;
};
using TMoveVector = std::vector<TMoveVectorEntry>;

// Appends an entry holding the move and no answers; returns its answer list.
TMoveVector& AddMoveEntry(TMoveVector& list, const TMove& move);
// One scan from the front removes each entry whose move has the same from-
// and to-square (the promotion byte is not compared), with its answers; the
// entry that moves up into a removed one's place is not examined again.
void RemoveMoveEntry(TMoveVector& list, const TMove& move);

