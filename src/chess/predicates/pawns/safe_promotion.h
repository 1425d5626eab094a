// Promotion tests of the solving driver.
#pragma once
#include "chess/board/board.h"

// The white pawn move from (ff, fr) onto (tf, tr) on the eighth rank promotes
// with a check that Black cannot simply answer by taking the new piece: White
// is not in check (or takes the checker), the pawn is not pinned off its move,
// the target sees the black king along a clear line (the pawn's square counted
// empty), no black piece but the king can take on the target, and the king
// cannot either (the target is not next to it, or White guards it). The
// pawn's square is emptied for the test and restored.
bool IsSafeCheckingPromotion(TChessboard& board, int ff, int fr, int tf, int tr);
