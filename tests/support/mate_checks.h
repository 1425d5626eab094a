// Mate in one by brute force: every white move played, every black reply tried.
#pragma once
#include <string>

#include "chess/board.h"

// Some white move, played with the replay form, checks and leaves Black no
// legal reply. Uses the node's next two stack records.
bool MateByEveryMove(TChessboard& node);

// IsMateInOne may decline without trying moves when its king-zone pre-test applies.
bool MateInOnePreTestApplies(const TChessboard& node);

struct MateWalkStats {
    int asked = 0, mates = 0, declined = 0, failures = 0;
    std::string first; // the last move into the first node that disagrees
};
// At every node with White to move of the tree below `node` (to `depth`
// plies), IsMateInOne against MateByEveryMove: a claimed mate must be real,
// and where the pre-test does not apply the two must agree.
void CompareMateInOneOverTree(TChessboard& node, int depth, MateWalkStats& stats);
