// Whether a solve starts with the forced-mate search, with which threat mode
// and how many relaxations of the mode, decided once at the root.
#pragma once
#include "chess/board/board.h"
#include "solver/heuristics_choice/root_survey.h"

// Main rule and the preliminary-pass flag: may set SH_FINDFORCEDMATE and the
// forced-mate settings of the search data. Needs at least 11 plies, a mobile
// black piece and a black officer that escapes a mate in four.
void ChooseForcedMateSettings(TChessboard& node, TRootPreparation& prep);
// The late adjustment: a sea snake or the single-queen mate clears
// SH_FINDFORCEDMATE; an unverified, non-preliminary run may become custom.
void AdjustForcedMateSettings(TChessboard& node, TRootPreparation& prep);
