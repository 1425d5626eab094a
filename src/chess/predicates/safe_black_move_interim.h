// The harmless-move test of a black piece that the pass helpers ask, before
// the position predicates' own test exists.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The black piece on `square` (only its captures, en passant included, with
// `capturesOnly`) has a move that MakeBlackMove, played in the child slot,
// makes with 255, or makes giving no check and leaving White no mate in one.
// interim: White's capture of the only black queen uncovered by the move is
// not looked for (that test comes with the special heuristics' predicates);
// the position predicates' routine replaces this one.
bool HasSafeBlackPieceMove3(TChessboard& node, int square, bool capturesOnly);
