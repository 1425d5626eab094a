// Captures onto one square: White's capture moves onto a black piece, and the
// tests whether a piece on a square can simply be taken (by Black) or taken
// without an adequate answer (by White).
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// ---------------------------------------------------------------- capture moves
// Every white move onto the square (which holds a black piece), pseudo-legal:
// pawns first (from square - 9, then square - 7; onto the eighth rank as queen,
// knight, rook, bishop; then en passant against a pawn that has just made its
// double step), then knights in knight-row order, the first piece of each
// diagonal (north-east, south-east, south-west, north-west) and orthogonal ray
// (east, west, north, south), and the king. Returns the count (at most 25).
uint8_t GenerateWhiteCapturesOnSquare(const TChessboard& board, TMove* list, int square);
// The same moves with the pieces taken from the white piece slots (knights,
// queen, rooks, bishops, king), so in another order; only while m_bSlotsComplete.
uint8_t GenerateWhiteCapturesOnSquareBySlots(const TChessboard& board, TMove* list, int square);

// The white pieces that can legally take the black piece on (file, rank) and
// keep it: pieces other than the king that reach it unpinned, the king when
// Black does not guard the square, and the pawns beside a black pawn that has
// just made its double step (en passant); then only those after whose capture
// Black cannot win the piece back (with a discovered check only the king
// could, next to the landing square and unguarded; otherwise no black piece
// but the king may take there, and next to the black king White must guard
// the square). In check from another square only the king may take. Writes
// their squares (no marks) and returns the count. The node is unchanged.
uint8_t FindWhiteCapturesOnSquare(TChessboard& node, int file, int rank, uint8_t* out);

// ---------------------------------------------------------------- capture tests
// Black can take a piece standing on the square next move: the king onto an
// unguarded neighbour, a black piece that is free to capture, or en passant;
// in check from elsewhere only the king.
bool CanBlackTakeOnSquare(TChessboard& node, int file, int rank);
// White can take on the square and Black has no adequate answer: no recapture,
// or the capture uncovers check, or White has more than one capturer.
bool CanWhiteCaptureOn(TChessboard& node, int file, int rank);
// The white men that can take on the square, their squares written to `out`
// (room for 18; may be null), and their number: with White in check from a
// man elsewhere only the white king, when next to the square and the square
// is unguarded with the king lifted; otherwise the men FindPiecesReachingSquare
// lists, the white king on the same terms, and the pawns that take en passant
// a black pawn that has just made its double step onto the square.
uint8_t CanBlackInterposeOrCapture(TChessboard& node, int file, int rank, uint8_t* out);

// After a White move that put a man on `square`, Black can take it at once:
// the black king next to it with White not covering it, or a free black
// capturer; when another man gives check, only the king, next to it with the
// square unguarded by White with the king lifted.
bool CanBlackTakeLandedWhitePiece(TChessboard& child, int square);

// Black can take one of White's queens, rooks, bishops or knights
// (CanBlackTakeOnSquare); the Except form leaves the man on `square` out.
bool CanBlackCaptureWhitePiece(TChessboard& node);
bool CanBlackCaptureWhitePieceExcept(TChessboard& node, int square);
// With the white move from -> to played for the test (a pawn reaching the
// eighth rank becomes a queen), Black can take a white queen, rook, bishop or
// knight. A new queen is not asked about: the promotion has paid for her.
// The node is unchanged.
bool CanBlackWinPieceAfterWhiteMove(TChessboard& node, int from, int to);

// After the white move from -> to (no promotion), White's cheapest free
// attacker of the square wins the piece there.
bool CanWhiteWinOnSquareAfterMove(TChessboard& node, int file, int rank, int from, int to);
// White can take the man on the square: a man other than the king that
// reaches it unpinned, the king from next to it when Black does not defend
// it, or a pawn en passant against a black pawn that has just made its
// double step; in check only the checker may be taken (in double check only
// by the king). `out` gets the taker's square. 1 or 0.
uint8_t FindWhiteTakersOfSquare(TChessboard& node, int file, int rank, uint8_t& out);
// White is in single check from the piece that just moved and can take it.
bool CanWhiteCaptureLastMovedChecker(TChessboard& node);
