// Squares of the sea-snake manoeuvre: the recursive step of the white king's
// route over a cached route analysis, the tempo test of the king's walk to
// the approach square, and the finders that propose the squares of the
// sea-snake description. Every square they change is put back.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/position_cache.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

struct SeaSnakeRecord;

// The king's walk of `steps` steps from `from` over the entry's squares: the
// successors the entry lists for a square (any neighbour when it lists none),
// usable squares only (or, from a square holding a black pawn, a diagonal step
// down onto a square open only to a pawn capture), never a visited square.
// On the last step the neighbour (or its companion square of the tempo
// triangle) with the smallest route length is chosen and returned; the first
// square of the walk goes to `first`. 255 when there is none, or when a stop
// is requested for this thread.
uint8_t FindKingRouteStep(TChessboard& node, int steps, uint8_t from, const TPositionCacheEntry* entry,
                          SquareList64& visited, uint8_t excluded, uint8_t* first = nullptr);

// The current squares of the pieces that made the problem's sea-snake
// activation moves (each move's piece followed forward from its root square),
// added to `list` without repeats; a piece taken on the way adds nothing.
void AddSeaSnakeSetSquares(const TChessboard& node, SquareList23& list);

// Can the white king reach the approach square of the description so that
// the pendulum piece stands where it must when the king arrives? `route` (may
// be null: the king distance and parity alone) is the cached route analysis;
// `square` (or -1) a square at whose even distance the king already counts as
// arrived when the description's parity flag is set. `next` receives the
// next square of the route (the pendulum square when the king has arrived),
// `pawnOnRoute` whether a route square holds a white pawn.
bool CanWhiteKingReachApproachInTime(TChessboard& node, const TPositionCacheEntry* route, int square,
                                     uint8_t& pawnOnRoute, uint8_t& next);

// The first square along the black line piece's lines (up to a black man,
// or including the first white man) that is not excluded, that no white pawn
// can take on, and where either no white piece (outside `allowed` when
// given) can go or Black defends it enough; 255 when none.
uint8_t FindLinePieceSeaSnakeSquare(TChessboard& node, int square, const SquareList23* allowed,
                                    const SquareList23& excluded);

// The empty squares Black does not attack (other than the move's target and
// the squares it passes) on which the white king, with the move played, lets
// White answer every black reply by a short mate; written to `out`. Returns
// their number (none for a move of the king itself).
uint8_t ListWhiteKingMateSquares(TChessboard& node, SquareList64& out, const TMove& move);

// Where the white king should go so that White, taking on a pendulum square
// of the description, mates; the listed square nearest to the white king, or
// 255.
uint8_t FindWhiteKingSeaSnakeSquare(TChessboard& node, const SeaSnakeRecord& record);

// With the black king shut in (no flight square with the white king lifted):
// the first undefended black man next to it that exactly one white piece
// attacks, and the first square around that man without a white piece that
// Black does not attack; 255 when none.
uint8_t FindCaptureSquareNextToBlackKing(TChessboard& node);
