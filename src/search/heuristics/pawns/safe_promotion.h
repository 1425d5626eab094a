// Is White about to get a new queen that Black cannot take at once? The
// special heuristics let a position pass a cut when one of these holds. The
// seventh-rank scan is shared: a push or capture onto the eighth rank where
// Black cannot take the new piece (or, for a capture, where a second white
// pawn guards the square against a single attacker), by a pawn that may
// leave its square. None changes the node.
#pragma once

#include "chess/board/board.h"

// White has a queen it promoted (bit 0x80 of m_nFlags114), or the seventh-rank
// scan succeeds. The heuristics pass 1 as the second value, which is not read;
// the board's one-argument form asks about the seventh-rank pawns alone.
bool HasSafeWhitePromotion(TChessboard& node, int unused);
// White has a queen and the parent's last move made it, or the scan succeeds.
bool HasSafeWhitePromotionAfterQueenPromotion(TChessboard& node);
// A white pawn will promote: by the scan, by a safe step from the sixth rank
// that Black cannot meet, against every black reply, or, with Black down to
// king and pawns, a pawn the black king cannot catch.
bool WillWhitePawnPromote(TChessboard& node);
// White takes on the square and then promotes, as WillWhitePawnPromote sees it.
bool CanWhiteCaptureOnSquareAndPromote(TChessboard& node, int square);
