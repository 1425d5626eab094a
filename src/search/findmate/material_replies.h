// Whether Black's replies keep Black's material, for the short forcing searches.
#pragma once

#include "chess/board/board.h"

// Rule: every legal black reply (king moves towards the edge left out) takes
// nothing, keeps White's win possible and Black an officer, and leaves White
// no capture of a black officer that Black cannot take back.
bool TestBlackRepliesKeepMaterial(TChessboard& node);
