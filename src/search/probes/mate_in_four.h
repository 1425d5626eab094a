// The seven-ply member of the short mate tests.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// One White move of a seven-ply test: it mates when every black reply of the
// exact forced-mate ordering leaves the five-ply short mate; it fails on a
// reply that escapes or ends White's win; it stays open when the ordering or
// a reply's short test could not decide. Played on the node's next records.
enum class TSevenPlyMove { Mates, Fails, Open };
TSevenPlyMove TryMoveAgainstShortMate(TChessboard& node, TMove move);

// White, to move, mates within seven plies: White's moves and Black's replies
// are played here and the remaining five plies of every line are left to the
// short mate test (IsShortMate). Below seven plies the answer is the short
// mate test's own. In a solve of more than nine plies the temporary register
// is consulted first (a mate known within 1 to 7 plies, or no mate within 7)
// and a proven answer is stored for seven plies; an answer that the ordering
// of Black's replies left uncertain is not stored. 1 or 0; the node is
// unchanged, only its child records are written.
uint8_t IsMateInFour(TChessboard& node);
