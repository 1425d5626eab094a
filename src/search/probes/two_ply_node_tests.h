// Short mate tests for the position after Black moved one of the watched
// black figures: can White punish the move at once? They run on a copy of the
// node with White to move and three plies left (five for the deep member).
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 1: White mates within the copy's plies; 2: no mate, but White has a move
// after which every Black reply is mated at once or is a quiet move after
// which the moved figure is still held; 0: neither. White's moves and Black's
// replies are all of them. A proven 0 is stored as no mate within 3 plies.
uint8_t TwoPlyNodeTest(TChessboard& node);
// The same over White's checks only; a check counts only when it leaves Black
// exactly one legal reply that is neither a capture nor a king step off a
// corner, or none. Nothing is stored.
uint8_t TwoPlyNodeTestByChecks(TChessboard& node);
// The same as TwoPlyNodeTest with five plies: a reply not mated at once may
// still be met by a check that leaves at most two replies, each mated at once.
uint8_t TwoPlyNodeTestDeep(TChessboard& node);
// White mates in two with one of the selected moves (checks, the king's
// approach, captures of guarding pieces), every reply mated at once. A mate
// is stored as 3 plies; the register answers both ways.
bool IsMateInTwoBySelectedMoves(TChessboard& node);

// The watched figure i is free after Black's move: taken without freeing a
// more valuable figure, moved off its listed neighbourhood where White cannot
// take it, or freeing a figure of equal value.
bool IsUnblockFigureFree(TChessboard& node, int i);
// Another listed figure, worth more (or at least as much) and within two
// squares, has a line or jump opened by figure i's move.
bool HasFreedMoreValuableFigure(TChessboard& node, int i);
bool HasFreedFigureOfEqualValue(TChessboard& node, int i);
