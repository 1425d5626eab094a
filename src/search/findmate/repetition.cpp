#include "search/findmate/repetition.h"

#include <cstring>

#include "chess/board/castling.h"
#include "problems/problem.h"
#include "chess/board/piece_kinds.h"

namespace {

bool BlackCastlingAgrees(const TChessboard& a, const TChessboard& b) {
    auto castlingBoard = [](const TChessboard& n) {
        return n.m_aBoard[60] == BK && (n.m_aBoard[56] == BR || n.m_aBoard[63] == BR);
    };
    if (!castlingBoard(a) || !castlingBoard(b)) return true;
    constexpr uint8_t kBlack = CASTLE_BLACK_KINGSIDE | CASTLE_BLACK_QUEENSIDE;
    return (CastlingRights(a) & kBlack) == (CastlingRights(b) & kBlack);
}

} // namespace

bool IsSamePosition(const TChessboard& a, const TChessboard& b, ECastlingCompared compared) {
    if (std::memcmp(a.m_aBoard, b.m_aBoard, 64) != 0) return false;
    return compared == ECastlingCompared::Black ? BlackCastlingAgrees(a, b)
                                                : CastlingRights(a) == CastlingRights(b);
}

// The mover is read on the parent's board, not the piece now on the to-square:
// a quiet promotion puts a piece there, but a pawn went and no earlier position
// can be reached again, so the walks stop at it rather than passing on.
bool IsReversible(const TChessboard& node) {
    const TMove& m = node.m_LastMove;
    if (m.IsNull()) return true;
    const TChessboard& parent = *node.m_pPrev;
    return !IsPawnCode(parent.m_aBoard[m.from]) && parent.m_aBoard[m.to] == EMPTY;
}

namespace {

// The position two plies above x through reversible moves; null when the
// line ends or a move on the way cannot be taken back.
const TChessboard* TwoPliesUp(const TChessboard* x) {
    for (int k = 0; k < 2; ++k) {
        if (!x->m_pPrev || !IsReversible(*x)) return nullptr;
        x = x->m_pPrev;
    }
    return x;
}

// From `x`, two plies at a time, to the first position equal to the node's
// that `counts` accepts (x itself is not compared).
template <typename Accept>
const TChessboard* WalkOn(const TChessboard* x, const TChessboard& node, Accept counts,
                          ECastlingCompared compared = ECastlingCompared::Black) {
    while ((x = TwoPliesUp(x)) != nullptr)
        if (IsSamePosition(*x, node, compared) && counts(*x)) return x;
    return nullptr;
}

// Walks up two plies at a time from four plies above the node, through
// reversible moves only, to the first equal position that `counts` accepts.
template <typename Accept>
const TChessboard* WalkToEarlierPosition(const TChessboard& node, Accept counts,
                                         ECastlingCompared compared = ECastlingCompared::Black) {
    const TChessboard* x = TwoPliesUp(&node);
    return x ? WalkOn(x, node, counts, compared) : nullptr;
}

} // namespace

bool IsRepetitionPlyCount(uint16_t plies, const TChessProblem* problem) {
    return plies != 0 && problem && plies < problem->m_nPliesCopy;
}

const TChessboard* FindEarlierOccurrence(const TChessboard& node, ECastlingCompared compared) {
    const TChessProblem* problem = node.m_pProblem;
    return WalkToEarlierPosition(
        node, [problem](const TChessboard& x) { return IsRepetitionPlyCount(x.m_nPlies, problem); },
        compared);
}

bool MayChildRepeatEarlierPosition(const TChessboard& node) {
    const TChessboard* x = &node;
    for (int k = 0; k < 3; ++k, x = x->m_pPrev)
        if (!x->m_pPrev || !IsReversible(*x)) return false;
    return true;
}

const TChessboard* FindNearestEarlierPosition(const TChessboard& node) {
    return WalkToEarlierPosition(node, [](const TChessboard&) { return true; });
}

void TEarlierPositions::Collect(const TChessboard& node) {
    m_nCount = 0;
    m_bWalkOn = false;
    // A child's walk steps over its own move and the node's before it reaches
    // the first position it compares.
    if (!node.m_pPrev || !IsReversible(node)) return;
    const TChessboard* x = node.m_pPrev;
    while ((x = TwoPliesUp(x)) != nullptr) {
        if (m_nCount == kRoom) {
            m_bWalkOn = true;
            return;
        }
        m_apCandidates[m_nCount++] = x;
    }
}

template <typename Accept>
const TChessboard* TEarlierPositions::First(const TChessboard& child, Accept counts) const {
    if (m_nCount == 0 || !IsReversible(child)) return nullptr;
    for (uint8_t i = 0; i < m_nCount; ++i)
        if (IsSamePosition(*m_apCandidates[i], child) && counts(*m_apCandidates[i])) return m_apCandidates[i];
    return m_bWalkOn ? WalkOn(m_apCandidates[kRoom - 1], child, counts) : nullptr;
}

const TChessboard* TEarlierPositions::Nearest(const TChessboard& child) const {
    return First(child, [](const TChessboard&) { return true; });
}

const TChessboard* TEarlierPositions::Occurrence(const TChessboard& child) const {
    const TChessProblem* problem = child.m_pProblem;
    return First(child,
                 [problem](const TChessboard& x) { return IsRepetitionPlyCount(x.m_nPlies, problem); });
}
