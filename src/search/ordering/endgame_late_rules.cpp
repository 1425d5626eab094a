// The last rule groups of the endgame pass before the no-move table: the race
// average, the king's routes, the black pawn's next step, the stored moves,
// the short mate after a queen promotion and the rook-file patterns.
#include "search/ordering/endgame_pass_stages.h"

// interim: the race, reply, stored-move and rook-file rules are not built;
// they add nothing.
void ApplyEndgameLateRules(TChessboard&, const WhiteMoveSortFacts&, const TEndgamePathFacts&, TEndgamePassFacts&,
                           TEndgameMoveScore&, bool) {}
