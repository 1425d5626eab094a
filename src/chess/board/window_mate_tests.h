// The short mate test of the window side's material verdict (the check the
// global-register look-ups make before they use a register).
#pragma once
#include "chess/board/board.h"

// White, to move, mates within three plies: some White move (in square order
// of the pieces, or the evasions in check) after which every reply Black can
// make (with a pass under one-colour play) is met by a mate in one, found as
// IsMateInOneRecording finds it, or after which Black is mated. A stalemating
// move does not count; a reply after which White can no longer win refutes.
bool IsMateInTwoByMoves(TChessboard& node);
