// The sea-snake detector: tests one position for the dual-zugzwang pattern
// with a black pendulum piece and fills its description, the route lists of
// the search data, the problem's guard map and the route cache.
#pragma once
#include <cstdint>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/position_cache.h"
#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"

// Fills `record` (the empty record when the position is no sea-snake), the
// route map when the approach square came from the king-route search, and
// the free piece's walk. The search data's lists, the guard map and the
// route cache are written only for an accepted position. Returns `record`.
SeaSnakeRecord& DetectSeaSnake(TChessboard& node, SeaSnakeRecord& record, KingRouteMap& route,
                               std::vector<SeaSnakeWalkItem>& walk);
// The cheap precondition of the detector (plies, material, king flights,
// Black's mobility); makes no trial move before its plies and material tests.
bool IsSeaSnakeCandidatePosition(TChessboard& node);
// Black's king test of the precondition: with the king lifted, each of its
// flight squares has at most one safe neighbour (none when Black is in check).
bool AreBlackKingFlightsNarrow(TChessboard& node);
// With the kings at most three apart: a square for the white king to lose a
// tempo on (empty, unattacked, at least 4 from the black king, with two
// adjacent unattacked neighbours), preferring one no black piece can reach;
// 255 when none.
uint8_t FindWhiteKingTriangleSquare(TChessboard& node);
// Completes the record's pendulum squares and approach square (or clears
// pendulum square 2) and fills the route map; `complete` turns false when
// the king-route search was cut short by a stop or hand-over.
void FindSeaSnakeApproachRoute(TChessboard& node, KingRouteMap& map, SeaSnakeRecord& record,
                               const SquareList23& tied, const SquareList23& untiedPawns,
                               const SquareList23& captureMate, KingRouteOutputMap& routeSet,
                               uint8_t refutationDepth, bool& complete);
// Registers the route of an accepted position in the problem's route cache,
// unless the route search was cut short (`complete` false); true when stored.
bool RegisterSeaSnakeRoute(TChessboard& node, const KingRouteMap& route, const SeaSnakeRecord& record,
                           const KingRouteOutputMap& routeSet, bool complete);
// The pendulum bishop's region: the squares of its colour reached from the
// two pendulum squares by diagonal steps over squares without black pieces
// and white pawn captures (near a turn-back square only where Black still
// covers them with the bishop lifted). Stored in the record, the list flag
// set above 3 squares; false, nothing stored, once it spreads over three
// files and three ranks.
bool FillPendulumBishopRegion(TChessboard& node, SeaSnakeRecord& record);
// 1 when White mates within 3 plies (1 with one ply left) with the piece on
// the square lifted, 0 when not or when the piece shields the white king, -1
// when Black is in check or the piece is pinned.
int8_t IsQuickMateWithoutPiece(TChessboard& node, int square);
