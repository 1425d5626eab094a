// The scoring stages of the White-move ordering behind its frame, until the
// scorers exist.
// interim: the endgame facts and the endgame scorer are not built; the
// stand-ins leave the moves in the order they were generated and drop none.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "search/ordering/tablebase_moves.h"
#include "search/ordering/white_move_setup.h"
#include "search/ordering/white_move_sort_facts.h"

// interim: no endgame facts.
void CollectEndgameFacts(TChessboard& node, WhiteMoveSortFacts& facts);
// interim: writes score 0 into byte 3 of every move; returns the count.
int ScoreWhiteMovesEndgame(TChessboard& node, int count, TMove* moves, WhiteMoveSortFacts& facts);
