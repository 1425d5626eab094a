// Display texts of the move that led to a node: its short algebraic form and
// the no-mate text at the end of a line.
#pragma once
#include <string>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The other pieces that could have made the node's last move (the same piece
// code, reaching the target in the parent position, not pinned there); the
// list starts empty, the count is returned. A king has none, and neither has
// a pawn that moved without capturing or took en passant.
int ListAmbiguousOrigins(const TChessboard& node, SquareList23& list);

// The short algebraic form of the node's last move ("Nf3", "ed5", "Nbd2",
// "N1d2", "Ra1-a4", "B:d5", "e8Q", "0-0"), at most 8 bytes with the
// terminator; empty at a node without a parent.
void GetLastMoveNotation(const TChessboard& node, char* buffer);

// At a node without plies left: "Last move, no mate. " in the current
// language, and, when Black is in check, Black's legal replies in the long
// form after "Defence: " or "Defences: ". Empty elsewhere.
std::wstring GetLastMoveNoMateText(TChessboard& node);
