// Where the white king can go: off or away from a square that another piece
// needs, and along a short route of king steps to a target; and which black
// pawns around given squares are not blocked for good.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/position_cache.h"
#include "chess/board/square_lists.h"
#include "registers/spin_lock.h"

// Steps the white king, on the node itself, to a neighbour that Black does
// not attack and that is at least one (OffSquare) or two (AwayFromSquare)
// king steps from (file, rank), preferring a neighbour after which Black
// cannot move while White passes. True when the king already keeps that
// distance (or the square is off the board) or was moved; false, with the
// node unchanged, when no neighbour will do. The black king's check state
// follows the king.
bool MoveWhiteKingAwayFromSquare(TChessboard& node, int file, int rank);
bool MoveWhiteKingOffSquare(TChessboard& node, int file, int rank);

// The squares a king route may continue to from a square, shared between
// search threads: written before they start, read under the shared lock.
struct TKingRouteCache {
    KingRouteOutputMap m_Map;
    mutable TSpinLock m_Lock;
};

// Route marks: 0 the king may not enter; -1 it may unless a black pawn
// attacks the square; anything else it may; positive values also mark
// squares that may serve as an alternative second square.
constexpr int8_t ROUTE_MARK_CLOSED = 0;
constexpr int8_t ROUTE_MARK_UNLESS_PAWN = -1;

// A shortest route of king steps from (fromFile, fromRank) to (toFile,
// toRank) over `marks`, written to `route` (start first; room for 64) with
// its length in squares (1 from a square to itself); -1 when there is none,
// the search was told to stop, or a square is off the board. Where two or
// more marked squares could serve as the second square, the first after
// which Black has no checking move replaces the one found.
int FindWhiteKingRouteAvoidingChecks(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank,
                       const int8_t* marks, uint8_t* route, const TKingRouteCache* cache);

// The black pawns on the first `count` of `squares`, or next to them, on
// allowed squares (allowed[square] non-zero), whose file below them first
// meets, past further black pawns, an empty square or the white king;
// appended to `out` once each. True when `out` is not empty.
bool CollectMobileBlackPawns(const TChessboard& node, int count, const uint8_t* squares,
                             const uint8_t* allowed, SquareList23& out);
