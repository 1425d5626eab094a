#include "solver/moves_towards_position.h"

// interim: no moves are found until the root drivers' search exists.
void FindMovesTowardsPosition(const TChessboard&, const TChessboard&, const TFirstMoveEntry&, std::set<uint32_t>&) {}
