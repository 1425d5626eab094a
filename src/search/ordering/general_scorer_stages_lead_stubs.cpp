// LEAD-ONLY scaffolding, deleted before merge.
#include "search/ordering/general_scorer_stages.h"
void CollectGeneralScorerFacts(TChessboard& node, int, const TMove*, const WhiteMoveSortFacts& facts, TGeneralScorerFacts& g) { g.bSafeMode = facts.bSafeMode; }
TScoreOutcome ApplyCapturePieceLineRules(TChessboard&, const WhiteMoveSortFacts&, const TGeneralScorerFacts&, TGeneralScoredMove&, uint8_t&) { return TScoreOutcome::Continue; }
TScoreOutcome ApplyHeuristicMaterialRules(TChessboard&, const WhiteMoveSortFacts&, const TGeneralScorerFacts&, TGeneralScoredMove&, uint8_t&) { return TScoreOutcome::Continue; }
TScoreOutcome ApplyEndgameRulesAndFactors(TChessboard&, const WhiteMoveSortFacts&, TGeneralScorerFacts&, TGeneralScoredMove&, uint8_t&, TEndgameRulesEntry) { return TScoreOutcome::Continue; }
