#include "search/analysers/pawns/threat_test_choice.h"

#include "chess/board/piece_kinds.h"
#include "chess/predicates/captures/capture_tests.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "search/analysers/pawns/pawn_route_tests.h"

bool IsJudgedByGainTest(TChessboard& node, TChessboard& child, const TMove& move) {
    const uint8_t taken = move.IsNull() ? 0 : node.m_aBoard[move.to];
    const uint8_t* c = node.m_aPieceCounts;
    if (!taken || c[CNT_WR] + c[CNT_WQ] == 0 || SideOfficers(node, false) > 4) return false;
    if (PieceValue(taken) <= 3 && c[CNT_BQ] != 0) {
        for (int q = 0; q < 64; ++q)
            if (node.m_aBoard[q] == BQ && IsQuicklyTakenByWhite(node, q)) return false;
    }
    return !CanBlackTakeOnSquare(child, FileOf(move.to), RankOf(move.to));
}

bool BoxesInBlackKing(TChessboard& child, const TMove& move, uint8_t taken, TBoxInAllowance allowance) {
    if (child.m_nPlies <= 2 || SideMaterial(child, true) <= SideMaterial(child, false)) return false;
    const uint8_t flights = FlightsWithKingLifted(child);
    // A pass or a move to an empty square took nothing.
    if (!IsBlackPiece(taken)) taken = 0;
    const bool named = allowance == TBoxInAllowance::HeavyPiece ? PieceValue(taken) >= 4 : IsOfficerKind(taken);
    const int allowed = taken && (named || CanBlackPromoteWithThreat(child, move.to)) ? 1 : 0;
    if (flights > allowed || FindHangingWhitePiece(child) != NO_SQUARE) return false;
    return HasBlackPieceMove(child) == (flights != 0);
}
