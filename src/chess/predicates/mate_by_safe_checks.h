// A mate by safe checks: White checks with pieces Black cannot simply take,
// Black has at most one reply that is not mated at once, and White goes on.
// The special-heuristics test starts the search; other tests use its two
// services (the attack test after a move and the only escape) directly.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// With the white move played on the board bytes for the test (castling moves
// the rook, en passant takes the pawn beside, a promotion puts the new
// piece), a black piece other than the king attacks (file, rank). The node is
// restored before returning.
bool IsSquareAttackedByBlackAfterMove(TChessboard& node, int file, int rank, const TMove& move);
inline bool IsMoveSafeForPiece(TChessboard& node, int file, int rank, const TMove& move) {
    return IsSquareAttackedByBlackAfterMove(node, file, rank, move);
}

// Black to move: every legal reply is tried on the child slot. 1 when exactly
// one reply is not met by a mate in one (written to `out`); 2 when none is
// and Black had a reply or is in check (mated); 0 otherwise: two or more
// escapes, stalemate, or a reply after which White can no longer win.
uint8_t FindOnlyBlackEscape(TChessboard& node, TMove& out);
inline uint8_t CollectBlackMovesAfterPass(TChessboard& node, TMove& out) {
    return FindOnlyBlackEscape(node, out);
}

// White to move: a mate in one, or, within min(budget, plies left), a check
// that Black cannot simply take (nor the piece it uncovers), after which Black
// is mated or has a single escape that does not take the checking piece and
// after which the search succeeds with two plies less.
bool IsMateBySafeChecks(TChessboard& node, int budget);
