// The rules of the endgame pass chosen by the moving piece.
#include "search/ordering/endgame/endgame_pass_stages.h"

void ApplyEndgamePieceRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                            TEndgamePassFacts& p, TEndgameMoveScore& m) {
    switch (m.chMovingPiece) {
    case WB:
    case WQ:
        ApplyEndgameBishopQueenRules(node, facts, e, p, m);
        break;
    case WN:
        ApplyEndgameKnightRules(node, facts, e, p, m);
        break;
    case WP:
        ApplyEndgamePawnRules(node, facts, e, p, m);
        break;
    case WK:
        ApplyEndgameKingRules(node, facts, e, p, m);
        break;
    default: // rook moves have no group of their own
        break;
    }
}
