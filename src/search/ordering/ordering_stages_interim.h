// The scoring stages of the White-move ordering behind its frame, until the
// scorers exist.
// interim: the general scorer is not built; its stand-in leaves the moves in
// the order they were generated and drops none.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "search/ordering/tablebase_moves.h"
#include "search/ordering/white_move_setup.h"
#include "search/ordering/white_move_sort_facts.h"

// interim: scores nothing, keeps every move in its place; returns the count.
// `endgameHandOver` is never set.
int ScoreWhiteMovesGeneral(TChessboard& node, int count, TMove* moves, WhiteMoveSortFacts& facts,
                           uint8_t& hintCounter, bool& endgameHandOver);
