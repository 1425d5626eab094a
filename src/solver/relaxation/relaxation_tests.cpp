#include "solver/relaxation/relaxation_tests.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "chess/queries/reach_tests.h"
#include "problems/problem.h"
#include "search/heuristics/branches/three_moves_to_mate.h"
#include "search/heuristics/relaxation_predicates.h"
#include "chess/board/square_tests.h"

namespace {

bool WallSquarePasses(const TChessboard& node, int f, int r) {
    const uint8_t* a = node.m_aBoard;
    const int s = r * 8 + f;
    if ((a[s] & ~BLOCKED_PAWN_MARK) == BP && r > 0 && a[s - 8] == WP) {
        const bool whiteBelow = (f > 0 && IsWhitePiece(a[s - 9])) || (f < 7 && IsWhitePiece(a[s - 7]));
        const bool blackBeside = (f > 0 && IsBlackPiece(a[s - 1])) || (f < 7 && IsBlackPiece(a[s + 1]));
        if (!whiteBelow && !blackBeside) return true;
    }
    return CanWhitePawnCaptureOnSquare(node, f, r);
}

} // namespace

bool IsLoneQueenEdgePosition(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WQ] != 1 || n[CNT_WR] || n[CNT_WB] || n[CNT_WN]) return false;
    if (BlackKingEdgeDistance(node) != 0) return false;
    if (BlackOfficers(node) != node.m_pSearchData->m_nBlockedFigures) return false;
    return !TestWhitePromotionLines(node);
}

bool ShouldKeepKingWithinExtEdge(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    // The men on the board, both kings among them.
    int men = 2;
    for (int i = 0; i < 10; ++i)
        men += n[i];
    const int whiteMen = 1 + n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN] + n[CNT_WP];
    if ((men <= 12 || whiteMen <= 5) && CountWhitePiecesNearBlackKing(node, 3) < 3 &&
        (n[CNT_WQ] || n[CNT_WR] || TestWhitePromotionLines(node))) {
        if (WhiteMaterial(node) > BlackMaterial(node) || !n[CNT_BQ]) return true;
        {
            TLiftedPiece king(node, node.BlackKingSquare());
            if (CountBlackKingFlightSquares(node) < 2) return true;
        }
        if (CountFreeSecondRingSquares(node) < 4) return true;
        if (CountBlackPiecesNextToBlackKing(node) >= 2) return true;
    }
    if (1 + WhiteOfficers(node) > 3 || n[CNT_WQ] || n[CNT_WR]) return false;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int free = 0;
    for (int f = std::max(kf - 3, 0); f <= std::min(kf + 3, 7); ++f)
        for (int r = std::max(kr - 3, 0); r <= std::min(kr + 3, 7); ++r) {
            const uint8_t code = node.m_aBoard[r * 8 + f];
            if ((code == BK || !IsBlackPiece(code)) && !IsAttackedByWhite(node, f, r)) ++free;
        }
    const bool fileEdge = kf == 0 || kf == 7, rankEdge = kr == 0 || kr == 7;
    if (fileEdge && rankEdge) return free >= 7;
    if (fileEdge || rankEdge) return free >= 9;
    return false;
}

bool CheckCornerPawnWall(TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (kf == 3 || kf == 4 || kr == 3) return false;
    const int cf = kf <= 2 ? 2 : 5, cr = kr <= 2 ? 2 : 5;
    const int towardsFile = cf == 2 ? 1 : -1, towardsRank = cr == 2 ? 1 : -1;
    if (!WallSquarePasses(node, cf + towardsFile, cr) || !WallSquarePasses(node, cf, cr + towardsRank) ||
        !WallSquarePasses(node, cf + towardsFile, cr + towardsRank))
        return false;
    node.m_pSearchData->m_bEdgeInclCorner = 1;
    return true;
}

bool DropMinorPiecesFromUnblockList(TChessboard& node) {
    TSearchData& d = *node.m_pSearchData;
    if (d.m_nUnblockFigures <= 1 || (node.m_pProblem && node.m_pProblem->m_bFromPlayedPosition)) return false;
    // Each figure keeps its origin beside it: the register key names a moved
    // figure by the square it started from.
    std::pair<uint8_t, uint8_t> entries[8];
    const int count = std::min<int>(d.m_nUnblockFigures, 8);
    for (int i = 0; i < count; ++i)
        entries[i] = {d.m_aUnblockSquares[i], d.m_aUnblockOrigins[i]};
    std::sort(entries, entries + count, [](const auto& a, const auto& b) { return a.first < b.first; });
    std::pair<uint8_t, uint8_t> kept[8];
    int nKept = 0;
    bool queenListed = false, minorDropped = false;
    for (int i = 0; i < count; ++i) {
        const uint8_t square = entries[i].first;
        const uint8_t code = square < 64 ? node.m_aBoard[square] : 0;
        if (code == BB || code == BN) {
            minorDropped = true;
            continue;
        }
        if (code == BQ) queenListed = true;
        kept[nKept++] = entries[i];
    }
    if (!queenListed || !minorDropped) return false;
    d.m_nUnblockFiguresBefore = d.m_nUnblockFigures;
    std::fill(std::begin(node.m_aFigureSquares), std::end(node.m_aFigureSquares), NO_SQUARE);
    std::fill(std::begin(d.m_aUnblockSquares), std::end(d.m_aUnblockSquares), uint8_t(0));
    std::fill(std::begin(d.m_aUnblockOrigins), std::end(d.m_aUnblockOrigins), NO_SQUARE);
    for (int i = 0; i < nKept; ++i) {
        node.m_aFigureSquares[i] = d.m_aUnblockSquares[i] = kept[i].first;
        d.m_aUnblockOrigins[i] = kept[i].second;
    }
    d.m_nUnblockFigures = uint8_t(nKept);
    d.m_nUnblockListState = 0;
    return true;
}

bool RemoveReleasedUnblockFigures(TChessboard& node) {
    TSearchData& d = *node.m_pSearchData;
    if (d.m_nReleasedSquares == 0 || d.m_nUnblockFigures == 0) return false;
    bool removed = false;
    for (int i = 0; i < d.m_nReleasedSquares && i < 23; ++i) {
        const uint8_t square = d.m_aReleasedSquares[i];
        for (int k = 0; k < d.m_nUnblockFigures && k < 8; ++k) {
            if (d.m_aUnblockSquares[k] != square) continue;
            if (!removed) d.m_nUnblockFiguresBefore = d.m_nUnblockFigures;
            removed = true;
            const int last = d.m_nUnblockFigures - 1;
            std::swap(d.m_aUnblockSquares[k], d.m_aUnblockSquares[last]);
            std::swap(d.m_aUnblockOrigins[k], d.m_aUnblockOrigins[last]);
            std::swap(node.m_aFigureSquares[k], node.m_aFigureSquares[last]);
            node.m_aFigureSquares[last] = NO_SQUARE;
            --d.m_nUnblockFigures;
            break;
        }
    }
    d.m_nReleasedSquares = 0;
    return removed && d.m_nUnblockFigures > 0;
}
