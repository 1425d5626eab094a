// Board tests of the pawn-race, lone-queen and black-pawn rules of the endgame
// pass, and the small measures of White's hold on a black pawn's path that
// those rules ask (endgame_pawn_race_board_tests.cpp). Boards are changed
// only for the length of a call.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Would White, by putting its man from squares[0] on the square in front of
// the black pawn on (file, rank), leave Black without a move? False at once
// when Black has a piece besides king and pawns or when that square is taken;
// every other black pawn must be stuck (nothing free in front, the first
// listed man not in front of it, no white man to take diagonally unless it is
// the first listed and the only one). The black king must then have no flight
// square. `n` is the number of listed squares.
bool WouldBlockStalemate(TChessboard& board, int file, int rank, const uint8_t* squares, int n);
// The same with one man, on `square`.
bool WouldBlockStalemateBy(TChessboard& board, int file, int rank, int square);

// The square of the white man that checks the black king: the board's check
// square; in double check the last move's to-square when the board has a
// parent, else FindWhiteChecker. 255 when Black is not in check.
uint8_t FindCheckingWhitePiece(const TChessboard& board);
// Looks for a white man that checks the black king: a pawn diagonally below
// it, then the first man on each of its eight lines when it moves along that
// line, then a knight. 255 when none.
uint8_t FindWhiteChecker(const TChessboard& board);

// Some white pawn on the seventh rank has the square in front empty, Black
// attacks neither the pawn nor that square, and Black has no legal move with
// a man other than its king (HasOtherBlackManLegalMove).
bool HasFreePromotingPawn(TChessboard& board);

