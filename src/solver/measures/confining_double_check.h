// Whether White, to move at the root, has a double check after which the
// black king stays boxed in: fewer than three flight squares right after the
// check and again after each king move that answers it. Only the moves of the
// front pieces of White's batteries aimed at the black king are tried.
#pragma once

#include "chess/board/board.h"

// Writes only the node's child and grandchild stack records.
bool HasConfiningDoubleCheck(TChessboard& node);
