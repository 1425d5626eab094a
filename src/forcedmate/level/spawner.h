// The split of a forced-mate level over threads: one entry for every member,
// taking the member's six values at run time. Every thread record carries
// those values, so each thread runs, on its share of the moves, the very
// member that split.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "forcedmate/level/ffm_key.h"

// 1 when a thread proved a mate with one of its moves; 0 when none did or a
// stop aimed at this thread ended the split; a negative search code of a
// thread; LEVEL_START_FAILED when the threads could not be started (the
// caller then searches the moves itself).
int8_t FindMateMultithreadingLevelFFM(TChessboard* node, uint8_t count, TMove* moves, const FfmKey& key);
