// From which squares could a queen on square q, moving along its lines,
// attack square k? Computed once at start-up for every pair of squares; the
// short mate tests walk the lists and stop each ray at its first occupied square.
#pragma once
#include <cstdint>

// Indexed by k * 64 + q. -1 when q and k are equal or adjacent; otherwise
// bits 0-14 are the offset of the pair's list in g_pQueenLineSquares, and bit
// 15 is set when q and k already share a rank, a file or a diagonal.
extern int16_t g_aQueenLineIndex[4096];
// All lists one after another: a count byte n (0 to 12) followed by n square
// bytes; a square byte is the square plus 64 when it is the first of its ray.
extern const uint8_t* g_pQueenLineSquares;
// Bytes in g_pQueenLineSquares.
extern uint32_t g_nQueenLineSquaresSize;

constexpr int16_t QUEEN_LINE_ALIGNED = int16_t(0x8000);
constexpr uint8_t QUEEN_LINE_RAY_START = 64;

// Fills both tables; later calls do nothing.
void BuildQueenLineTable();
