#include "search/heuristics/black_defences.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/queries/black_mobility.h"

uint8_t FindOnlyBlackDefence(TChessboard& node, TMove* out, int8_t excluded) {
    uint8_t flights;
    {
        TLiftedPiece king(node, node.BlackKingSquare());
        flights = CountBlackKingFlightSquares(node);
    }
    if (flights > (excluded >= 0 ? 2 : 1)) return 0;
    TMove replies[248];
    const int n = GenerateBlackReplies(node, replies);
    const int check = node.m_chBlackCheck;
    int defences = 0;
    for (int i = 0; i < n; ++i) {
        if (excluded >= 0 && replies[i].to == excluded) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[i];
        const bool kingMove = node.m_aBoard[reply.from] == BK;
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        if (made < 0) return 0;
        if (check != -1 && replies[i].to != check && !kingMove && IsMateInOne(child)) continue;
        if (out) *out = replies[i];
        if (++defences == 2) return 0;
    }
    if (defences == 1) return 1;
    return check != -1 ? 2 : 0;
}
