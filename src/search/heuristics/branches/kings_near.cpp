#include "search/heuristics/branches/kings_near.h"

#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "search/heuristics/kings/king_edge_helpers.h"
#include "search/heuristics/relaxation_predicates.h"
#include "chess/board/square_tests.h"

namespace {

int BlackMen(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    return n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] + n[CNT_BP];
}

// White's move into this node promoted a pawn.
bool WhiteJustPromoted(const TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    return parent && parent->m_LastMove.Kind() != PROMO_NONE;
}

TBranchVerdict CutUnlessMateInOne(TChessboard& node) {
    return IsMateInOne(node) ? TBranchVerdict::Accept : TBranchVerdict::Cut;
}

} // namespace

bool IsWhitePawnRaceWon(const TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_WP] || WhiteOfficers(node) < 2 || BlackMen(node) != 0) return false;
    const int moves = (node.m_nPlies + 1) / 2;
    for (int s = 8; s < 56; ++s)
        if (node.m_aBoard[s] == WP && moves >= 7 - RankOf(s)) return true;
    return false;
}

bool IsWhitePawnRaceWinning(TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_WP] || WhiteOfficers(node) < 2) return false;
    const int black = BlackMen(node);
    if (black == 0) return IsWhitePawnRaceWon(node);
    if (black != 1) return false;
    TMove captures[64];
    for (int s = 0; s < 64; ++s) {
        if (!IsWhitePiece(node.m_aBoard[s])) continue;
        const int count = GenerateCapturesOfPiece(node, s, captures);
        for (int i = 0; i < count; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = captures[i];
            if (MakeWhiteMove(child, move) && IsWhitePawnRaceWon(child)) return true;
        }
    }
    return false;
}

TBranchVerdict RunKingsNearBranch(TChessboard& node, TMove*, bool&) {
    if (WhiteJustPromoted(node)) return TBranchVerdict::HandOn;
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WQ] == 1 && n[CNT_WR] + n[CNT_WB] + n[CNT_WN] == 0) {
        // A lone queen mates without her king only with a new queen at hand.
        if (CanWhitePawnPromoteUnhindered(node)) return TBranchVerdict::HandOn;
    } else if (n[CNT_WQ] != 0) {
        return TBranchVerdict::HandOn;
    }

    const int extra = node.m_pSearchData ? node.m_pSearchData->m_shAdditionalMoves : 0;
    const int distance = KingDistance(node.WhiteKingSquare(), node.BlackKingSquare());
    if (distance <= extra + 1 + (node.m_nPlies + 1) / 2) return TBranchVerdict::HandOn;
    if (IsWhitePawnRaceWinning(node)) return TBranchVerdict::HandOn;

    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const bool onEdge = BlackKingOnEdge(node);
    if (onEdge && kr > 1) {
        const int fileFrom = kf > 0 ? kf - 1 : 0, fileTo = kf < 7 ? kf + 1 : 7;
        const int rankFrom = kr < 6 ? 1 : kr - 3;
        if (HasWhitePawnInArea(node, fileFrom, rankFrom, fileTo, kr - 1) &&
            CountWhiteAttackersOfKingZone(node, true) > 2)
            return TBranchVerdict::HandOn;
    }

    const bool corner = IsCornerSquare(kf, kr);
    if (n[CNT_WQ] != 0 && n[CNT_BR] == 1 && n[CNT_BQ] + n[CNT_BB] + n[CNT_BN] == 0 && (corner || onEdge)) {
        bool mate = false;
        if (!corner) {
            mate = IsMateInOne(node) != 0;
            if (!mate) return TBranchVerdict::Cut;
        }
        int rook = 0;
        while (rook < 64 && node.m_aBoard[rook] != BR) ++rook;
        if (rook < 64 && KingDistance(rook, node.BlackKingSquare()) == 1)
            return mate ? TBranchVerdict::Accept : TBranchVerdict::HandOn;
    }

    if (!corner && BlackKingHasFlightSquare(node, kf, kr)) return TBranchVerdict::Cut;
    return CutUnlessMateInOne(node);
}
