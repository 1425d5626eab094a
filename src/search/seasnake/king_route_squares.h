// Which squares the white king may use on its sea-snake route, and by which
// path it can walk there: the placement test (the king put on a square, is
// every black reply answered?), the square classification that lets a square
// guarded only by black pawns wait until the king has taken them, and the
// fallback map of the timed route search, stored in the problem's position
// cache and followed by the route step.
#pragma once
#include <cstdint>

#include "chess/board/position_cache.h"
#include "chess/board/square_lists.h"

struct TChessboard;
struct SeaSnakeRecord;

// May the white king use (file, rank)? 1 when the square is free for it at
// once (empty, a black pawn, the king's own square, or the guarding piece on
// the second pendulum square; not attacked with the king lifted) and the
// form's placement test passes; 0 otherwise. A square that only unpinned
// black pawns attack, whose own squares are usable, sets `flag` (when given)
// to the answer for the square with those pawns gone. Form F (0 to 3) asks
// placement form F + 1 (each form recurses into itself); `list` (may be null)
// collects the king's answering squares as the placement test gives them.
template <int Form>
uint8_t ExpandKingRouteSquares(TChessboard& node, int file, int rank, const SeaSnakeRecord& route,
                               SquareList23* list, uint8_t* flag);
extern template uint8_t ExpandKingRouteSquares<0>(TChessboard&, int, int, const SeaSnakeRecord&,
                                                  SquareList23*, uint8_t*);
extern template uint8_t ExpandKingRouteSquares<1>(TChessboard&, int, int, const SeaSnakeRecord&,
                                                  SquareList23*, uint8_t*);
extern template uint8_t ExpandKingRouteSquares<2>(TChessboard&, int, int, const SeaSnakeRecord&,
                                                  SquareList23*, uint8_t*);
extern template uint8_t ExpandKingRouteSquares<3>(TChessboard&, int, int, const SeaSnakeRecord&,
                                                  SquareList23*, uint8_t*);

// The fallback analysis of the timed route search: every square classified
// by the form's ExpandKingRouteSquares (the target 1, the pendulum squares 0,
// the squares the sea-snake activation moves lead to opened), the waiting
// squares joined, the map stored in the problem's position cache under the
// pendulum squares and the target, and the route step deepened over the
// cached entry into the description's route result (255: none). A map that a
// stop or hand-over cut short is neither stored nor used (result 255).
// `openedMap` receives the lists of the joined squares; `squareMap` the
// 64-square map.
template <int Form>
void BuildKingRouteSquareMap(TChessboard& node, SeaSnakeRecord& route, KingRouteOutputMap& openedMap,
                             int8_t* squareMap);
extern template void BuildKingRouteSquareMap<1>(TChessboard&, SeaSnakeRecord&, KingRouteOutputMap&, int8_t*);
extern template void BuildKingRouteSquareMap<2>(TChessboard&, SeaSnakeRecord&, KingRouteOutputMap&, int8_t*);
extern template void BuildKingRouteSquareMap<3>(TChessboard&, SeaSnakeRecord&, KingRouteOutputMap&, int8_t*);
