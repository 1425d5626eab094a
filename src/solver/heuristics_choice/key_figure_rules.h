// The last word on SH_KEYWHITEFIGURE in the root choice of heuristics: the
// rules that run after every other rule may have set it, on the root itself
// or from a child position.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/analysers/forced_mate/heuristic_trials.h"

// SH_KEYWHITEFIGURE stays on only while its stored square holds a white rook
// on a rank or file, or a white bishop on a diagonal, through the black king;
// otherwise the bit goes and the stored squares are cleared. The sea-snake
// probe byte and the trial cache are not needed by this rule.
void ApplyKeyFigureRule(TChessboard& node, uint8_t seaSnakeProbe, THeuristicTrialCache* cache);
// The same rule once more after the late rules, which may take a key figure
// found in a child position over to the root.
void ApplyLateKeyFigureRule(TChessboard& node);
