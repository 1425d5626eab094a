// The quick test that the defender level makes on a position after a Black
// reply before it searches it with all its plies: a quicker-mate search with
// the budget the position allows and, when that finds nothing and the budget
// was small, a few kinds of forcing White moves (queen promotions, queen
// moves into the opposition, checks and threats, captures of the black queen
// or of a freshly promoted piece), each proved by short quicker-mate searches
// after every Black reply.
#pragma once

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "search/findmate/quicker_mate_budget.h"

namespace additional_moves_detail {
// The search behind the inline front below.
bool SearchWithAdditionalMoves(TChessboard* node);
} // namespace additional_moves_detail

// White to move. True when a mate was proved; the node is unchanged. False at
// once while a short-mate probe runs. Inline for the commonest call, a
// one-ply node whose budget is 0: the additional moves need a budget and more
// plies, so only the empty budgeted call's bookkeeping is left to do.
inline bool LookForQuickerMateWithAdditionalMoves(TChessboard* node) {
    if (node->m_pSearchData->m_nShortMateNesting != 0) return false;
    if (EndsAsEmptyOnePlyCall(*node)) return false;
    return additional_moves_detail::SearchWithAdditionalMoves(node);
}
