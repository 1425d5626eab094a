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
// The square of the only pawn on its promotion rank (a black pawn on the
// first rank, a white one on the eighth); 64 for two or more; 255 for none.
uint8_t FindPawnOnPromotionRank(const uint8_t* squares);
// The highest problem id of the collection (the open one by default); -1 when empty.
int32_t GetLastProblemId(const TProblemCollection& collection);
int32_t GetLastProblemId();

} // namespace solve
