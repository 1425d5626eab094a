// Pawn moves of a side in check, and the square form of the discovered-check
// line test: small position predicates that the generators call.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White pawn moves while White is in single check (0 in double check): the
// capture of the checker diagonally in front, the push or double step onto a
// square between the white king and a line checker, and the en-passant capture
// of a checking pawn that has just double-stepped (the node has a parent).
// A move of a pawn pinned against the white king that leaves the pin line is
// not written.
uint8_t GenerateWhitePawnMovesInCheck(const TChessboard& board, int file, int rank, TMove* list);
// Its capture part: the capture of the checker and the en-passant capture.
uint8_t GenerateWhitePawnCapturesInCheck(const TChessboard& board, int file, int rank, TMove* list);

// The square lies on a line of the black king with nothing between, and the
// first piece beyond it is a white line piece of that line's kind.
bool IsDiscoveredCheckLineAtSquare(const TChessboard& board, int square);
