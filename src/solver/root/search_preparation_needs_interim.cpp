#include "solver/root/search_preparation_needs_interim.h"

// interim: no key-figure adjustment yet.
void ApplyKeyFigureRule(TChessboard&, uint8_t, THeuristicTrialCache*) {}

// interim: no late key-figure rule yet.
void ApplyLateKeyFigureRule(TChessboard&) {}
