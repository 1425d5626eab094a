// Square finders, king-neighbourhood counts and Black's full move list that
// the board predicates call before the board tests provide them.
// interim: each is a stand-in built from the kernel's finders and generators;
// the board tests' own routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: the black men that can take on the square, the black king first
// when it stands next to it (whether the square is guarded is not asked),
// with the x-ray pieces behind marked +128; pinned men are left out instead
// of being listed with +64.
uint8_t FindBlackAttackersOfSquare(const TChessboard& node, int file, int rank, uint8_t* out);
// interim: the white men that can take on the square, the white king first
// when it stands next to it, pinned men left out; plain squares.
uint8_t FindWhiteAttackersOfSquare(const TChessboard& node, int file, int rank, uint8_t* out);
// interim: the white men that reach the square, the king first when next to
// it, with the x-ray pieces behind marked +128; pinned men are listed with +64
// instead of being left out (callers count only entries below 64).
uint8_t FindWhiteDefendersOfSquare(const TChessboard& node, int file, int rank, uint8_t* out);
// interim: the black men other than the king that can step onto the empty
// square without capturing (pushes, the double step, knights, the first
// bishop or queen of each diagonal, the first rook or queen of each rank and
// file ray), each free of a pin on the black king; writes (file, rank) pairs
// and returns their number (at most 16).
uint8_t FindBlackBlockersOfSquare(const TChessboard& node, int file, int rank, uint8_t* out);
// interim: with the black king lifted, the neighbours of (file, rank) that hold
// no black man and that White does not attack; the king is put back.
uint8_t CountBlackKingSafeNeighbours(TChessboard& node, int file, int rank);
// interim: every black move of the node by piece in square order, castling
// included (the generators' own lists). Room for 248 moves.
uint8_t GenerateBlackCheckingMoves(const TChessboard& node, TMove* moves);

// interim: the pass helpers of the searches. Black passes on the node's next
// stack record (not in check; at least two plies left) and White then mates
// in one.
bool PassAndTestMateInOneIfStuck(TChessboard& node);
// interim: the same with a mate within three plies (the mate in one first;
// a longer budget is asked of a three-ply record whose parent is the node).
bool PassAndTestMateInTwo(TChessboard& node);
// interim: some black man has a harmless move (White passing first on its
// ply): made, and either White can no longer win on material or the move
// gives no check and White has no mate in one after it (White's capture of
// the black queen is not looked at). After a white pass out of check the
// checking man counts at once and the others need a legal move.
bool HasBlackPieceMove(TChessboard& node);
// interim: the five-ply twin of the mate in two (a second white move that
// checks and leaves Black at most two replies, each mated in one) is not
// built: answers as FindMateInTwoCached (within three plies).
uint8_t FindMateInTwoOrThreeCached(TChessboard& node);
