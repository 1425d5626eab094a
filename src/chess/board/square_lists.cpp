#include "chess/board/square_lists.h"

void SquareList23::Merge(const SquareList23& source) {
    if (m_nCount == 0) {
        *this = source;
        return;
    }
    for (int i = 0; i < source.m_nCount; ++i)
        if (!Contains(source.m_aSquares[i])) m_aSquares[m_nCount++] = source.m_aSquares[i];
}

bool SquareList23::Equals(const SquareList23& other) const {
    if (m_nCount != other.m_nCount) return false;
    for (int i = 0; i < m_nCount; ++i)
        if (!other.Contains(m_aSquares[i])) return false;
    return true;
}

bool TMoveList::Contains(const TMove& m) const {
    for (const TMove& x : m_vMoves)
        if (IsSameMove(x, m)) return true;
    return false;
}

void AddMoveIfMissing(TMoveList& list, const TMove& move) {
    if (list.m_bUnique && list.Contains(move)) return;
    list.m_vMoves.push_back(move);
}
