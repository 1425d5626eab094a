// Small board questions of the white-move analysers that the special
// heuristics and the position predicates ask as well.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The white piece on the square has a legal move of its own (a pawn a capture
// or a push, the king a step or castling).
bool CanWhitePieceMove(TChessboard& node, int square);
// One of the node's watched black figures (SH_DONTLETFIGUREUNBLOCK) attacks
// the square and could take there without exposing its king.
bool IsSquareCoveredByUnblockFigure(const TChessboard& node, int square);
