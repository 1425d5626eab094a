// Chessboard services used before the chess kernel provides them.
// interim: every routine here is a stand-in with the least behaviour its
// callers rely on; the kernel's own routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/position_cache.h"
#include "chess/notation/move.h"

struct TChessboard;
struct SeaSnakeRecord;

// interim: copies the figure list of the node's search data into m_aFigureSquares.
void SetDontLetFigureUnblockSquares(TChessboard* node);

// The record the timed king-route search returns: its first 64 bytes are
// the king-route square map.
struct TKingRouteRecord {
    int8_t m_aSquareMap[64];
};

// interim: the timed king-route search (form 1, 2 or 3) is not built; it
// leaves the square map undecided and reports no route (result byte 255).
TKingRouteRecord* FindKingRouteTimed(int form, TChessboard* node, TKingRouteRecord* out,
                                     SeaSnakeRecord* route, uint8_t* flag, KingRouteOutputMap* outputMap);
