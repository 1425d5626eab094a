// The endgame pass's rules for bishop and queen moves and for knight moves.
#include "search/ordering/endgame_pass_stages.h"

// interim: the bishop and queen rules are not built; they add nothing.
void ApplyEndgameBishopQueenRules(TChessboard&, const WhiteMoveSortFacts&, const TEndgamePathFacts&,
                                  TEndgamePassFacts&, TEndgameMoveScore&) {}

// interim: the knight rules are not built; they add nothing.
void ApplyEndgameKnightRules(TChessboard&, const WhiteMoveSortFacts&, const TEndgamePathFacts&, TEndgamePassFacts&,
                             TEndgameMoveScore&) {}
