// Tests of a node against a target position (the position a first move of
// the zugzwang heuristic returns to): material and placement differences, the
// match up to the pawns that may have moved, the ordering of White's moves
// towards it and the short forced line that reaches it.
//
// The target's square list names the squares of the black pawns that may move
// meanwhile (the free pawns of the target); an empty list lets the pawns far
// from the black king differ instead.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// A white pawn of the node that does not stand as in the target is excused
// when a pawn that may have moved meanwhile stands ahead of it on its own or
// a neighbouring file: a square of the list, or, with an empty list, a black
// pawn of the node.
bool IsPawnExcusedForTarget(const TChessboard& node, int square, const SquareList23& list);

// True when the target has more knights, bishops, rooks or queens of that
// colour than the node. Fills `off` with the squares where a piece of that
// colour stands in the node but not in the target (white pawns excused by
// IsPawnExcusedForTarget are left out).
bool CompareWhiteMaterialWithTarget(const TChessboard& node, const TChessboard& target,
                                    const SquareList23& list, SquareList23& off);
bool CompareBlackMaterialWithTarget(const TChessboard& node, const TChessboard& target,
                                    const SquareList23& list, SquareList23& off);

// The node's board equals the target's but for pawns: a black pawn on the
// file of a listed square, a white pawn that IsPawnExcusedForTarget excuses,
// and, with an empty list, any pawn more than two squares from the black king.
bool MatchesTargetPosition(const TChessboard& node, const TChessboard& target, const SquareList23& list);

// Ordering bytes of White's moves towards the target: 128 when the move
// reaches it, 10 when the moved piece stands where Black does not attack it, 5
// when attacked but covered by White, 0 otherwise, 127 when the move-maker
// refuses the move. The moves are then ordered 128, 10, 5, 0 and the refused
// ones last, keeping their order within a score. The node's next stack
// record serves as scratch.
void ScoreMovesTowardTarget(TChessboard& node, int count, TMove* moves, const TChessboard& target,
                            const SquareList23& list);

// The child (Black to move) lets White force the target within `plies` (2 or
// 4): Black has a reply, and after every reply White has a move that reaches
// the target, or, with 4 plies, one after which the target can be forced
// within 2. A reply the move-maker marks as refuting White's line fails the
// test. The stack records below the child serve as scratch.
bool CanForceTargetPosition(TChessboard& child, int plies, const TChessboard& target,
                            const SquareList23& list);
