#include "search/analysers/searches/queen_manoeuvre.h"

#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "search/forcing/short_forcing_searches.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "search/heuristics/branches/position_test.h"

namespace {

// Black's plies with the king's moves alone; each reply that needs an answer
// is handed to the manoeuvre search's White ply.
uint8_t BlackKingPly(TChessboard& node, int budget, TMoveVector& answers, const uint8_t* target, bool passFlag) {
    if (budget <= 0 || node.m_nPlies == 0 || !node.m_pSearchData) return 0;
    TMove replies[32];
    uint8_t n = BlackKingMoves(node, node.m_chBlackKingFile, node.m_chBlackKingRank, replies);
    n = FilterLegalBlackMoves(node, replies, n);
    if (n == 0) return 1;
    const bool onlyMove = passFlag && n == 1;
    for (uint8_t i = 0; i < n; ++i) {
        const TMove& reply = replies[i];
        // The king cannot leave an 8th-rank square with a white pawn below it
        // in a way that needs an answer.
        if (reply.from >= 56 && node.m_aBoard[reply.from - 8] == WP) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = reply;
        const int8_t made = MakeBlackMove(child, played, 0);
        if (made == 0) continue;
        if (made < 0 || TestSpecialHeuristics(child, nullptr) != 0) return 0;
        if (IsMateInOne(child)) continue;
        if (budget >= 4 && FindMateWithinThreePlies(child)) continue;
        TMoveVector& next = AddMoveEntry(answers, reply);
        if (!SearchQueenManoeuvre(child, budget - 1, next, target, onlyMove)) {
            RemoveMoveEntry(answers, reply);
            return 0;
        }
    }
    return 1;
}

} // namespace

uint8_t FindMateWithMoveVector(TChessboard& node, int budget, TMoveVector& answers, const uint8_t* target,
                               bool passFlag) {
    if (!target) return 0;
    // White plies are the same in both manoeuvre searches.
    if (budget & 1) return SearchQueenManoeuvre(node, budget, answers, target, passFlag) ? 1 : 0;
    return BlackKingPly(node, budget, answers, target, passFlag);
}
