// Fills a temporary register with distinct positions: the kings on e1 and
// e8, a white rook and a black knight on squares of ranks 2 to 7.
#pragma once
#include <cstddef>
#include <cstdint>

#include "registers/aggregated_register.h"

// Adds positions at `plies` until the register holds `count` entries or the
// positions run out; the number of entries afterwards.
size_t FillRookAndKnightPositions(TAggregatedTemporaryChessboardRegister& reg, size_t count, uint16_t plies);
