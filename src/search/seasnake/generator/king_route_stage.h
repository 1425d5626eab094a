// The second half of the sea-snake generator: the white king's walk along
// its route, with the moves the first half set aside, or the end of the
// heuristic for the subtree when no route is known for the position.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/position_cache.h"
#include "chess/notation/move.h"
#include "search/seasnake/generator/generator.h"

// What the first half hands on (all lists empty at the root).
struct TSeaSnakeDeferred {
    uint8_t m_nPendulumSquare = NO_SQUARE; // current square of the pendulum piece
    uint8_t m_nCaptures = 0;               // strong pawn captures
    uint8_t m_nPushes = 0;                 // pawn tempo moves
    uint8_t m_nPieces = 0;                 // captures of a moved black piece
    uint8_t m_bWalk = 0;                   // a walk candidate exists
    TMove m_aCaptures[64];
    TMove m_aPushes[64];
    TMove m_aPieces[64];
    TMove m_Walk;
};

// Ends the generator: route preparation, route record, the king-route list,
// the parent's route record (White in check) or giving the heuristic up.
SeaSnakeMoves RunSeaSnakeKingRouteStage(TChessboard& node, TMove* moves, const TSeaSnakeDeferred& deferred);

// Depth of the quicker-mate search that decides a node on which the
// heuristic is given up (14 plies or more): the black pawns' free steps
// down their files, counted in square order with each pawn moved as far as
// it goes, choose 13 (fewer than 6 steps, or Black still has a piece move
// that no mate in one answers), 15 (6), 17 (7) or 19 (more).
int SeaSnakeGiveUpMateDepth(TChessboard& node);

// Whether the node works the white king's route out before listing the
// walk: after a black pawn move off the pendulum squares, below a return
// move, when the heuristic came on only now, after a release capture, a White
// pawn move, promotion or capture of a black pawn, or when White's last moved
// piece is one the guard map knows by its root square. Below a return move
// it first lifts the suspension of the strict edge rule.
bool ShouldComputeKingRoute(TChessboard& node);

// A stop or skip request of the problem (control value 2 or more) aimed at
// every thread or at the node's own.
bool IsSeaSnakeStopRequested(const TChessboard& node);
