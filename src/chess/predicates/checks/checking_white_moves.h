// Tests on one white move without generating any list: does it check the
// black king (directly, by discovery, by castling, by en passant, by
// promotion), which white king steps unmask a white line piece onto a square,
// and is a move possible at all by the geometry of the board.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The white move (White to move) gives check.
bool IsCheckingWhiteMove(TChessboard& node, const TMove& move);
// The white pawn's en-passant capture gives check; both pawns are lifted for
// the test and put back.
bool IsCheckingEnPassant(TChessboard& node, const TMove& move);
// A white pawn's move onto the eighth rank gives check: the new piece (the
// move's promotion kind, a queen when none is given) from its square, or a
// white line piece uncovered behind the pawn's square.
bool DoesPromotionGiveCheck(TChessboard& node, const TMove& move);

// The white king shares a line with the square (file, rank) with nothing
// between, and a white line piece of that line's kind stands behind the king:
// writes the king's steps that leave the line onto squares that hold no white
// piece and that Black does not attack with the king lifted; returns their number.
uint8_t ListWhiteKingUnmaskingMoves(TChessboard& node, int file, int rank, TMove* moves);

// The move is possible by the geometry of the board alone: the piece on its
// from-square moves that way and nothing stands in its path. A pass (from =
// to) only under one-colour play. Check, castling rights and the colour of a
// captured piece are not looked at.
bool IsMoveGeometryValid(const TChessboard& node, const TMove& move);
