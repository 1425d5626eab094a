// Is White about to get a new queen that Black cannot take at once? The
// special heuristics let a position pass a cut when one of these holds. They
// share the board's promotion tests (HasSafeSeventhRankPromotion for the
// seventh rank, where taking an eighth-rank checker keeps the second-pawn
// chance; TestWhitePromotionLines for two moves or every black reply). None
// changes the node.
#pragma once

#include "chess/board/board.h"

// White has a queen it promoted (bit 0x80 of m_nFlags114), or a seventh-rank
// pawn promotes at once; the promoted-piece heuristics let such a node pass.
bool HasPromotedQueenOrSafePromotion(TChessboard& node);
// White has a queen and the parent's last move made it, or the scan succeeds.
bool HasSafeWhitePromotionAfterQueenPromotion(TChessboard& node);
// A white pawn will promote: by the scan, by a safe step from the sixth rank
// that Black cannot meet, against every black reply, or, with Black down to
// king and pawns, a pawn the black king cannot catch.
bool WillWhitePawnPromote(TChessboard& node);
// White takes on the square and then promotes, as WillWhitePawnPromote sees it.
bool CanWhiteCaptureOnSquareAndPromote(TChessboard& node, int square);
