// En-passant side effects on lines, and the trace of a black piece back to a
// pawn along the move chain. An en-passant capture takes two pawns off one
// rank and puts one back on the next, so the plain pin test does not cover it.
// The tests read the node only (a pawn they treat as lifted stays on the board).
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// A black move would leave the black king in check: the pin test of the
// moving piece and, for an en-passant capture, the lines that the removal of
// both pawns opens.
uint8_t TestBlackMovePin(const TChessboard& node, const TMove& move);
// The white twin.
uint8_t TestWhiteMovePin(const TChessboard& node, const TMove& move);

// The line half alone, for a black en-passant capture {from, to}: taking the
// white pawn on (file of to, rank 3) opens a diagonal to the black king, or,
// with the king on rank 3, taking both pawns off that rank opens it to a
// white rook or queen.
uint8_t EnPassantExposesBlackKing(const TChessboard& node, const TMove& move);
// The white twin: the black pawn on (file of to, rank 4), black line pieces.
uint8_t EnPassantExposesWhiteKing(const TChessboard& node, const TMove& move);

// A white en-passant capture uncovers a white line piece onto the black king.
uint8_t WhiteEnPassantUncoversCheck(const TChessboard& node, const TMove& move);

// The black piece on `square` was a black pawn earlier in the line (a pawn
// that has moved or a promoted piece), followed back through the moves of the
// side that made the node's last move.
uint8_t CameFromBlackPawn(const TChessboard& node, int square);

// Black to move after White's last move, a pawn's double step: a black pawn
// beside the pawn can take it en passant without leaving its king in check
// (the lines that the removal of both pawns opens included, and no check that
// the step uncovered, which the capture could not parry).
bool IsEnPassantReplyPossible(const TChessboard& node);
