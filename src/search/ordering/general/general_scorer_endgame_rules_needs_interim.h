// Services of the white-move analysers that the general scorer's last stage
// calls before their owners build them. Each answers with the least it may.
#pragma once
#include "chess/board/board.h"

// interim: the analysers' pawn-break test for the white king is not built;
// never holds.
bool HasPawnBreakForKing(TChessboard& child);

// interim: the analysers' king-box test after a black pass is not built;
// never holds.
bool IsKingBoxAfterPass(TChessboard& child, int depth, bool kingsTwoApart);

// interim: the analysers' route test of the black king is not built; the
// route never counts as open.
bool IsBlackKingRouteOpen(TChessboard& child, int depth);

// interim: the analysers' pawn test beside the black king is not built;
// never holds.
bool HasBlackPawnNextToKing(TChessboard& child);
