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

bool IsSamePosition(const TChessboard& a, const TChessboard& b) {
    return std::memcmp(a.m_aBoard, b.m_aBoard, 64) == 0 && BlackCastlingAgrees(a, b);
}

bool IsReversible(const TChessboard& node) {
    const TMove& m = node.m_LastMove;
    if (m.IsNull()) return true;
    const TChessboard& parent = *node.m_pPrev;
    return !IsPawnCode(parent.m_aBoard[m.from]) && parent.m_aBoard[m.to] == EMPTY;
}

namespace {

// Walks up two plies at a time from four plies above the node, through
// reversible moves only, to the first equal position that `counts` accepts.
template <typename Accept>
const TChessboard* WalkToEarlierPosition(const TChessboard& node, Accept counts) {
    const TChessboard* x = &node;
    for (int stepped = 0;;) {
        for (int k = 0; k < 2; ++k) {
            if (!x->m_pPrev || !IsReversible(*x)) return nullptr;
            x = x->m_pPrev;
        }
        stepped += 2;
        if (stepped < 4) continue;
        if (IsSamePosition(*x, node) && counts(*x)) return x;
    }
}

} // namespace

const TChessboard* FindEarlierOccurrence(const TChessboard& node) {
    const uint16_t bound = node.m_pProblem->m_nPliesCopy;
    return WalkToEarlierPosition(node, [bound](const TChessboard& x) { return x.m_nPlies != 0 && x.m_nPlies <= bound; });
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
