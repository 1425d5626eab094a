// Small reach tests asked over and over by the searches and heuristics, and
// two edits of square lists.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// A white pawn diagonally below the square can move onto it without exposing
// the white king (the square's content and White's check state not looked at).
bool CanWhitePawnCaptureOnSquare(const TChessboard& board, int file, int rank);
// A white bishop (not a queen) that is the first piece on a diagonal from the
// square can move onto it without exposing the white king.
bool CanWhiteBishopMoveToSquare(const TChessboard& board, int file, int rank);
// The two squares are a knight's jump apart, or share a line with every square
// strictly between empty when the lifted square counts as empty.
bool IsPathClearWithSquareLifted(TChessboard& board, int liftedFile, int liftedRank, int file1, int rank1,
                                 int file2, int rank2);
// Every square strictly between the two squares (on one line) is empty while
// `code` stands on `square` (an empty square, which is left empty). Squares
// that share no line give false.
bool IsPathClearWithPiecePlaced(TChessboard& board, int file1, int rank1, int file2, int rank2, uint8_t code,
                                int square);
// Some listed square (low six bits of each entry) holds a black rook or queen.
bool AnyBlackRookOrQueenOnSquares(const TChessboard& board, int count, const uint8_t* squares);
// Removes entry `index` from the three parallel lists of watched black figures
// (the search data's current and root squares, the node's figure squares); the
// count is `count`, or the search data's figure count when none is given. An
// index outside the lists changes nothing.
void RemoveFigureSquareAt(TChessboard& board, int index, uint8_t* count);
// Removes from the list every entry whose square does not hold a white rook;
// the kept entries keep their order.
void KeepWhiteRookSquares(const TChessboard& board, uint8_t* squares, uint8_t* count);
