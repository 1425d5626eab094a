// Square arithmetic shared by the legality filters, the heuristics and the
// king-route searches: betweenness on a line, the squares next to two squares
// two king steps apart, and the shortcut test of a white king's walk.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// s lies strictly between t and u on one rank, file or diagonal.
uint8_t IsSquareBetween(int s, int t, int u);

// Clears the list, then writes the squares next to both a and z, which must be
// exactly two king steps apart, in a fixed order (see the definition).
void ListCommonNeighbourSquares(int a, int z, SquareList23& list);

// Could the white king's walk have reached s by a shorter way? Looks at the
// first `count` squares of the route: one within a king step of s, or (except
// the last of them) two steps away with a common neighbour that holds no white
// piece and that Black does not attack. A common neighbour that `barred`
// (when given: one byte per square, 1 barred) keeps the king off is no way
// through.
bool HasRouteShortcut(const TChessboard& board, const uint8_t* route, int count, int s,
                      const uint8_t* barred = nullptr);
