// Services that the short forcing searches call before their owners land: the
// material-gain search of the White-move analysers.
// interim: each is a stand-in under its owner's name with the least behaviour
// its callers rely on; the owners' routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"
#include "chess/predicates/forcing/move_trees.h"

struct SeaSnakeRecord;

// ---- White-move analysers: the replies keeping material.
// interim: every legal black reply (a king move towards the edge left out)
// keeps Black's material: no reply after which White can no longer win, no
// capture, and Black keeps an officer; the test of White's safe capture
// after the reply is missing.
bool TestBlackRepliesKeepMaterial(TChessboard& node);
