// Board tests of the endgame pass's pawn and king rules: whether a white pawn
// that has just moved runs through, whether another white pawn does, and how
// far the white king has to walk. They read the board and change nothing.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Black to move, the white pawn has just gone from `fromRank` to (toFile,
// toRank) (not a promotion): Black has no piece that can catch it (none, a
// lone bishop that cannot stop it, or knights that cannot), the black king
// does not get in front of it in time, and its way up is free of black men
// and white pawns, with no black pawn beside it.
bool IsUnstoppablePawnAfterMove(const TChessboard& child, int fromRank, int toFile, int toRank);

// Another white pawn on the rank of `square`, farther from the black king
// than that pawn (by the larger of the king's ranks to the eighth rank and
// the file distance), promotes whatever Black does; false while White has a
// single pawn.
bool HasOtherUnstoppablePawnOnRank(const TChessboard& node, int square);

// Some white pawn on a rank above the rank of `square` promotes whatever
// Black does.
bool HasUnstoppablePawnAhead(const TChessboard& node, int square);

// The number of steps of the white king's walk to the black king over the
// squares it may use, 255 when there is none.
uint8_t WhiteKingWalkSteps(TChessboard& child);
