// Whether pieces are free to move and whether a square can be taken by a
// pawn: read-only tests that the white-move ordering and the heuristic
// cut-offs use as hints and conditions.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The white piece on the square is boxed in by its own men, or is a knight
// every target of which leaves it stuck.
bool IsWhitePieceImmobile(TChessboard& node, int square);
// The white bishops, rooks, queens and knights that IsWhitePieceImmobile finds.
uint8_t CountImmobileWhitePieces(TChessboard& node);
// Every black pawn has the square in front occupied and, from the third rank
// up, no white pawn diagonally below it; true without black pawns.
bool AreBlackPawnsFrozen(const TChessboard& node);
// The black piece may go from `from` to `to`: not pinned for the move, and
// not onto a square that only White can take on.
bool IsBlackMoveToSquareSafe(const TChessboard& node, int from, int to);
