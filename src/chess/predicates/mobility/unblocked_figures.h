// The figures of SH_DONTLETFIGUREUNBLOCK: listing one more black piece during
// the search, and three tests on Black's bishops, rooks, queens and knights
// (Black's officers) that the forced-mate levels ask after White has captured.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// Lists the black piece on `square` as a figure that must stay blocked,
// switching the heuristic on in the node (below the root it records the
// node's plies and that it was not set at the root). A black pawn, or a piece
// that came from one, is taken only while pawns may be figures (the first
// square offered at the root decides). Returns the figure's index (0 to 7), or
// 255 when the square is listed already (nothing changes), refused, or the
// list already holds its eight figures.
uint8_t AddUnblockedFigureSquare(TChessboard& node, int square);

// The node's last move took a black officer and Black has none left, or every
// black officer is immobile.
bool AreBlackPiecesBlockedAfterCapture(TChessboard& node);
// Some black officer can move at all (from a1 upward).
bool CanSomeBlackPieceMove(TChessboard& node);
// Black's officers on the inner squares (b2 to g7) that are not among the
// node's listed figures.
uint8_t CountUnlistedBlackPieces(TChessboard& node);
