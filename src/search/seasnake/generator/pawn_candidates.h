// The white pawn moves that the sea-snake generator offers: captures of the
// tracked pawns, tempo pushes, the check the pendulum piece could give after
// a pawn move, the order of pawn captures, and the tracked set's growth.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

struct TPositionCacheEntry;

// Is the capture by the white pawn on (pawnFile, pawnRank) onto (toFile,
// toRank) worth offering: 0 refuse, 1 offer, -1 offer as a strong capture.
int8_t PawnCaptureVerdict(const TChessboard& node, int pawnFile, int pawnRank, int toFile, int toRank);

// After the white pawn move (fromFile, fromRank) -> (toFile, toRank) (queen
// promotion on the eighth rank), can the black pendulum piece on `pendulum`
// (64 or more: none) answer with a check from a usable square? `usable` is
// set to 1 when such a check exists (and m_bSeaSnakeCheckSeen with it); the
// result is true when one comes from a square diagonally in front of the
// pawn's start square. `route` (the position cache's entry, may be null)
// names the white king's route squares: those its square map rates usable.
bool PendulumCheckAfterPawnMove(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank, int pendulum,
                                uint8_t& usable, const TPositionCacheEntry* route, uint8_t pendulumSquare1);

// The pushes of the tracked pawns in `tracked` that are safe to spend as tempo
// moves, written to `list` (at most four records per pawn plus one double
// step: room for 5 * 23). Returns the number of records written.
uint8_t GeneratePawnTempoMoves(TChessboard& node, const SquareList23& tracked, int pendulum, TMove* list,
                               const TPositionCacheEntry* route, uint8_t pendulumSquare1);

// Orders the moves so that the most useful pawn captures come first; byte 3
// of each move is overwritten with its score (127 for a refused move).
void SortPawnCaptures(TChessboard& node, TMove* list, int count);

// Adds the white pawn on (file, rank) to `tracked` unless one of the three
// blocking patterns holds.
void AddPawnIfRunPossible(const TChessboard& node, SquareList23& tracked, int file, int rank);

// The square of the single white pawn that can capture onto (file, rank):
// 64 when two can, 255 when none.
uint8_t FindPawnCapturerOfSquare(const TChessboard& node, int file, int rank);
