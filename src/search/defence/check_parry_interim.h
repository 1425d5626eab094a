// The check-parry test of the defence ordering, which the forcing-line
// search asks before the ordering's reply tests are built.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 1 when White, in check, has an answer: a king flight, or against a single
// check a capture of the checker or an interposition; 0 means the black move
// mates White.
// interim: answered by White having a legal evasion (generated and filtered)
// instead of the ordering's own flight, capture and interposition tests.
uint8_t CanWhiteParryCheck(TChessboard& node);
