// The common rules of the endgame pass and the rules of rook and queen moves.
#include "search/ordering/endgame_pass_stages.h"

// interim: the knight-hunt facts are not collected; they stay at their
// "none" values.
void CollectKnightHuntFacts(TChessboard&, TEndgamePassFacts&) {}

// interim: the common, rook and queen rules are not built; they add nothing.
void ApplyEndgameCommonRules(TChessboard&, const WhiteMoveSortFacts&, const TEndgamePathFacts&, TEndgamePassFacts&,
                             TEndgameMoveScore&) {}
