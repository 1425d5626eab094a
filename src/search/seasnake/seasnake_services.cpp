#include "search/seasnake/seasnake_services.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/checks/white_checks.h"

bool FindCheckingMate(TChessboard& node, int budget) {
    const int plies = node.m_nPlies < budget ? node.m_nPlies : budget;
    if (plies < 1) return false;
    if (IsMateInOne(node)) return true;
    if (plies < 3) return false;
    TMove checks[248];
    const uint8_t n = GenerateWhiteChecks(node, checks);
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, checks[i]) || child.m_chBlackCheck == -1) continue;
        TMove replies[248];
        const int m = GenerateBlackReplies(child, replies);
        int made = 0;
        const bool all = EveryMadeBlackMove(
            child, replies, m,
            [&](TChessboard& reply, const TMove&) { return FindCheckingMate(reply, plies - 2); }, &made);
        if (all && (made > 0 || child.m_chBlackCheck != -1)) return true;
    }
    return false;
}

