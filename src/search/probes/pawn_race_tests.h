// Pawn tests that several stages of the ordering of White's moves share:
// a black pawn's pinned capture, an unstoppable white passed pawn, a lone
// black bishop against a white pawn, and a runaway black pawn in front of a
// white pawn's advance.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The black pawn on p cannot take on t: it is pinned against its king on a
// line that the capture leaves (edge pawns only along the king's edge).
bool IsBlackPawnCapturePinned(const TChessboard& board, int p, int t);

// The white pawn on (file, rank) promotes whatever Black does: Black has no
// piece but at most one bishop that cannot stop it, the black king is outside
// the pawn's square (or two files or more away, and its region does not reach
// the file), and nothing of Black's and no white pawn stands in the way. A
// pawn on the eighth rank counts at once.
bool IsUnstoppablePassedPawn(const TChessboard& board, int file, int rank);

// The black bishop on `bishop` stops the white pawn on (file, rank): by
// taking part in the fight for the last squares, by standing ahead on the
// file, or by reaching the pawn's path in time.
bool CanBishopStopPawn(const TChessboard& board, int bishop, int file, int rank);

// A runaway black pawn of the front rank stands in the way of the white pawn
// moving from `from` to `to` (on the far edge file when the pawn goes to an
// edge file, or on the pawn's new file below it with a free way up).
bool CanRunawayBlackPawnStop(TChessboard& node, int from, int to);
// The running black pawns that White cannot take at once and that stand on
// the lowest rank among them, added to `list`.
void ListFrontRunawayBlackPawns(TChessboard& node, SquareList23& list);
