// Fixed-size square lists with a trailing count byte, and the move list
// that can refuse duplicates.
#pragma once
#include <cstdint>
#include <vector>

#include "chess/notation/move.h"

template <int N> struct TSquareList {
    uint8_t m_aSquares[N];
    uint8_t m_nCount;

    // Place of the square in the list, appending it first when missing.
    // A full list stays as it is and answers -1 for a square it lacks: the
    // callers fill these lists from board scans that can outgrow them.
    int Add(uint8_t square) {
        for (int i = 0; i < m_nCount; ++i)
            if (m_aSquares[i] == square) return i;
        if (m_nCount >= N) return -1;
        m_aSquares[m_nCount] = square;
        return m_nCount++;
    }
    bool IsFull() const { return m_nCount >= N; }
    bool Contains(uint8_t square) const {
        for (int i = 0; i < m_nCount; ++i)
            if (m_aSquares[i] == square) return true;
        return false;
    }
    void Clear() { m_nCount = 0; }
    int Count() const { return m_nCount; }
    uint8_t operator[](int i) const { return m_aSquares[i]; }
};

struct SquareList23 : TSquareList<23> {
    // An empty target becomes a copy of the source; otherwise the missing
    // squares of the source are appended in its order while room lasts.
    void Merge(const SquareList23& source);
    // Same count and every square of one in the other.
    bool Equals(const SquareList23& other) const;
};
struct SquareList64 : TSquareList<64> {};


static_assert(sizeof(SquareList23) == 24);
static_assert(sizeof(SquareList64) == 65);

// A growable move list; while m_bUnique is set, AddMoveIfMissing keeps it
// free of equal moves (IsSameMove).
struct TMoveList {
    std::vector<TMove> m_vMoves;
    uint8_t m_bUnique = 0;

    size_t size() const { return m_vMoves.size(); }
    bool empty() const { return m_vMoves.empty(); }
    const TMove& operator[](size_t i) const { return m_vMoves[i]; }
    TMove& operator[](size_t i) { return m_vMoves[i]; }
    auto begin() const { return m_vMoves.begin(); }
    auto end() const { return m_vMoves.end(); }
    void clear() { m_vMoves.clear(); }
    void push_back(const TMove& m) { m_vMoves.push_back(m); }
};

// The vector holds a move with these from and to squares and this promotion
// kind (marks and score ignored).
bool MoveVectorContains(const std::vector<TMove>& moves, int from, int to, uint8_t promo);

void AddMoveIfMissing(TMoveList& list, const TMove& move);
