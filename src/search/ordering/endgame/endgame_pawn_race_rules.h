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

// With the man on `square` taken off the board array, White attacks some
// square of the files fileFrom..fileTo on ranks 0..rank. The man is put back.
bool WhiteControlsPathBelow(TChessboard& board, int fileFrom, int unused, int fileTo, int rank, int square);
// Some square of the files fileFrom..fileTo on ranks 0..rank that no black
// piece but the king attacks is White's: two white attackers where the black
// king stands next to it and the white king does not, else one. The third
// value is not read.
bool WhiteControlsSquareBelow(const TChessboard& board, int fileFrom, int unused, int fileTo, int rank);
// WhiteControlsSquareBelow with the man on `square` taken off the board array
// (counts and slots kept), then put back.
bool WhiteControlsRegionBelow(TChessboard& board, int fileFrom, int unused, int fileTo, int rank, int square);
// Some white pawn on the seventh rank has the square in front empty, Black
// attacks neither the pawn nor that square, and Black has no legal move with
// a man other than its king (HasOtherBlackPieceMove).
bool HasFreePromotingPawn(TChessboard& board);

// Black to move: Black can take on `square`, and after every such capture
// White, to move, wins the promotion race within three White moves (a mate
// in one or a queen Black cannot take at once).
bool PawnSacrificeWorks(TChessboard& child, int square);
// Black is in check by one piece it cannot take, every legal evasion is a
// king move, and each one that does not bring the king nearer the edge is met
// by a mate in one. False when Black has no legal move.
bool CheckDrivesKingToEdge(TChessboard& child);
