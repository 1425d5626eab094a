// A spare White move: one that neither loses the moved piece at once nor, in
// the form with the repetition test, repeats a position of the line. King
// steps count only when they unmask a white line piece aimed at the black
// king. With Black to move, Black passes first (not when in check: false).
// Both take an excluded square and a flag, which every caller gives as 255
// and 0 and which are not used.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

bool TestWhiteKingMoveLines(TChessboard& node, int excluded, int flag);
bool HasSafeUnrepeatedWhiteMove(TChessboard& node, int excluded, int flag);

// A white king step (one square) that opens a white line piece's line onto the
// black king: the king stands on that line with nothing between it and the
// black king, the step leaves the line, and the first piece behind the king is
// a white piece that moves along it.
bool KingStepUnmasksLine(const TChessboard& node, const TMove& move);
