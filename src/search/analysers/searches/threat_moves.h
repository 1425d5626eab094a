// White's threatening moves, and the rook capture up a file that mates or
// leaves a mate Black cannot stop; with the small reply tests they share.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White to move: the moves that threaten a short mate (mate in one after a
// Black pass, or in two when the moved piece is safe), or that squeeze the
// black king while White is ahead in material. Generation order; returns
// the count written (room for 256).
int ListThreateningWhiteMoves(TChessboard& node, TMove* out);
// The square of the first black pawn up the file from `square` when a white
// rook taking it would mate or leave a mate Black cannot stop; else 0. The
// board is put back exactly (pawn, rook square and rook slot).
uint8_t FindMatingRookCaptureOnFile(TChessboard& node, int square);
// On a copy in the next record Black passes (when it is Black's move and it
// is not in check), then White looks for a mate in one; the mating move found
// is left in the search data. 0 when Black to move is in check.
uint8_t PassAndFindMateInOneMove(TChessboard& node);
// Black to move: some reply before the first one onto `kingSquare` is refused
// on material, lets a black piece take on `mateSquare`, or (after a White
// pass) lets the moved piece head for it. False for a square off the board.
bool CanBlackReplyGuardSquare(TChessboard& node, int mateSquare, int kingSquare);
// The moves of the black pieces (but the one on `excluded` and one on the
// target) that head for (file, rank); pieces pinned against their king are
// left out, except the king and pawns that can still push or take beside
// it. Appended to `out` (room for 16 x 32); returns the count.
int CollectBlackMovesTowardSquare(TChessboard& node, int file, int rank, TMove* out, int excluded);
