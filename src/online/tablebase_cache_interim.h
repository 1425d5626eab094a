// The in-memory cache of online-tablebase answers as the searches read it.
// interim: the online client and its answer cache are not built; no answer
// is ever known.
#pragma once
#include "chess/board/board.h"
#include "online/tablebase_answer.h"

// interim: always null.
const TLiChessResult* FindKnownPositionByFen(const TChessboard& node);
