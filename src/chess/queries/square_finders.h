// Board tests that name the pieces reaching a square or held on a line: the
// white pieces that can take on a square without exposing their king, and the
// black piece a white line piece pins against the black king.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The white pieces other than the king that can take on (or go to) the
// square: pawns (from file - 1, then file + 1), knights (the slots while they
// are complete, else the knight row), then the first piece of each diagonal
// (up-right, down-right, up-left, down-left) and orthogonal ray (down, up,
// left, right). A piece pinned against the white king for this move is left
// out, or with MarkPinned written with 64 added. Returns the count.
template <bool MarkPinned>
uint8_t ListWhitePiecesOntoSquare(const TChessboard& board, int file, int rank, uint8_t* out);
extern template uint8_t ListWhitePiecesOntoSquare<false>(const TChessboard&, int, int, uint8_t*);
extern template uint8_t ListWhitePiecesOntoSquare<true>(const TChessboard&, int, int, uint8_t*);

// The unpinned ones alone, as plain square bytes.
inline uint8_t FindPiecesReachingSquare(const TChessboard& board, int file, int rank, uint8_t* out) {
    return ListWhitePiecesOntoSquare<false>(board, file, rank, out);
}

// The same, but a white king next to the square is written alone and 1 returned.
uint8_t FindWhiteCapturersOfSquare(const TChessboard& board, int file, int rank, uint8_t* out);

// The square of the black piece that the white rook, bishop or queen on
// `square` pins against the black king along a clear line, or 0. A black line
// piece of the same line kind is not pinned (it can move along the line).
uint8_t FindPinnedBlackPiece(const TChessboard& board, int square);
