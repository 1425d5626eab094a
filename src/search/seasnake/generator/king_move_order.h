// Ordering of the sea-snake generator's candidate moves: each move's byte 3
// gets a signed score, lowest first, so that king steps along the route to
// the pendulum, safe pawn captures and answers to threats come first. The
// full form also hunts black pawns with route estimates after pawn pushes;
// the simple form has the same frame without them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Scores and sorts moves[0..count) of a node with White to move. `target`
// is the square the king step aims at, `reference` the reference (approach)
// square, `preferred` the square next to the target the king should take
// (255: none each); `map` marks the king's allowed route (value >= 1). The
// two trailing bytes are read by neither form. Returns the count.
uint8_t OrderSeaSnakeKingMoves(TChessboard& node, uint8_t count, TMove* moves, uint8_t target, uint8_t reference,
                               uint8_t preferred, const int8_t* map, uint8_t extra1, uint8_t extra2);
uint8_t OrderSeaSnakeKingMovesSimple(TChessboard& node, uint8_t count, TMove* moves, uint8_t target,
                                     uint8_t reference, uint8_t preferred, const int8_t* map, uint8_t extra1,
                                     uint8_t extra2);

// King steps from `start` via the black pawn on `pawn` (taken there) to
// `target`, estimated over the route records before and after the pawn's
// push; 255 when none.
uint8_t EstimateRouteViaPawn(TChessboard& node, uint8_t start, uint8_t pawn, uint8_t target);
// Over the single pushes of the black pawns: the longest king route from
// `target` to the route step of the pushed position, less one; 255 none,
// 254 when some push leaves no route.
uint8_t LongestRouteAfterPawnPush(TChessboard& node, uint8_t target);
