// The short probe: within a small horizon, does White keep a line that the
// active special heuristics accept, or can Black steer every White
// continuation into a position they reject? FindShortMateUpTo runs the White
// level at growing depths; the two levels call each other, the depth lowered
// by one per ply. At depth d the White level looks d + 1 plies ahead; at the
// horizon a Black reply need not be mated, only pass the heuristics test.
#pragma once
#include <cstdint>

struct TChessboard;

// Verdicts of both levels.
enum : int8_t {
    SHORT_PROBE_HOLDS = 0,      // White mates, or Black finds no escape within the horizon
    SHORT_PROBE_DOUBTFUL = 1,   // Black escapes into a cut position, or a White move was pruned
    SHORT_PROBE_NO_MATE = 2,    // White has no move, stalemate, a material draw, a register's no
    SHORT_PROBE_REPETITION = 3, // the line repeats, a depth mark demands it, or a stop/hand-over
};

// White to move.
int8_t FindShortMateLevel(TChessboard& node, int depth);
// Black to move.
int8_t FindShortMateDefenceLevel(TChessboard& node, int depth);

