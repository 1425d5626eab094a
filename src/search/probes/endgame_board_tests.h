// Board tests of the endgame scoring of White's moves: pawns that can still
// move or run, rook and knight patterns against pawns, the black king's
// region and walk, the checking piece and the attack counts over the black pawns.
// Each reads the node; a man lifted for a question is put back, with its
// counts and slots, before the test returns.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// Some white pawn other than the one on `s`, on s's rank or higher, can push
// to a square Black does not attack or take a black man Black does not defend.
bool OtherWhitePawnHasSafeMove(const TChessboard& node, int s);

// The rook-against-pawns pattern: White's first rook on the first rank, at
// least three black pawns with a doubled (or one-apart) pair on a file whose
// neighbours are free of black pawns, and a second free file. The two files
// go to files[0], files[1].
bool RookAgainstPawnsPattern(const TChessboard& node, uint8_t* files);

// The black pawns of `source`, then every other black pawn without a white
// pawn below it on its own or a neighbouring file, added to `out`.
void CollectDangerousBlackPawns(const TChessboard& node, const SquareList23& source, SquareList23& out);

// The file between two second-rank black pawns four files apart that White's
// single rook must guard (the rook alone against pawns, every white pawn
// blocked); 0 when the pattern does not hold.
uint8_t RookBetweenTwoPawnsFile(const TChessboard& node, const SquareList23& list);

// The first square from a1 holding a white bishop, rook, queen or knight; 255 none.
uint8_t FindFirstWhiteFigure(const TChessboard& node);

// The first black bishop (from a1), else knight, else rook, else queen; 255 none.
uint8_t FindFirstBlackPiece(const TChessboard& node);

// The black pawns that Black does not defend, split by their way down the
// file: `stoppable` when White holds a square of it, `free` when it runs through.
void SplitUndefendedBlackPawns(TChessboard& node, SquareList23& stoppable, SquareList23& free);

// The column of black pawns above `square` reaches a pawn that a black piece
// (line piece along its line, or knight) guards.
bool IsBlackPawnColumnGuarded(const TChessboard& node, int square);

// The piece that checks the white king (in double check the one that has just
// moved, or the first found at the root); its code, its file and rank written.
// 0 with 0xFF written when White is not in check.
uint8_t FindWhiteCheckingPiece(const TChessboard& node, uint8_t& file, uint8_t& rank);

// Black men on the squares next to (file, rank).
int CountBlackMenNearSquare(const TChessboard& node, int file, int rank);

// Attack counts over the black pawns (those of `list` when given, else all):
// counts[0] attacked, [1] takeable, [2] attacked on ranks 2-3, [3] takeable
// there, [4] of these neither escaping nor helped, [5] the nearest white-king
// distance to an unprotected pawn away from its king, [6] the same with the
// king anywhere. Returns the sum of the attacker counts.
int BlackPawnAttackCounts(TChessboard& node, uint8_t* counts, const SquareList23* list);

// The white piece on `a` takes the black pawn on `q`: every other black pawn
// on its second rank stays unable to promote.
bool CaptureKeepsPromotionsStopped(TChessboard& node, int a, int q);

// The white knight on `k` against black pawns (the pawn on `p` when p >= 0,
// and those of both lists): 0 when the knight is lost or stands away from the
// path of one of the pawns, else 1 (2 with no pawn to look at).
uint8_t KnightAgainstBlackPawns(TChessboard& node, int k, int p, const SquareList23& list1,
                                const SquareList23& list2);

// The length of the king walk from the black king to the white king over
// squares the white king may use, less two; 255 when the kings stand next to
// each other or the white king is not reached.
uint8_t BlackKingWalkToWhiteKing(TChessboard& node);

// The squares the black king reaches by king steps over squares that hold no
// black man and that White does not attack (its own square first when not
// in check).
void ListBlackKingRegion(TChessboard& node, SquareList64& list);
// The smaller of the numbers of files and ranks of that region; 0 when empty.
uint8_t BlackKingRoom(TChessboard& node);
