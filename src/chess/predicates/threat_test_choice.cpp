#include "chess/predicates/threat_test_choice.h"

#include "chess/predicates/captures/captures.h"
// Calls up: the queen test of the analysers' pawn routes is the one this choice needs.
#include "search/analysers/pawns/pawn_route_tests.h"

bool IsJudgedByGainTest(TChessboard& node, TChessboard& child, const TMove& move) {
    const uint8_t taken = move.IsNull() ? 0 : node.m_aBoard[move.to];
    const uint8_t* c = node.m_aPieceCounts;
    if (!taken || c[CNT_WR] + c[CNT_WQ] == 0 || SideOfficers(node, false) > 4) return false;
    if (PieceValue(taken) <= 3 && c[CNT_BQ] != 0) {
        for (int q = 0; q < 64; ++q)
            if (node.m_aBoard[q] == BQ && IsQuicklyTakenByWhite(node, q)) return false;
    }
    return !IsCapturableByBlack(child, move.to);
}
