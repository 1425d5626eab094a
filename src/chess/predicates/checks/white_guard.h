// Can White bring a man (not the king) to guard a square in one move? The
// defence ordering asks it for the white men around the white king: one that
// no other white man can come to support is a weak point.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 1 when a queen or a knight made on (promotion file, 8th rank) by the white
// pawn on (pawn file, pawn rank) would attack (target file, target rank): a
// knight's step, or a clear line with the pawn's square counted as empty.
uint8_t PromotionAttacksSquare(const TChessboard& node, int pawnFile, int pawnRank, int promotionFile,
                               int promotionRank, int targetFile, int targetRank);

// 1 when some white man other than the king (and other than the man on the
// square) has a legal move after which it guards (file, rank), by its own
// move or by uncovering a white line piece behind it; else 0. The node is
// left as it was found.
uint8_t CanWhiteGuardSquareInOneMove(TChessboard& node, int file, int rank);
