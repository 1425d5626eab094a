// Mobility predicates of the white-move ordering and the pattern detectors:
// whether a black piece has a move that does not lose at once, how many
// pieces of a side still have such moves when the other side passes, whether
// the cone below a black pawn is clear, whether White attacks a square without
// its king, and whether White's last move attacks a black queen. Moves and
// passes are made on the child slots; the node is left as it was.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The black piece on `square` (only its captures with `capturesOnly`: onto a
// piece, or a pawn changing file) has a move after which White can no longer
// win on material, or that gives no check, leaves White no capture of the
// only black queen, leaves the piece not en prise and allows no mate in one;
// a pawn's step straight on must also not run onto a square that a white pawn
// takes and two white pieces reach while Black does not defend it.
bool HasSafeBlackPieceMove(TChessboard& node, int square, bool capturesOnly);
// The same without the en-prise test.
bool HasSafeBlackPieceMove2(TChessboard& node, int square, bool capturesOnly);

// The en-prise form with a test of its own: the move must also leave White no
// capture of a black officer that Black cannot take back.
bool HasSafeBlackPieceMove4(TChessboard& node, int square, bool capturesOnly);

// When the node's last move was a pass: the square of the piece that gave
// check in the parent (White's check state, or Black's); -1 otherwise. After a
// pass out of check that piece counts as mobile.
int CheckBeforePass(const TChessboard& node, bool whiteCheck);

// The black pieces with such a move (HasSafeBlackPieceMove4, captures only for
// a pawn); with White to move after a white pass. After a pass out of check
// the checking piece counts, as does a piece with any legal move.
// Kept for a pattern detector of the search-data set-up; none built asks it.
// The analysers count after a quiet White move with CountBlackPiecesWithGoodMove.
uint8_t CountMobileBlackPieces2(TChessboard& node);

// The white pieces other than pawns that have a move after which the piece is
// not en prise and the black king gets no flight square it did not have (with
// Black to move after a black pass); after a black pass out of check the
// checking piece counts too. Each is added to `list` (when given) unless
// listed; returns how many counted. With Black to move and in check no pass is
// possible and the answer is 0.
uint8_t ListMobileWhitePieces(TChessboard& node, SquareList64* list);

// Nothing in the cone below the black pawn on (file, rank) stops it: no white
// king or pawn on the three files below, no black piece on its file pinned
// along a rank or diagonal, and no shut-in white officer watching its file.
// On the first rank: the white king neither on the square nor next to it.
bool IsBlackPawnConeClear(TChessboard& node, int file, int rank);

// A white pawn, knight, bishop, rook or queen attacks the square (not the king).
bool IsSquareAttackedByWhiteWithoutKing(const TChessboard& node, int file, int rank);

// The piece White has just moved attacks a black queen, or the move uncovered
// a white line piece onto one.
bool IsBlackQueenAttackedByLastMove(const TChessboard& node);
