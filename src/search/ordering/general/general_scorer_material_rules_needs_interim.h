// Services of the white-move analysers and the solving driver that the
// heuristic, material and rook-play stage of the general scorer calls before
// their owners build them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the fixed-figure list behind the search data's count is not built;
// no square counts as listed.
bool IsListedUnblockSquare(const TChessboard& node, int square);
// interim: as IsListedUnblockSquare; no square counts as next to a listed one.
bool IsNextToListedUnblockSquare(const TChessboard& node, int square);

// interim: the freedom test of a black piece under SH_DONTLETFIGUREUNBLOCK is
// not built; no piece counts as free.
bool IsBlackPieceFree(const TChessboard& node, int file, int rank);

// interim: the rating of Black's pawn moves is not built; 0.
int RateBlackPawnMoves(TChessboard& child);

// interim: the white pawn route test is not built; a route is taken to exist.
bool HasWhitePawnRoute(TChessboard& node, int flag);
