// White-move analyser services called by the promotion tests before the
// analysers exist.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: some white pawn on the seventh rank promotes at once (push, then the
// captures towards file - 1 and file + 1), White not in check or taking the
// checker, not pinned, with no black piece but the king able to take on the
// promotion square, which White must defend when it is next to the black king.
bool CanWhitePawnPromoteNow(const TChessboard& board);
// interim: appends (without duplicates) the white moves that the move-maker
// accepts and that give check; the threats (mate in one or two after a black
// pass, a single black reply, the material chances) are missing.
uint8_t AddCheckingAndThreatMoves(TChessboard& board, uint8_t count, TMove* list);
