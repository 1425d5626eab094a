// The quick mate test of the searches: does White, to move, mate within the
// node's ply budget, looking at most five plies ahead?
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The budget is the node's m_nPlies: 1 mate in one; 2 to 4 mate within three
// plies (4 on a copy of the node with 3 plies, beside it); 5 or more mate
// within five plies, where every black reply must leave a mate within three.
// A white move after which Black has no move and is not in check does not
// mate. In a solve of more than 9 plies a budget of five or more consults the
// temporary register first and stores what it proved, as 5 plies; a search
// that the defence ordering cut stores nothing. Only child records are
// written; the node's board carries the one-colour marker during a register
// access and is restored.
uint8_t IsShortMate(TChessboard& node);
// The same test with its open answer told apart: 1 mate, 0 no mate within
// the budget (proven: every White move met a reply that escapes), -1 not
// known (the defence ordering cut a move's replies). A caller that stores a
// "no mate" of its own built on this one must not build it on a -1.
int8_t ShortMateProof(TChessboard& node);
