// The special heuristics that hang on particular pieces or patterns, chosen
// at the root: SH_DONTLETFIGUREUNBLOCK with its list of blocked black figures,
// SH_KEYWHITEFIGURE and SH_SWEEPINGWHITEROOK, SH_DONTLEAVEMAINDIAGONAL,
// SH_SEASNAKE, SH_SINGLEQUEENMATE, SH_ZUGZWANG and the remote-king bit of
// m_nFlags114. Each routine is one group of rules that the root preparation
// runs at its own point.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "solver/heuristics_choice/root_survey.h"

// During the survey: SH_DONTLEAVEMAINDIAGONAL for a single mobile black
// bishop or queen on a long diagonal in front of the cornered black king.
// Also records whether exactly one black man is mobile.
void ApplyMainDiagonalRule(TChessboard& node, TRootPreparation& prep);
// During the survey: SH_SEASNAKE with its record.
void DetectRootSeaSnake(TChessboard& node);
// During the survey: SH_SINGLEQUEENMATE with its square lists, and the
// single-queen flag of the state.
void ApplySingleQueenRules(TChessboard& node, TRootPreparation& prep);

// Main path, first: lists the blocked figures the search data holds already.
void PrelistBlockedFigures(TChessboard& node, TRootPreparation& prep);
// Main path, after the edge loop: the defenders of a key white figure become
// blocked figures.
void ListKeyFigureDefenders(TChessboard& node, TRootPreparation& prep);

// Closing rules: the sea-snake probe after White's moves, the pruning of the
// blocked figures and what a sea snake implies for the other bits.
void ApplySeaSnakeClosingRules(TChessboard& node, TRootPreparation& prep);
// Closing rules: SH_ZUGZWANG from the first-move map and the byte that lets
// the relaxation add to the blocked-figure list.
void ApplyZugzwangAndUnblockRules(TChessboard& node, TRootPreparation& prep);
// Closing rules: a key figure on the main diagonal's line loses SH_KEYWHITEFIGURE.
void ApplyMainDiagonalKeyFigureConflict(TChessboard& node);
// Closing rules: the remote-king bit and SH_SWEEPINGWHITEROOK.
void ApplyRemoteKingAndSweepingRook(TChessboard& node, TRootPreparation& prep);

// Final rules, after the temporary register is preloaded: black-pawn
// blockade, blocked-figure bytes, the key figure of the child node, the
// pruning of officers as figures and the sea-snake trimming.
void ApplyFinalPiecePatternRules(TChessboard& node, TRootPreparation& prep);

