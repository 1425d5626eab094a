// Looks one or two moves ahead for the ordering of Black's replies: does
// Black threaten a quick mate of its own, has White a quiet move that
// threatens mate, which white checks Black cannot simply take, can a lone
// white queen reach a square with check. Moves and passes are played on the
// node's next stack records (the node needs its search data); the node
// itself is left as it was.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Black (to move) mates within three plies: asked as White's mate in two of
// the position turned over (ranks mirrored, colours swapped), with
// SH_DONTLETFIGUREUNBLOCK left out of the heuristics.
bool CanBlackMateInTwo(TChessboard& node);

// White (to move) has a move after which Black has no mate in two.
bool HasWhiteMoveAgainstBlackMate(TChessboard& node);

// White (to move) has a move after which every black check can be parried
// and no black reply, check or not, leaves White without the material to win.
bool HasWhiteMoveSafeFromChecks(TChessboard& node);

// White (to move, more than one ply left) has a check after which every
// black evasion allows a mate in one, or a quiet move that threatens a mate
// in one if Black passed.
bool TryAllWhiteMoves(TChessboard& node);

// The legal white moves the search data hands over (the node's, filled by the
// caller) that give a check Black cannot answer by taking the checking man.
// With Black to move (not in check) Black passes first. King steps count only
// when they uncover a check. Returns the number written to `out`; `unused` is
// not read.
uint8_t ListWhiteChecksAfterPass(TChessboard& node, uint8_t unused, TMove* out);

// The same shape over all White's moves: quiet moves count when Black cannot
// take the moved man. Only the count; the two further arguments are not read.
uint8_t CountWhiteMovesKeepingPiece(TChessboard& node, int unused1, int unused2);

// White's only queen can reach (file, rank) and survive there: at once, or,
// before the direct move is met in White's move list, by a check on the way
// from which it sees the square, with the black king far enough off.
bool CanWhiteQueenReachSquareSafely(TChessboard& node, int file, int rank);
