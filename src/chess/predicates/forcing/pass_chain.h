// Two predicates the special heuristics lean on: a white check after which
// Black can only shuffle back, and the quiet mate threat of the single-queen
// mate (every black man blocked once White's only queen is lifted).
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// White to move: the first white checking move after which every legal black
// reply either takes Black's last move back without repeating an earlier
// position of the line within the solve, or brings another black man onto
// the square that move left while Black then has no free piece move (with
// more than one ply left). Stalemate or mate after the check qualifies too;
// a reply after which White can no longer win disqualifies. Count 0 or 1,
// the move in out[0]. The two stack records the test plays on are restored.
uint8_t FindShuffleForcingCheck(TChessboard& node, TMove* out);

// The precondition of the single-queen mate: more than seven plies left,
// Black with at least two officers, and, with White's first queen lifted
// (or, without a queen, a white pawn about to promote safely standing in for
// it), every black man blocked (form 1: the first set of rules, form 0: the
// second) and the single-queen pattern in place. The node is unchanged.
bool IsQuietMateThreat(TChessboard& node, uint8_t form);
