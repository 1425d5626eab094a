#include "search/ordering/endgame_pass_needs_interim.h"

#include "search/ordering/endgame_pass_stages.h"

// interim: black-king walk to a bishop not built; no walk found.
uint8_t BlackKingStepsToBishop(TChessboard&, int, int) {
    return 255;
}

// interim: the endgame path's facts are not on this branch yet; none collected.
void CollectEndgamePathFacts(TChessboard&, WhiteMoveSortFacts&, TEndgamePathFacts&) {}

// interim: the pass's second group of facts is not on this branch yet.
void CollectEndgamePassFacts2(TChessboard&, const TMove*, int, const WhiteMoveSortFacts&, const TEndgamePathFacts&,
                              TEndgamePassFacts&) {}

// interim: the balance, check and threat rules are not on this branch yet; nothing added.
void ApplyEndgameBalanceRules(TChessboard&, const WhiteMoveSortFacts&, const TEndgamePathFacts&, TEndgamePassFacts&,
                              TEndgameMoveScore&) {}
