// Where a node's own worker threads lie in the numbering of the thread tree.
#pragma once
#include <cstdint>

struct TChessboard;

// The ordinal a multithreading level split at this node gives its first
// worker; worker i gets this value + i (callers keep the low 16 bits).
int32_t GetThreadOrdinal(const TChessboard& node);
// Whether a control request aimed at `ordinal` covers the threads a split at
// this node would start.
bool IsThreadInControlRange(const TChessboard& node, int16_t ordinal);
