// The largest ply budget of the quicker-mate searches that ask the position
// (the bounded probe of the best-defence analysis and the search with
// additional moves): smaller where the heuristics or the material make a long
// quicker mate unlikely, larger after White took the black queen or promoted
// with the other officers stuck.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"

struct TQuickerMateBudget {
    uint16_t plies; // the largest budget
    bool giveUp;    // the search is not to be made at all
};

// Node with White to move; reads the search data's quicker-mate nesting as
// the calling search has raised it.
TQuickerMateBudget GetQuickerMateBudget(TChessboard& node);

// The budget is 0 without asking the rest of the rule: a one-ply node (most
// of the calls) starts from 0, which only the sweeping-rook, one-colour and
// zugzwang heuristics or a queen promotion just played can raise, and which
// every cap of the rule leaves as it is. Inline so that the callers' common
// case costs no call.
inline bool IsOnePlyBudgetZero(const TChessboard& b) {
    if (b.m_nPlies != 1 || (b.m_nHeuristics & (SH_SWEEPINGWHITEROOK | SH_ONECOLORPLAYPOSSIBLE | SH_ZUGZWANG)))
        return false;
    const TChessboard* parent = b.m_pPrev;
    return !(parent && (parent->m_LastMove.promo & PROMO_KIND_MASK) == PROMO_QUEEN);
}

// What an outermost call that searches nothing leaves in the search data:
// its node and plies as the quicker-mate root, no saved or added moves.
inline void NoteEmptyOutermostCall(TChessboard& node) {
    TSearchData& sd = *node.m_pSearchData;
    sd.m_shQuickerMateSavedMoves = 0;
    sd.m_shAdditionalMoves = 0;
    sd.m_nQuickerMateRootPlies = node.m_nPlies;
    sd.m_pQuickerMateRoot = &node;
}

// The call within the budget rule ends at once on a node whose one-ply
// budget is 0: true after writing what such a call leaves behind (only the
// outermost call writes anything).
inline bool EndsAsEmptyOnePlyCall(TChessboard& node) {
    if (!IsOnePlyBudgetZero(node)) return false;
    if (node.m_pSearchData->m_nQuickerMateNesting == 0) NoteEmptyOutermostCall(node);
    return true;
}
