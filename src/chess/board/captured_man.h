// The man a move takes, read from the board the move is made from: the man
// on its arrival square, or, for a pawn that steps diagonally onto an empty
// square (an en-passant capture), the pawn beside that square on the mover's
// rank. Every test that weighs what a capture wins asks here, so that an
// en-passant capture counts its pawn.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The square of the man the move takes, or -1 when it takes nothing (a pass,
// or a move onto an empty square that is no en-passant capture).
inline int CapturedSquare(const TChessboard& board, const TMove& move) {
    if (move.IsNull() || move.from > 63 || move.to > 63) return -1;
    const uint8_t* a = board.m_aBoard;
    if (a[move.to] != EMPTY) return move.to;
    if ((a[move.from] & KIND_MASK) != PAWN || FileOf(move.from) == FileOf(move.to)) return -1;
    return SquareOf(FileOf(move.to), RankOf(move.from));
}

// The code of the man the move takes; EMPTY when it takes nothing.
inline uint8_t CapturedMan(const TChessboard& board, const TMove& move) {
    const int square = CapturedSquare(board, move);
    return square < 0 ? uint8_t(EMPTY) : board.m_aBoard[square];
}
