// The later rule groups of the endgame pass, in the order they weigh a move:
// the common, rook and queen rules; the rules of the moving piece; the
// pawn-race, lone-queen and black-pawn rules; the race, reply, stored-move and
// rook-file rules.
#include "search/ordering/endgame/endgame_pass_stages.h"

bool ApplyEndgameRuleGroups(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                            TEndgamePassFacts& p, TEndgameMoveScore& m) {
    ApplyEndgameCommonRules(node, facts, e, p, m);
    ApplyEndgamePieceRules(node, facts, e, p, m);
    const EEndgameRuleFlow flow = ApplyEndgamePawnRaceRules(node, facts, e, p, m);
    if (flow == EEndgameRuleFlow::Restart) return true;
    ApplyEndgameLateRules(node, facts, e, p, m, flow == EEndgameRuleFlow::FromBlackReplyRule);
    return false;
}
