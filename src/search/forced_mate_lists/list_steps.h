// Small helpers shared by the steps of the forced-mate move lists: the room
// of a list and the listed-move test.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

namespace ffm_lists {

// Lists are 256 records with an 8-bit count: appends stop at 255.
constexpr uint8_t kListRoom = 255;

// The move is among list[0..count) (from, to and promotion kind equal).
inline bool IsListed(const TMove* list, int count, const TMove& move) {
    for (int i = 0; i < count; ++i)
        if (IsSameMove(list[i], move)) return true;
    return false;
}

// Appends the move when there is room; false when the list is full.
inline bool Append(TMove* list, uint8_t& count, const TMove& move) {
    if (count >= kListRoom) return false;
    list[count] = move;
    ++count;
    return true;
}

} // namespace ffm_lists
