// Does Black still have a free piece move? With White passing when it is
// White's turn, some black bishop, rook, queen, knight or the king has a
// legal move after which White has no quick mate. The pass-chain and
// shuffle tests ask it of the position after a black reply.
#pragma once
#include "chess/board/board.h"
#include "chess/notation/move.h"

// 1 when a black man other than a pawn has a legal move after which White
// has no mate within three plies (fewer when fewer are left), or a move after
// which White can no longer win; 0 otherwise. With White to move White passes
// first (also in check); after such a pass out of check the checking piece
// and any man with a legal move count at once.
int HasBlackPieceMoveWithoutQuickMate(TChessboard& node);
// The same with no mate in one (asked whatever the plies left).
int HasBlackPieceMoveWithoutMateInOne(TChessboard& node);
