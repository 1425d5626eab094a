// The attacker level of the single-queen root search, which Black's level of
// the queen search calls below each reply.
#pragma once
#include <cstdint>

struct TChessboard;

// 1 White mates within the node's plies by the queen search, 0 no mate, -1
// doubtful.
// interim: the single-queen root search is not built; every node is
// doubtful (-1), so no line below it counts as mated.
int8_t SearchRootMove(TChessboard* node, uint8_t flag);
