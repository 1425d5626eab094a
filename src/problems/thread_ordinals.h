// Where a node's own worker threads lie in the numbering of the thread tree.
#pragma once
#include <cstdint>

struct TChessboard;

// Every first ordinal past the last one a split may hand out comes back as
// this value, so that no product of fan-outs can wrap into a small number.
constexpr int32_t kThreadOrdinalPastLast = 0x80000;

// The fan-out per level that split threads are numbered by: the search
// data's threads per level, or the root-move solver's per-level cap when the
// root runs two or more threads and that cap lies between 2 and one below it.
int64_t LevelFanOut(const TChessboard& node);
// The ordinal a multithreading level split at this node gives its first
// worker; worker i gets this value + i (callers keep the low 16 bits).
// Values above 0x7FFFF are returned as kThreadOrdinalPastLast.
int32_t GetThreadOrdinal(const TChessboard& node);
// The ordinals a split at this node can give its W workers all fit the signed
// 16-bit thread number (first ordinal + W - 1 at most 32,767).
bool CanNumberSplitThreads(int32_t firstOrdinal, int threads);
// Whether a control request aimed at `ordinal` covers the threads a split at
// this node would start.
bool IsThreadInControlRange(const TChessboard& node, int16_t ordinal);
