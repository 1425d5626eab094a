// The black figures that SH_DONTLETFIGUREUNBLOCK keeps blocked and the tests
// that judge single black defenders: trimming the list by a knight, finding
// the only black reply that escapes White's short mates, and two guard tests.
// Adding a figure to the list is AddUnblockedFigureSquare
// (chess/predicates/mobility/unblocked_figures.h).
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Removes from `squares` (holding `count` entries) the black knight farthest
// from the black king (king distance; the first on a tie); later entries move
// up and `count` goes down by one. When `squares` is the search data's unblock
// list, the same entry leaves the origins and the node's figure squares too.
// A list without black knights stays as it is.
void DropFarthestBlackKnight(TChessboard& node, uint8_t* squares, uint8_t& count);

// Black to move. Plays each of Black's replies and asks whether White still
// mates quickly after it (a mate in one, or within the five plies the node
// has at most) or keeps Black bound by a quiet move. 1 when exactly one reply
// escapes (written to `out`); 2 when none does and Black is in check or had a
// legal reply; 0 otherwise (two escapes, a reply that ends White's chances on
// material, or a stalemate).
uint8_t FindOnlyEscapingReply(TChessboard& node, TMove& out);

// Another flagged man (flags[square] != 0) worth at least as much as the man
// on `square` guards it by a one-step king or queen move, a diagonal bishop
// step, an orthogonal rook step or a knight's jump. Pawns never guard.
bool IsGuardedByListedPiece(const TChessboard& node, int square, const uint8_t* flags);

// No jump of the black knight on (file, rank) reaches the black king's square
// or an empty or white-held square by a safe black move.
bool IsBlackKnightWithoutSafeJump(TChessboard& node, int file, int rank);
