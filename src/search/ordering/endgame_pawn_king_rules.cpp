// The endgame pass's rules for pawn moves and for king moves.
#include "search/ordering/endgame_pass_stages.h"

// interim: the pawn rules are not built; they add nothing.
void ApplyEndgamePawnRules(TChessboard&, const WhiteMoveSortFacts&, const TEndgamePathFacts&, TEndgamePassFacts&,
                           TEndgameMoveScore&) {}

// interim: the king rules are not built; they add nothing.
void ApplyEndgameKingRules(TChessboard&, const WhiteMoveSortFacts&, const TEndgamePathFacts&, TEndgamePassFacts&,
                           TEndgameMoveScore&) {}
