// How mobile Black's units are, for the ordering and the position tests that
// recognise positions where Black is nearly blocked. The one-unit test
// (CanBlackPieceMove) lives with the other mobility queries.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The black units other than pawns (the king included) that have a move which
// neither allows a mate in one nor gives check: 0, 1, or 2 for two or more.
// With White to move White passes first (on the child record). After a pass
// out of check the checking unit counts at once, a pawn too. A move after which White can
// no longer win counts. Only child records are written; 0 without a ply left.
uint8_t CountBlackPiecesWithSafeMove(TChessboard& node);

// The black pawn on (file, rank) can never run down its file: going down, a
// black man or the white king on the file stops it for good, while a white
// man beside the path (not the king) must itself be stopped so.
bool IsPawnPathBlocked(const TChessboard& board, int file, int rank);
