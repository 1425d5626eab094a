// Board services the special-heuristics position test needs before their
// owners exist.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the position predicates' own form is missing. Some white man
// other than the king can move to the empty square (file, rank) without
// exposing the white king; `out` receives its square. Found among the
// generated moves of each white man with the pin test of the white king.
bool CanWhitePieceMoveToSquare(const TChessboard& node, int file, int rank, uint8_t* out);

// interim: the mate-search core's forcing three-ply test is missing; any
// mate within three plies (FindMateWithinThreePlies) stands in for it.
bool IsForcedMateInThreePlies(TChessboard& node);
// interim: the mate-search core's reach test is missing. A white man can
// occupy or take on the square: a piece moving there unpinned (empty square),
// a piece taking there (occupied square), or the king stepping there when
// Black does not guard it.
bool CanWhitePieceReachSquare(TChessboard& node, int file, int rank);
// interim: the mate-search core's quick-mate test is missing. After a White
// move (Black to move): Black is mated, or Black has a legal reply and every
// legal reply allows a mate in one.
bool IsQuickMateAfterWhiteMove(TChessboard& node);
// interim: complete, but the position predicates own it. Black to move: 1
// with exactly one legal move, or none while in check; 2 with exactly two,
// both pawn moves, the black king on the edge and without a flight square;
// else 0.
uint8_t GetBlackMoveShortage(TChessboard& node);
// interim: the white-move analysers own it; found by generating each black
// man's moves. Some black man other than the king and the man on `square`
// has a legal move.
bool HasOtherBlackPieceMove(TChessboard& node, int square);
