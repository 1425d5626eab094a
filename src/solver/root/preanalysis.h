// Pre-analysis of the root moves: once per solve, before the root loop, every
// White first move is analysed and keyed, the special heuristics of the solve
// are prepared, the user may be asked to confirm them, and the list is put in
// the order in which the root moves will be tried.
#pragma once
#include <atomic>
#include <cstdint>

#include "chess/notation/move.h"

struct TChessboard;

// node: the root (White to move, problem and search data set); moves: the
// `count` White moves, reordered in place. Returns the new count: 0 for
// material that cannot mate and when the user refuses the heuristics (the
// solve is then told to stop). knownMates receives how many moves at the
// front are already proven mates (0 unless the general ordering reports some).
int PreanalyseRootMoves(TChessboard* node, uint8_t count, TMove* moves, int* knownMates);

// Asks the problem's heuristics callback for the root's heuristics when the
// option PromptHeuristics or the one-shot request below wants it; false when
// the user refused them (the solve is then told to stop). The pre-analysis
// asks so; a short solve, which has none, asks before its passes.
bool AskForRootHeuristics(TChessboard* node, uint8_t count, TMove* moves);

// The window's one-shot request to confirm the heuristics of the next solve
// (its "select heuristics and solve" commands): the next pre-analysis asks
// the problem's heuristics callback as PromptHeuristics would, and clears it.
extern std::atomic<uint8_t> g_bAskForHeuristicsOnce;

// White has only the king and bishops, all on one square colour (or fewer
// than two), against the lone black king.
bool IsInsufficientBishopMaterial(const TChessboard& node);
