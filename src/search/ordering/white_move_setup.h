// The set-up of the White-move ordering: the per-call facts its scorers read,
// the heuristics it may switch on or off for the node, and the choice between
// the general scorer and the endgame path.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/ordering/white_move_sort_facts.h"

enum class TWhiteMoveScorer : uint8_t { General, Endgame };

// Fills `facts` for the attacker node, may switch SH_DONTLETFIGUREUNBLOCK
// (with SH_KEYSQUARE and the remote-king mode) on or off for the node, and
// returns the scorer to run. Sets the search data's m_bGeneralScoring to 1 for
// the general scorer and to 0 for the endgame path. `shallowDepth` is the
// attacker level's own flag (false for every other caller); when
// `unblockSwitchedOn` is given, it is set to 1 if SH_DONTLETFIGUREUNBLOCK was
// switched on for the node and stays on (never cleared here).
TWhiteMoveScorer SetUpWhiteMoveSort(TChessboard& node, WhiteMoveSortFacts& facts, bool shallowDepth,
                                    uint8_t* unblockSwitchedOn);

// After the general scorer at the root: the list is handed to the endgame path
// when it holds `kept` >= 16 moves, at most 3 pieces other than kings and pawns
// stand on the board, the longest run of equal scores (`longestRun`) exceeds
// seven tenths of the list and the first move `first` gives no check.
bool IsRootEndgameHandOver(TChessboard& node, int kept, int longestRun, const TMove& first);
