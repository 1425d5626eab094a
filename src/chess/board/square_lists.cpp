#include "chess/board/square_lists.h"

void SquareList23::Merge(const SquareList23& source) {
    if (m_nCount == 0) {
        *this = source;
        return;
    }
    for (int i = 0; i < source.m_nCount && i < 23; ++i)
        Add(source.m_aSquares[i]);
}

bool SquareList23::Equals(const SquareList23& other) const {
    if (m_nCount != other.m_nCount) return false;
    for (int i = 0; i < m_nCount; ++i)
        if (!other.Contains(m_aSquares[i])) return false;
    return true;
}

bool MoveVectorContains(const std::vector<TMove>& moves, int from, int to, uint8_t promo) {
    const TMove wanted = MakeMove4(from, to, promo);
    for (const TMove& m : moves)
        if (IsSameMove(m, wanted)) return true;
    return false;
}

void AddMoveIfMissing(TMoveList& list, const TMove& move) {
    if (list.m_bUnique && MoveVectorContains(list.m_vMoves, move.from, move.to, move.promo)) return;
    list.m_vMoves.push_back(move);
}
