// Small board tests that White's move ordering reads on a node before it
// scores the moves, or on the position after one White move. None keeps a
// change to the node.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

// The moves of the black pawn on (file, rank): a promotion counts 4, a double
// step 2 in all; captures of white pieces (not the king) add 1 each, 4 from
// the second rank. Moves the pin forbids are not counted; en passant is not.
uint8_t CountBlackPawnMovesFrom(const TChessboard& node, int file, int rank);
// Every black pawn's moves; in single check the legal evasions by a pawn; 0 in double check.
uint8_t CountBlackPawnMoves(TChessboard& node);
// The piece on `source` attacks `target` with `empty` taken as empty.
bool PieceAttacksSquareThrough(TChessboard& node, int source, int target, int empty);
// Black has king and pawns, all on the a-file or all on the h-file; White has
// king and bishops, all on squares of one colour: a drawn material.
bool IsSameColourBishopsAgainstRookPawns(const TChessboard& node);
// The first black piece on the long diagonal through the square (a1-h8 when
// its file and rank are equal, else h1-a8), scanned from its low end; 255 none.
uint8_t FindFirstBlackPieceOnLongDiagonal(const uint8_t* board, int square);
// The square of the one black attacker of `square` when it is a pawn that no
// black piece protects; 0 otherwise.
uint8_t GetLoneUnprotectedPawnAttacker(const TChessboard& node, int square);
// The node keeps the black king on (or next to) the edge, or, with `flag`, surrounded.
bool HasKingEdgeHeuristic(const TChessboard& node, bool flag);
// The square lies on a1-h8 or h1-a8.
bool IsOnLongDiagonal(int square);
// Black to move: some reply saves the black piece on (file, rank) from being taken.
bool CanBlackSavePiece(TChessboard& node, int file, int rank);
// A white rook or queen stands behind (file, rank) on a line that leads to the black king.
bool HasWhiteRookBehindOnKingLine(const TChessboard& node, int file, int rank);
// Black to move: the most flight squares the black king has after a legal
// reply; 9 when a reply ends White's winning chances, 0 without legal reply.
uint8_t MaxBlackKingFlightsAfterReply(TChessboard& node);
// The black officers are the watched figures plus one rook next to the black king.
bool IsSpareBlackRookBesideKing(const TChessboard& node);
// The last White move took a piece within three squares of the black king,
// and Black cannot take back there.
bool IsLastCaptureSafeNearBlackKing(TChessboard& node);
// The smallest budget n (1..limit) with which White, keeping its queen, wins
// the black rook in the queen-against-rook search (n counts White moves; 1 is
// the goal test alone), with the first move of the win (a null move for n =
// 1); 0 when none.
uint8_t FindShortestRookWin(TChessboard& node, TMove& out, int limit);
// The black pawns (from the third rank up) that alone block a white pawn with
// a free path behind them and stand unprotected.
void ListLoneBlockingBlackPawns(TChessboard& node, SquareList23& out);
// The single black piece that keeps a free white seventh-rank pawn from
// promoting; 0 as soon as a free pawn has no guard at all, 255 when none.
uint8_t FindSoleBlackPromotionGuard(TChessboard& node);

