// SH_3MOVESTOMATE: near the end of the solution, with little white material
// besides king and pawns, a black king that is too free or too far from the
// white king cannot be mated in the White moves left. The branch only cuts.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/heuristics/branches/position_test.h"

// Black men other than the king within king distance two of the black king.
uint8_t CountBlackPiecesWithinTwoOfBlackKing(const TChessboard& node);
// White pawns on the files within three of the black king's, on the ranks
// from max(2nd, king - 3) to min(7th, king + 1).
uint8_t CountWhitePawnsInBlackKingBox(const TChessboard& node);
// With the black king lifted (and put back): the squares at king distance
// exactly two from it that hold no black man and that White does not attack.
uint8_t CountFreeSecondRingSquares(TChessboard& node);

// The branch: Cut or HandOn; it never accepts.
TBranchVerdict RunThreeMovesToMateBranch(TChessboard& node, TMove* reply, bool& undecided);
