// Lists of pieces found on the board: Black's stuck officers, White's free
// ones, the black attackers of a square with x-ray and pin marks, and White's
// officers that can move. The legal captures on a square for either side are
// ListLegalBlackCapturesOn and ListLegalWhiteCapturesOn
// (chess/predicates/move_lists/move_list_services.h).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/finders.h"
#include "chess/board/square_lists.h"

// The black officers that are not stuck, the ones a threat can aim at: the
// queens whose lines let them out (from a1 upward); without one, such rooks;
// without one, such bishops followed by the knights with a jump not blocked
// by a black man. The list is cleared first.
void ListStuckBlackPieces(TChessboard& node, SquareList64& list);
// The white twin, by what frees each kind: queens not shut in, else rooks not
// shut in by black pawns, else bishops not shut in followed by knights whose
// jump squares black pawns do not all hold. The list is cleared first.
void ListFreeWhitePieces(TChessboard& node, SquareList64& list);

// Black's attackers of (file, rank), one byte each: the square, plus
// FOUND_XRAY when another man stands between it and the target, plus
// FOUND_PINNED when it is pinned against its king on another line. The king
// is never listed: pawns (with the bishops and queens behind them on the same
// diagonal), knights, bishops and queens on the diagonals, then rooks and
// queens on the rank and file. Room for 16 is enough.
uint8_t ListBlackAttackersWithXray(const TChessboard& node, int file, int rank, uint8_t* out);

// Appends to `officers` (23 squares followed by their count) every white
// bishop, rook, queen or knight with a safe checking move (HasSafeCheckingMove)
// that is not listed yet; a full list takes no more. Returns the new count.
uint8_t CollectWhiteDefendersOfKingZone(TChessboard& node, uint8_t* officers);
