// Small read-only checks that the window and the file commands ask of the
// shown position and of the open collection.
#pragma once
#include <cstdint>

struct TChessboard;
struct TProblemCollection;

namespace solve {

// 0: the side to move is not in check; 1 single check; 2 double check.
uint8_t GetCheckKind(const TChessboard& board);
// The counts, king coordinates, check states and slots byte lie in their
// ranges (the pawn counts are not looked at): safe to hand to the painter's
// register look-up.
bool IsBoardRecordSane(const TChessboard& board);
// The highest problem id of the collection (the open one by default); -1 when empty.
int32_t GetLastProblemId(const TProblemCollection& collection);
int32_t GetLastProblemId();

} // namespace solve
