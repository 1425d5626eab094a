// The facts of the endgame path of the White-move ordering that the scoring
// pass reads (the lone queen's targets, the black pawns that run, the
// advanced black pawn and White's promotion threat), and the root probe: a
// short iterative mate search at the root of thin endings.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "search/ordering/endgame/endgame_pass_state.h"
#include "search/ordering/white_move_sort_facts.h"

// The facts of the advanced black pawn e.chAdvancedBlackPawn (-1 none):
// whether it outruns the white king, whether a white piece can reach its
// path, its file and rank, the white men that take on its promotion square
// from the 2nd rank, whether it can be stopped and whether White attacks it.
void CollectAdvancedBlackPawnFacts(TChessboard& node, TEndgamePathFacts& e);

// The mate search of one budget of the root probe: nonzero when White mates
// the node within `plies` plies (odd), the first move written to `move`.
using TRootProbeSearch = uint8_t (*)(TChessboard& node, int plies, TMove& move);

// The root probe, run by the pass's facts once the hunted-knight facts are
// known: at the root, with one white piece, no black pawn and the probe not
// suppressed, and unless a global register in memory answers the position
// type, it tries the odd budgets 1, 3, 5, ... up to half the plies left and
// stops at the first mate (e.bRootProbeMove, e.mvRootProbe). Each failed
// budget empties the problem's temporary register. A null search stands for
// the solving search.
void RunEndgameRootProbe(TChessboard& node, const WhiteMoveSortFacts& facts, TEndgamePathFacts& e,
                         TRootProbeSearch search = nullptr);
