// Small pawn and square tests over the squares of a node's board that the
// move orderings score with, and the move-and-score record they sort.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// A move and its ordering score, five bytes.
#pragma pack(push, 1)
struct MoveScorePair {
    TMove move;
    uint8_t score;
};
#pragma pack(pop)
static_assert(sizeof(MoveScorePair) == 5);

// Black attacks some square of the file from the seventh rank down to the
// one above `rank`; false for a pawn on the seventh or eighth rank.
bool IsPawnPathAttackedByBlack(const TChessboard& board, int file, int rank);
// A white pawn stands on the file below rank index `n`.
bool HasWhitePawnBelowOnFile(const TChessboard& board, int file, int n);
// A black pawn with the plain pawn code (not one marked as blocked) stands
// on the file above `rank`, up to the seventh rank.
bool HasBlackPawnAheadOnFile(const TChessboard& board, int file, int rank);
// Any black pawn, blocked or not, on the file or a neighbouring one above
// `rank`, up to the seventh rank.
bool HasBlackPawnInFrontSpan(const TChessboard& board, int file, int rank);
// The first square of the box spanned by `a` and `b` (widened by one file or
// rank when they share it), other than the two, that Black does not attack;
// 255 when none.
uint8_t FindUnattackedSquareInBox(const TChessboard& board, int a, int b);
MoveScorePair MakeMoveScorePair(const TMove& move, uint8_t score);
// A white pawn stands right below (file, rank), no white man stands beside
// that pawn on its rank, and no black man beside (file, rank) on its rank.
bool IsWhitePawnBelowIsolated(const TChessboard& board, int file, int rank);
