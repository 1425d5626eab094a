// The rules of the endgame pass chosen by the moving piece: bishop and queen,
// knight, pawn and king moves.
#include "search/ordering/endgame_pass_stages.h"

// interim: the rules by moving piece are not built; they add nothing.
void ApplyEndgamePieceRules(TChessboard&, const WhiteMoveSortFacts&, const TEndgamePathFacts&, TEndgamePassFacts&,
                            TEndgameMoveScore&) {}
