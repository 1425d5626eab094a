// The finders of the pieces that reach a square as the searches ask them: the
// black pieces that attack, capture on or step onto a square, the white pieces
// that reach, attack, defend or guard it, and the cheapest of a list. They
// write one byte per piece into the caller's buffer (bits 0-5 the square,
// FOUND_PINNED for a piece pinned against its own king for this move,
// FOUND_XRAY for a piece behind another one of its side on the line to the
// square) and return the count; 16 entries always suffice. The pair finder
// writes (file, rank) pairs instead. None changes the node.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/finders.h"

// Black, the king first when next to the square: every attacker, a pinned one
// marked, the pieces behind the first of a line (and the bishops and queens
// behind a pawn) with the x-ray mark.
uint8_t FindBlackAttackersOfSquare(const TChessboard& board, int file, int rank, uint8_t* out);
// Black, the king first: the first piece of each line, pinned ones left out
// (a pinned first piece closes its line). No marks.
uint8_t FindBlackCapturersOfSquare(const TChessboard& board, int file, int rank, uint8_t* out);
// The first entry FindBlackCapturersOfSquare would write: 1 and the square in
// `out`, or 0 with `out` untouched.
uint8_t FindBlackCapturerWithKing(const TChessboard& board, int file, int rank, uint8_t& out);

// White, without the king: pawns (from file - 1, then file + 1), knights (the
// slots while they are complete, else the knight row), then the first piece of
// each diagonal (up-right, down-right, up-left, down-left) and orthogonal ray
// (down, up, left, right). A piece pinned against the white king for this
// move is left out, or with MarkPinned written with FOUND_PINNED.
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
// White, the king first when next to the square: the first unpinned piece of
// each line. No marks.
uint8_t FindWhiteAttackersOfSquare(const TChessboard& board, int file, int rank, uint8_t* out);
// White, the king first: every unpinned piece of each line; once a matching
// piece stood in front (listed or left out as pinned) the ones behind carry
// the x-ray mark, as do the bishops and queens behind a pawn.
uint8_t FindWhiteDefendersOfSquare(const TChessboard& board, int file, int rank, uint8_t* out);
// The first entry FindWhiteDefendersOfSquare would write (a pinned piece lets
// the walk go on behind it): 1 and the entry in `out`, or 0.
uint8_t FindWhiteGuardOfSquare(const TChessboard& board, int file, int rank, uint8_t& out);

// The black pieces other than the king that can step onto the (empty) square
// without capturing and without exposing their king: a pawn above, or its
// double step onto rank 4 over an empty square, the knights, the first bishop
// or queen of each diagonal (up-right, down-right, up-left, down-left), the
// first rook or queen below, above, left and right, as (file, rank) byte
// pairs. Returns the pair count.
uint8_t FindBlackBlockersOfSquare(const TChessboard& board, int file, int rank, uint8_t* out);

// The square of the cheapest piece of the list, the first of equal value;
// marked entries are passed over. 255 when none is left.
uint8_t PickLeastValuablePiece(const TChessboard& board, int count, const uint8_t* list);

// The square of the black piece that the white rook, bishop or queen on
// `square` pins against the black king along a clear line, or 0. A black line
// piece of the same line kind is not pinned (it can move along the line).
uint8_t FindBlackPiecePinnedBy(const TChessboard& board, int square);
// The same pin with the pinned man unable to move at all: a black pawn (which
// could still take the pinner or push along the line) is not reported. 0 when
// none.
uint8_t FindFullyPinnedBlackPiece(const TChessboard& board, int square);
inline bool PinsBlackPieceFully(const TChessboard& board, int square) {
    return FindFullyPinnedBlackPiece(board, square) != 0;
}

// The first white attacker other than the king, in the finders' order (pawns,
// knights, diagonals, lines): 1 and its square in `out`, with FOUND_PINNED
// added when taking on the square would leave a pin line; 0 with `out` untouched.
inline uint8_t FindWhiteAttackerExceptKing(const TChessboard& board, int file, int rank, uint8_t& out) {
    return FindWhiteCapturer(board, file, rank, out);
}

