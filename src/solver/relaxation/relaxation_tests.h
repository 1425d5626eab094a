// The position tests behind single steps of the relaxation of the special
// heuristics, and the two editors of the SH_DONTLETFIGUREUNBLOCK figure list.
// All take a node with White to move and leave the board as they found it.
#pragma once
#include "chess/board/board.h"

// A lone white queen (no other officer, no promoting pawn) against the black
// king on the edge, with Black's officers as the root counted them.
bool IsLoneQueenEdgePosition(TChessboard& node);

// SH_KEEPKINGWITHINEXTEDGE should come on when SH_KEEPKINGONTHEEDGE goes.
bool ShouldKeepKingWithinExtEdge(TChessboard& node);

// Black pawns fence the black king's corner quadrant (or White's pawns can
// break in there): sets the search data's m_bEdgeInclCorner and answers true.
bool CheckCornerPawnWall(TChessboard& node);

// With a black queen listed, drops the listed black bishops and knights from
// the unblock list (ascending order kept); true when the list was rebuilt.
bool DropMinorPiecesFromUnblockList(TChessboard& node);

// Takes the released squares off the unblock list; true when something was
// removed and a figure remains. The released list is emptied.
bool RemoveReleasedUnblockFigures(TChessboard& node);
