// The stages of the general White-move scorer, in the order the scorer runs
// them: the facts of the node on entry, then, for a fully scored move, the
// base score and three rule stages that adjust its working score.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "search/ordering/general/general_scorer_state.h"
#include "search/ordering/white_move_sort_facts.h"

// The facts of the node on entry (general_scorer_entry.cpp): the pinned white
// pieces, the first black pawn, safe mode, the marked-capture fact, the
// safe-promotion scan and every later fact in its order. `moves` is the list
// being scored (the hand-over list is already set to it).
void CollectGeneralScorerFacts(TChessboard& node, int count, const TMove* moves, const WhiteMoveSortFacts& facts,
                               TGeneralScorerFacts& g);

// Adjustments by capture, piece and line (general_scorer_capture_rules.cpp).
// Ended: the stage wrote byte 3 itself.
TScoreOutcome ApplyCapturePieceLineRules(TChessboard& node, const WhiteMoveSortFacts& facts,
                                         const TGeneralScorerFacts& g, TGeneralScoredMove& m, uint8_t& byte3);

// Adjustments by heuristics, material and rooks
// (general_scorer_material_rules.cpp). It may set bit 0x200 of the node's
// m_nFlags112 and the problem's safe mode.
TScoreOutcome ApplyHeuristicMaterialRules(TChessboard& node, const WhiteMoveSortFacts& facts,
                                          const TGeneralScorerFacts& g, TGeneralScoredMove& m, uint8_t& byte3);

// Where a move enters the last stage: every rule (a fully scored move), or,
// for a move of value 0, the two-rooks test (net off) or the final stage
// (net on).
enum class TEndgameRulesEntry : uint8_t { AllRules, TwoRooksTest, FinalStage };

// Endgame nets and final factors (general_scorer_endgame_rules.cpp). Restart:
// the two-rooks test found a net while it was off; the cut file and rank are
// left in g.chCutFile and g.chCutRank and the caller starts its loop again.
TScoreOutcome ApplyEndgameRulesAndFactors(TChessboard& node, const WhiteMoveSortFacts& facts,
                                          TGeneralScorerFacts& g, TGeneralScoredMove& m, uint8_t& byte3,
                                          TEndgameRulesEntry entry);
