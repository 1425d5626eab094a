// The composer's hints that White's move ordering follows: sort indications
// by move number and the problem's preferred-move table.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "problems/sort_indications.h"

// The sort indication that `move` matches at `node`, looked up under
// `moveNumber` and then under 0 (any move number): 1 a plain hint, -1 a hint
// to sort the move last ('~'), 0 none. `child` is the position after the
// move (its check state, and the earlier moves of a hint read from text); with
// no child the move gives no check.
int MatchSortIndication(const TChessboard& node, const TSortIndicationMap& map, int16_t moveNumber,
                        const TMove& move, const TChessboard* child);

// The problem's preferred-move table names `move` for its from-square (the
// piece and the to-square), with its black-king square unset or the black
// king's square.
bool MatchesPreferredMove(const TChessboard& node, const TMove& move);
