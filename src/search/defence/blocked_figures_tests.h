// The black pieces that SH_DONTLETFIGUREUNBLOCK keeps hemmed in (the figures)
// and the other black pieces the heuristic tracks: where the figures stand,
// and whether a black reply lets one of them, or another hemmed-in piece,
// out. A reply that frees such a piece is a likely refutation, so the
// ordering of Black's replies brings it forward. All are pure reads.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The square is one of the node's figure squares (false while the heuristic is off).
bool IsUnblockFigureSquare(const TChessboard& node, int square);
// Index 0..7 of the figure on the square; 255 when none or the heuristic is off.
uint8_t FindUnblockFigureOnSquare(const TChessboard& node, int square);
// The node's last move was made by a figure (it went to a figure's square).
bool IsLastMoveByUnblockFigure(const TChessboard& node);

// After Black's reply `move`: the piece that moved is free (two free runs), or
// it stands safely and has a safe square or a worthwhile white piece ahead on
// one of its lines. A knight with fewer than two free jumps never continues.
bool CanMovedPieceContinueSafely(TChessboard& node, const TMove& move);

// On the node before the reply from `from` to `to`: a tracked, hemmed-in black
// piece next to (or, with the "EFF" setting, two squares along a line from)
// the square the reply vacates gets out through it. 2 when it runs on past
// the vacated square, 1 when it can only step there, 0 when none is freed.
uint8_t ScoreUnblockByVacatedSquare(const TChessboard& node, int from, int to);

// On the node after the reply: the piece that moved to `square` stands where
// a hemmed-in figure near its listed square could reach it and go on beyond
// it (or, when the line is closed behind it, turn to a neighbour of it).
bool TestUnblockFigureBehindSquare(const TChessboard& node, int unused, int square);

