#include "search/analysers/candidate/line_repetition.h"

#include "problems/problem.h"
#include "search/findmate/repetition.h"

namespace {

// The first position three, five, seven or nine plies above `start` that is
// the same as `start`, every move passed on the way up being reversible
// (start's own move excepted). `found` is null and `beyond` true when the walk
// passed nine plies without one; both empty when a move or a parent failed.
struct TTempoWalk {
    const TChessboard* found = nullptr;
    bool beyond = false;
};

TTempoWalk WalkTempo(const TChessboard& start) {
    TTempoWalk walk;
    const TChessboard* x = start.m_pPrev;
    if (!x) return walk;
    for (int above = 3; above <= 9; above += 2) {
        for (int k = 0; k < 2; ++k) {
            if (!x->m_pPrev || !IsReversible(*x)) return walk;
            x = x->m_pPrev;
        }
        if (IsSamePosition(*x, start)) {
            walk.found = x;
            return walk;
        }
    }
    walk.beyond = true;
    return walk;
}

// The identical position counts: the other side to move, plies left within
// the stipulation and not 0.
bool CountsForTempo(const TChessboard& candidate, const TChessboard& start) {
    const uint16_t p = candidate.m_nPlies;
    return ((p ^ start.m_nPlies) & 1) && p != 0 && p <= start.m_pProblem->m_nPliesCopy;
}

} // namespace

bool RepeatsEarlierPosition(const TChessboard& node, ECastlingCompared compared) {
    return FindEarlierOccurrence(node, compared) != nullptr;
}

uint16_t GetChildTempoMark(const TChessboard& child) {
    if (!child.m_pPrev || !child.m_pPrev->m_pPrev || !IsReversible(child)) return 0;
    const TTempoWalk walk = WalkTempo(child);
    if (walk.found) return CountsForTempo(*walk.found, child) ? walk.found->m_nPlies : 0;
    return walk.beyond ? 1 : 0;
}

uint8_t GetNodeTempoMark(const TChessboard& node) {
    if (!node.m_pPrev) return 0;
    if (node.m_nPlies < node.m_nRootPlies && !IsReversible(node)) return 0;
    const TTempoWalk walk = WalkTempo(node);
    if (walk.found) return CountsForTempo(*walk.found, node) ? 1 : 0;
    return walk.beyond ? 1 : 0;
}

TTempoMarks GetTempoMarks(const TChessboard& child) {
    TTempoMarks marks;
    marks.nChild = GetChildTempoMark(child);
    if (marks.nChild == 0 && child.m_pPrev) marks.nNode = GetNodeTempoMark(*child.m_pPrev);
    return marks;
}
