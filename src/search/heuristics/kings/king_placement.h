// The white king's placement tests of the sea-snake route search: may the
// white king stand on a square of its route so that every black move is
// answered? The family is one design in several forms that differ only in
// which form they call next:
//
//   placement form | answer form without / with the guard's square found
//   1              | 1 / 1
//   2              | 1 / 2
//   3              | 2 / 3
//   4              | 3 / 4
//
// Answer forms 1-3 have a capture stage (only form 1 asks the deep quick mate
// after a winning capture) that may hand a black pawn's check to the route
// squares' approach test (search/seasnake/king_route_squares.h), which runs
// placement form F + 1 in its form F: forms 1 and 2 to its form 1, form 3 to
// its form 2. Form 4 has no capture stage.
//
// The placement test changes the node and restores all of it from a copy;
// everything else happens on child records.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

struct SeaSnakeRecord;

// With the white king put on (file, rank) (White passing first when to move),
// every black move is answered: a mate in one or the form's answer test; the
// guard's own moves, king moves beside the pawn-pair pattern and pawn moves
// that cannot lead to a check are passed over, and a move of a piece on the
// search data's stop list ends the test with true. With `reportMode` non-zero
// the answer goes to `resultFlag` (1 when true) and 0 is returned.
template <int Form>
bool TestWhiteKingPlacement(TChessboard& node, int file, int rank, const SeaSnakeRecord& record,
                            SquareList23* kingTargets, uint8_t reportMode = 0, uint8_t* resultFlag = nullptr);

// White (to move, after `blackMove`) answers: a short mate; a capture that
// decides; or (unless `blackMove` captured) a move after which Black has no
// holding reply. With `kingTargets` every king answer's arrival square is
// collected instead of stopping at the first answer.
template <int Form>
bool CanWhiteAnswerBlackMove(TChessboard& node, const TMove& blackMove, SquareList23* kingTargets,
                             const SeaSnakeRecord& record);

// Black (to move, after White's move) has a reply that survives White's quick
// mates; the reply taking back Black's previous move `previous` never counts.
bool BlackHasHoldingReply(TChessboard& node, const TMove& previous);

// After the move (and White's pass, or White's pawn capture of a checking
// black pawn) some black piece can give check.
bool CanBlackCheckAfterMove(TChessboard& node, const TMove& move);
