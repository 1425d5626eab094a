// The later rule groups of the endgame pass (common, rook and queen rules;
// rules by moving piece; pawn-race, lone-queen and black-pawn rules; race,
// reply, stored-move and rook-file rules).
#include "search/ordering/endgame_pass_stages.h"

// interim: the later rule groups are not built; they add nothing to the
// scores and never ask for a restart.
bool ApplyEndgameRuleGroups(TChessboard&, const WhiteMoveSortFacts&, const TEndgamePathFacts&, TEndgamePassFacts&,
                            TEndgameMoveScore&) {
    return false;
}
