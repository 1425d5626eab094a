// Rules of the mate-search core that the preparation of a solve calls and
// that no module provides yet.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/analysers/forced_mate/heuristic_trials.h"

// interim: the key-figure and edge adjustment of the mate-search core is not
// built; the node is left as it is.
void ApplyKeyFigureRule(TChessboard& node, uint8_t seaSnakeProbe, THeuristicTrialCache* cache);
// interim: the late key-figure rule of the mate-search core is not built; the
// node is left as it is.
void ApplyLateKeyFigureRule(TChessboard& node);
