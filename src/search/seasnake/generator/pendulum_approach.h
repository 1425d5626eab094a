// Whether the black pendulum piece can punish the white king's step next to
// a black pawn, and the black moves that bring a piece to attack a square.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

// Room a caller gives GenerateBlackMovesTowardSquare: enough for every move
// of one piece, direct and discovering, castling included.
constexpr int kTowardMovesRoom = 64;

// Black to move, after the white king's step next to (file, rank): true when
// the king may go on to that square as far as the pendulum piece is concerned.
bool IsKingSquareSafeFromPendulum(TChessboard& node, int file, int rank);

// The moves of the black piece on `square` after which it attacks `target`,
// or after which another black line piece does through the opened line.
// `out` holds kTowardMovesRoom records. Returns the count.
uint8_t GenerateBlackMovesTowardSquare(TChessboard& node, int square, int target, TMove* out);

// White to move after the black move `move`: 1 when White has an answer.
uint8_t WhiteAnswersApproachMove(TChessboard& node, const TMove& move);

// The pendulum piece's square: on pendulum square 2, on square 1, or where
// the guard search finds it; 255 when it is nowhere.
uint8_t PendulumSquareOf(const TChessboard& node);
