// The square classification and the fallback analysis of the white king's
// sea-snake route that the timed king-route search calls, one pair per form.
// interim: stand-ins with the least behaviour the route search relies on;
// the sea-snake route squares replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/position_cache.h"
#include "chess/board/square_lists.h"

struct TChessboard;
struct SeaSnakeRecord;

// interim: the class of (file, rank) for the white king of the description:
// 1 (open) when the square holds nothing but a black pawn (or the guarding
// piece on the second pendulum square) and, with the white king lifted,
// Black does not attack it; otherwise 0, with `flag` raised when only black
// pawns attack it. The placement test of the king on the square (every
// black reply answered) is missing, and no square is listed in `list`.
template <int Form>
uint8_t ExpandKingRouteSquares(TChessboard& node, int file, int rank, const SeaSnakeRecord& route,
                               SquareList23& list, uint8_t* flag);

// interim: the fallback analysis with the tracked pieces' squares opened is
// not built: every square of `squareMap` is left undecided (-1) and the
// route result is 255 (no route).
template <int Form>
void BuildKingRouteSquareMap(TChessboard& node, SeaSnakeRecord& route, KingRouteOutputMap& openedMap,
                             int8_t* squareMap);
