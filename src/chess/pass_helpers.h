// What White threatens: Black passes on a copy of the node in its next stack
// record, then White's mate is looked for. The node is never changed.
#pragma once
#include <cstdint>

#include "chess/board.h"

// Black passes (when in check the copy stays as it is, Black to move) and
// White mates in one.
bool PassAndTestMateInOne(TChessboard& node);
// The same, false at once (the next stack record untouched) when Black is in check.
bool PassAndTestMateInOneIfStuck(TChessboard& node);
// Black passes (false at once when in check) and White mates within three
// plies: in one, or by FindMateInTwoCached with a budget of at most 3 plies
// (on a record standing as a three-ply child of the node when more are left).
bool PassAndTestMateInTwo(TChessboard& node);
