// Small counts around the kings that the move orderings ask of a node: the
// white king's flight squares and the white pawns in front of the black king.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Neighbours of the white king on the board that hold no white piece and that
// Black does not attack (its king included); the king stays on its square, so
// a square behind it on a black line piece's line counts as free.
uint8_t CountWhiteKingFlightSquares(const TChessboard& board);
// 1 at the first such neighbour.
uint8_t HasWhiteKingFlightSquare(const TChessboard& board);
// The same question with the king lifted off its square (so a line piece
// attacks through it); the square is written back before returning.
uint8_t WhiteKingHasEscapeSquare(TChessboard& board);
// The squares of files fileLow..fileHigh and ranks rankLow..rankHigh (0..7
// each) as bits, a1 the lowest; none when a range is empty.
inline uint64_t BoxSquares(int fileLow, int fileHigh, int rankLow, int rankHigh) {
    if (fileLow > fileHigh || rankLow > rankHigh) return 0;
    const uint64_t files = uint64_t((0xFFu >> (7 - fileHigh)) & (0xFFu << fileLow) & 0xFFu) * 0x0101010101010101ull;
    const uint64_t ranks = (~uint64_t(0) >> (8 * (7 - rankHigh))) & (~uint64_t(0) << (8 * rankLow));
    return files & ranks;
}
// The set squares of a sparse set, cleared one by one: a handful at most,
// cheaper than the library's bit count on machines without its instruction.
inline uint8_t CountFewSquares(uint64_t bits) {
    uint8_t n = 0;
    for (; bits; bits &= bits - 1)
        ++n;
    return n;
}
// White pawns on files bk-2..bk+2 and ranks max(bk-2, 1)..min(bk+1, 6) around the black king.
uint8_t CountWhitePawnsNearBlackKing(const TChessboard& board);
