// Has White a pawn about to promote that Black cannot stop at once? The
// unblocked-figure test gives White one more point for it when its piece
// gain is small. The question is the promotion-line test of the reply
// ordering, asked under the heuristics' name; it leans on the check-aware
// capture rule (CanBlackTakeOnSquare) and the pawn pin test of the
// promotion tests.
#pragma once

#include "chess/board/board.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "search/defence/promotion_defence_tests.h"
#include "search/defence/promotion_tests.h"

// White to move: a seventh-rank pawn promotes at once onto a square Black
// cannot take (a capture may lean on a second pawn against one attacker), or
// a sixth-rank pawn gets through in two steps; in check only taking an
// eighth-rank checker counts, else an unstoppable pawn. Black to move: this
// holds after every black reply, and there is at least one reply.
inline bool HasWhitePromotionResource(TChessboard& node) {
    return TestWhitePromotionLines(node);
}
