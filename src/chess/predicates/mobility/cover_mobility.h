// What Black can still do: whether a black piece can come to cover a square
// with one legal move, whether any other black piece can come to the defence
// of the piece on a square, a quick geometric test whether a black piece can
// move at all, and which black pieces have a legal move on Black's next turn.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The black piece on `piece` has a legal move after which Black covers
// `target`: it comes to attack the square, castling brings a rook onto its
// line, or the move uncovers a black line piece behind it. False for a square
// without a black piece. Squares emptied for a test are put back.
bool CanBlackPieceCoverSquare(TChessboard& node, int piece, int target);
// The black piece on `square` is left out of the cover tests of other pieces:
// it is pinned against its king, unless it is the king or a pawn whose moves
// keep clear of pin lines by where its king stands.
bool IsBlackPieceHeldByPin(const TChessboard& node, int square);
// Some black piece other than the one on (file, rank), and not held by a pin,
// can do so.
bool CanOtherBlackPieceCoverSquare(TChessboard& node, int file, int rank);
// 1 when the black piece on (file, rank) can move at all by its kind (no pin
// test); 0 for a white piece or an empty square.
uint8_t CanPieceOnSquareMove(const TChessboard& node, int file, int rank);
// Some neighbour of (file, rank) on the board holds no black piece.
bool HasNonBlackNeighbourSquare(const TChessboard& board, int file, int rank);
// With White to move White passes first. 1 when a black piece other than a
// pawn has a legal move.
uint8_t HasMobileBlackPiece(TChessboard& node);
// With White to move White passes first. The number of black pieces with a
// legal move; with `pawnMoves` 0 a pawn counts only with a capture.
uint8_t CountMobileBlackPieces(TChessboard& node, int pawnMoves);

// With the piece on (liftFile, liftRank) lifted for the test: a piece newly
// placed on (file, rank) would attack (targetFile, targetRank) as a knight (a
// jump) or as a queen (a common line with empty squares between).
bool PromotedPieceAttacksSquare(TChessboard& node, int liftFile, int liftRank, int file, int rank,
                                int targetFile, int targetRank);
