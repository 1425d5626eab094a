// Sea-snake detection after White's first moves: the problem's "only after"
// set of first moves after which SH_SEASNAKE applies, Black's only escaping
// reply, the test of a root move against the set, and the heuristics
// dialog's request for a detection.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

// Runs the detector after each of White's `count` moves of the node (and
// after Black's only escaping reply) and collects the moves after which the
// pattern holds in the problem's "only after" set; 1 when found (the search
// data's description, walk and lists and the problem's guard map then hold
// the taken record), else 0 with the sets as they were. A stop request of
// the problem ends the loop; what was taken until then stands.
uint8_t DetectSeaSnakeAfterMoves(TChessboard* node, int count, const TMove* moves);
// Black to move: 1 when exactly one black move escapes White's short mates
// (written to `out`), 0 when two or more do or one ends White's win on
// material (or Black is stalemated), 2 when none does.
uint8_t FindOnlyEscapingBlackMove(TChessboard& node, TMove& out);
// The root move (from in bits 0-7, to in bits 8-15, the promotion byte in
// bits 16-23, only its low five bits compared) is in the "only after" set, or
// the set is empty.
bool IsSeaSnakeActivationMove(const TChessboard* node, uint32_t key);

