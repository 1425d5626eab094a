// The pawn-race, lone-queen and black-pawn rules of the endgame pass.
#include "search/ordering/endgame_pass_stages.h"

// interim: the pawn-race, lone-queen and black-pawn rules are not built; they
// add nothing and never ask for a restart.
EEndgameRuleFlow ApplyEndgamePawnRaceRules(TChessboard&, const WhiteMoveSortFacts&, const TEndgamePathFacts&,
                                           TEndgamePassFacts&, TEndgameMoveScore&) {
    return EEndgameRuleFlow::Continue;
}
