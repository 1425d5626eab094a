// Builds test positions from a short piece list without the set-up check.
#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The square number (a1 = 0) of a name such as "e4".
inline int Sq(const char* name) {
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

// Moves as (from, to, promotion) triples, for comparing lists in tests.
using MoveTuple = std::tuple<int, int, int>;
inline MoveTuple M(const char* from, const char* to, int promo = 0) {
    return {Sq(from), Sq(to), promo};
}
inline std::vector<MoveTuple> Tuples(const TMove* list, int n) {
    std::vector<MoveTuple> out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(list[i].from, list[i].to, list[i].promo);
    return out;
}

// Empties the board and places pieces written as "Ke1 Qd1 ke8 pa7" (upper case
// White, lower case Black) with PutPiece, so counts, king fields and slots stay
// in step; the slots are marked complete when they hold every white line piece
// and knight. The black king's edge distance goes into m_nFlags114 and both
// check states are set to -1.
void PlacePieces(TChessboard& board, const std::string& pieces);

// A free-standing record (no search data) with the pieces placed as by PlacePieces.
TChessboard BoardWithPieces(const std::string& pieces);

// Writes the pieces into m_aBoard alone (every other square empty), leaving
// the derived fields as they were.
void WriteSquares(TChessboard& board, const std::string& pieces);

// The same position built from square codes (64 bytes, a1 first).
void PlaceSquares(TChessboard& board, const uint8_t* squares);
