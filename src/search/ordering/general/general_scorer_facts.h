// Position facts of the general White-move scorer and the small tests that
// serve only it: runs of equal scores over a sorted list, the checking test
// of a move, the battery and line counts along the black king's rays, the
// rook shuffle and the measure of a two-rooks net.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Number of moves at the start of the list whose byte 3 equals the first
// move's; at least 1 (n < 1 gives 0).
int CountLeadingEqualScores(const TMove* moves, int n);

// Length of the longest run of consecutive moves with equal byte 3; 1 when
// n < 2 (0 when n < 1).
int LongestEqualScoreRun(const TMove* moves, int n);

// The move is legal and gives check (played on the next stack record).
bool IsCheckingMove(TChessboard* node, const TMove& move);

// Walking from the black king in the step (dx, dy), two or more squares hold
// a white line piece of the ray's kind (bishop or queen on a diagonal, rook
// or queen on a file or rank); other pieces do not stop the walk.
bool HasWhiteBatteryOnBlackKingRay(const TChessboard& node, int dx, int dy);

// Empty squares met from `square` towards the black king until a piece or
// the edge, plus those met in the opposite direction.
int CountFreeSquaresOnBlackKingLine(const TChessboard& node, uint8_t square);

// Two white rooks swapped their lines over White's last two moves while Black
// shuffled back and forth: (square of the earlier rook << 8) | square of the
// later one; 0 otherwise (also when a grandparent is missing).
uint32_t FindWhiteRookShuffle(const TChessboard& node);

// How well White's minor piece covers the cut file and rank of a two-rooks
// net: 0, 1 or 2.
int MeasureTwoRooksNet(const TChessboard& node, uint8_t cutFile, uint8_t cutRank);

// The first white pawn on the seventh rank (in square order) that can promote
// without Black taking the new piece and without exposing the white king:
// its square, 0xFF when none can. With White in check only the capture of a
// checker on the eighth rank counts; in double check no pawn can.
uint8_t FindSafePromotionPawn(TChessboard& node);

// The rank (0 or 7) that a white rook can close off beside a black king near
// that edge, the rank of a black minor piece standing on the king's rank, or
// 0xFF. `rookSquare` is the rook already chosen (0xFF none): it is passed
// over, and a newly chosen rook is written there.
uint8_t FindRookCutRank(const TChessboard& node, uint8_t& rookSquare);
// The same with files and ranks exchanged (the a- and h-files).
uint8_t FindRookCutFile(const TChessboard& node, uint8_t& rookSquare);


// Black's last move ended where White's previous move, marked 0x40, arrived.
bool LastMoveTookMarked(const TChessboard& node);

// Below the root: White's previous move carries mark 0x80 and the piece that
// made Black's last move (neither king nor pawn) stands undefended.
bool IsLastMoverLoose(const TChessboard& node);

// White is in check and one of the listed captures is legal.
bool HasWhiteCaptureInCheck(TChessboard& node, const TMove* moves, int count);
