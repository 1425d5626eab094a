// Mate in one by brute force: every white move played, every black reply tried.
#pragma once
#include <string>

#include "chess/board/board.h"

// Some white move, played with the replay form, checks and leaves Black no
// legal reply (by the reference legality test, so the node may have a single
// ply left). Uses the node's next two stack records.
bool MateByEveryMove(TChessboard& node);

// IsMateInOne may decline without trying moves when its king-zone pre-test applies.
bool MateInOnePreTestApplies(const TChessboard& node);

struct MateWalkStats {
    int asked = 0, mates = 0, declined = 0, failures = 0;
    std::string first; // the last move into the first node that disagrees
};
// At every node with White to move of the tree below `node` (to `depth`
// plies), IsMateInOne against MateByEveryMove: a claimed mate must be real,
// and where the pre-test does not apply the two must agree.
void CompareMateInOneOverTree(TChessboard& node, int depth, MateWalkStats& stats);

// Mate within `plies` (odd) by every move: each white move of the generators
// played with the search form of MakeWhiteMove; every black reply played with
// the search form of MakeBlackMove (legality tested) must be answered, and a
// reply that it answers with 255 refutes; no reply is mate in check and no
// mate otherwise; the last white move is judged by MateByEveryMove.
bool MateWithinByEveryMove(TChessboard& node, int plies);

// Black has a legal move (other than en passant) onto the square.
bool BlackCanTakeOn(TChessboard& node, int square);

// The mating-check definition move by move: the white move (search form)
// checks and Black has no legal reply; or, with more than one ply left, the
// checker (unless it is a double check) cannot be taken, no reply draws 255
// from MakeBlackMove, and every reply it makes allows a mate in one.
bool IsMatingCheckByEveryMove(TChessboard& node, const TMove& move);
// Some white move of the generators is such a check.
bool HasMatingCheckByEveryMove(TChessboard& node);

// The plain check of a claimed mating check: played with the replay form it
// checks, and after every legal reply White mates in one.
bool ConfirmMatingCheck(TChessboard& node, const TMove& move);

struct ShortMateTreeStats {
    int asked = 0, mates = 0, failures = 0;
    std::string first; // the moves into the first node that disagrees
};
// IsShortMate against MateWithinByEveryMove (looking as far as the budget lets
// it: 1, 3 or 5 plies) at the grandchildren of the position with `plies` left,
// every `stride`-th of them.
ShortMateTreeStats CompareShortMateBelow(const std::string& fen, int plies, int stride);
