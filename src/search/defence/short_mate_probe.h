// Two judgements of a black reply as a whole rather than terms of its score:
// does White have a short mate after it, and, under
// SH_ASSERTBLACKKINGSURROUNDED, does the reply let the black king out of its
// net without a quick mate following. Both search on scratch records of the
// node's search data and leave the node as it was.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// After a black reply on a long problem (the child, White to move): the
// verdict of the deepening short-mate series (1, 2 or 3), or 0. How deep it
// looks follows from the root length, the plies left and the material, and
// the bound chosen is left in the search data for the ordering's probe pass.
// Nothing is searched inside another short-mate or quicker-mate search, on a
// short problem, near the leaves, in one-colour play, when the endgame table
// of the position's type is loaded, or when White mates at once.
int8_t ProbeShortMateAfterDefence(TChessboard& child);

// The deepest ply count the probe looks at after the reply: two or four
// plies, more on long problems right after the key or after a late capture
// of an officer or a promotion, at most six with few men and two pawns about
// to promote, at most four while the best-defence analysis runs.
int ChooseShortMateBound(const TChessboard& child);

// One of the last nine moves of the line, walking back from the node while a
// parent exists, promoted or took a bishop, rook, queen or knight.
bool HasLatePromotionOrOfficerCapture(const TChessboard& node);

