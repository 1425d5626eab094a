#include "search/heuristics/kings/king_edge_predicates.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/heavy_piece_patterns.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/kings/king_zone_patterns.h"
#include "chess/predicates/mobility/pass_mobility.h"
#include "search/analysers/material/material_gain.h"

namespace {

uint8_t CountReaching(const TChessboard& node, uint8_t first, uint8_t second) {
    uint8_t n = 0;
    for (uint8_t code : {first, second})
        for (int s = 0; s < 64; ++s)
            if (node.m_aBoard[s] == code && GetSquareGuardInfo(node, s)) ++n;
    return n;
}

bool LeavesNoInnerFlight(const TChessboard& child) {
    const int kf = child.m_chBlackKingFile, kr = child.m_chBlackKingRank;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((!df && !dr) || f < 1 || f > 6 || r < 1 || r > 6) continue;
            if (!IsBlackPiece(child.At(f, r)) && !IsAttackedByWhite(child, f, r)) return false;
        }
    return true;
}

} // namespace

bool HasBlackRealPiece(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int officers = n[CNT_BN] + n[CNT_BB] + n[CNT_BR] + n[CNT_BQ];
    if (officers == 0) return false;
    if (officers >= 2 || node.m_nPlies == node.m_nRootPlies) return true;
    const TMove* blackMove = node.WhiteToMove() ? &node.m_LastMove : node.m_pPrev ? &node.m_pPrev->m_LastMove : nullptr;
    return !(blackMove && (blackMove->promo & PROMO_KIND_MASK));
}

bool CanWhiteKeepBlackKingOnEdge(TChessboard& node) {
    if (!node.WhiteToMove() || node.m_nPlies == 0) return false;
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (MakeWhiteMove(child, move) && LeavesNoInnerFlight(child)) return true;
    }
    return false;
}

uint8_t CountMajorPiecesReachingBlackKing(const TChessboard& node) {
    return CountReaching(node, WQ, WR);
}

uint8_t CountMinorPiecesReachingBlackKing(const TChessboard& node) {
    return CountReaching(node, WB, WN);
}

bool HasWhiteDiscoveredCheckBattery(const TChessboard& node) {
    const int bk = node.BlackKingSquare();
    auto battery = [&](int s, uint8_t code) {
        if (code == WB && !board_geometry::OnSameRankOrFile(s, bk)) return false;
        if (code == WR && !board_geometry::OnSameDiagonal(s, bk)) return false;
        return IsOnBlackKingPinLine(node, s);
    };
    if (node.m_bSlotsComplete) {
        const uint8_t* n = node.m_aPieceCounts;
        const struct {
            uint8_t code, count, slot;
        } kinds[3] = {{WN, n[CNT_WN], SLOT_N0}, {WB, n[CNT_WB], SLOT_B0}, {WR, n[CNT_WR], SLOT_R0}};
        for (const auto& k : kinds)
            for (int i = 0; i < k.count && i < 2; ++i)
                if (battery(node.m_aWhitePieceSquares[k.slot + i], k.code)) return true;
        return false;
    }
    for (uint8_t code : {WN, WB, WR})
        for (int s = 0; s < 64; ++s)
            if (node.m_aBoard[s] == code && battery(s, code)) return true;
    return false;
}

bool IsBlackKingNetTight(TChessboard& node) {
    return CountWhiteGuardsAroundBlackKing(node) >= 3 && CanBlackOfficerMoveAfterPass(node) == 0;
}

bool CanWhiteWinMaterialKeepingNet(TChessboard& node) {
    if (node.m_nPlies < 5 || !node.m_pSearchData) return false;
    TSearchData& sd = *node.m_pSearchData;
    auto* previous = sd.m_pfnGainTest;
    sd.m_pfnGainTest = IsBlackKingNetTight;
    const bool found = CanWhiteWinMaterialForCallback(node, 3, 0);
    sd.m_pfnGainTest = previous;
    return found;
}

bool DidLastMoveTouchRootBlackKingSquare(const TChessboard& node) {
    const TChessboard* root = node.m_pSearchData ? node.m_pSearchData->m_pRootBoard : nullptr;
    if (!root) return false;
    const int square = root->BlackKingSquare();
    return node.m_LastMove.from == square || node.m_LastMove.to == square;
}

bool IsLastMoveReversal(const TChessboard& node) {
    const TChessboard* grandparent = node.m_pPrev ? node.m_pPrev->m_pPrev : nullptr;
    if (!grandparent || !grandparent->m_pPrev) return false;
    return grandparent->m_LastMove.from == node.m_LastMove.to && grandparent->m_LastMove.to == node.m_LastMove.from;
}

