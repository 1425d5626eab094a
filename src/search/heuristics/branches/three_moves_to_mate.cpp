#include "search/heuristics/branches/three_moves_to_mate.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/predicates/kings/king_area.h"
#include "chess/predicates/kings/king_zone_measures.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "search/heuristics/pawns/promotion_race.h"
#include "search/heuristics/relaxation_board_tests.h"

namespace {

int BlackMenNextToBlackKing(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int n = 0;
    for (int f = kf - 1; f <= kf + 1; ++f)
        for (int r = kr - 1; r <= kr + 1; ++r)
            if ((f != kf || r != kr) && OnBoard(f, r) && IsBlackPiece(node.At(f, r))) ++n;
    return n;
}

// A black pawn stands ahead of the black king on its file (up to the seventh rank).
bool HasBlackPawnAboveBlackKing(const TChessboard& node) {
    for (int r = node.m_chBlackKingRank + 1; r <= 6; ++r)
        if ((node.At(node.m_chBlackKingFile, r) & ~BLOCKED_PAWN_MARK) == BP) return true;
    return false;
}

bool HasWhitePawnOnFifthToSeventh(const TChessboard& node) {
    for (int s = 32; s < 56; ++s)
        if (node.m_aBoard[s] == WP) return true;
    return false;
}

// Exactly three White moves left: the black king (lifted, so that a line
// through its square counts) has too many flights now and had them before
// Black's move; `flights` is the node's count.
bool IsTooFreeAtThreeMoves(const TChessboard& node, int heavy, int edge, int flights) {
    const int needNow = heavy == 0 ? (edge == 1 ? 6 : 5) : (edge == 1 ? 7 : 6);
    const int needBefore = heavy == 0 ? 5 : 6;
    return flights >= needNow && node.m_pPrev && FlightsWithKingLifted(*node.m_pPrev) >= needBefore;
}

} // namespace

uint8_t CountBlackPiecesWithinTwoOfBlackKing(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int n = 0;
    for (int f = std::max(kf - 2, 0); f <= std::min(kf + 2, 7); ++f)
        for (int r = std::max(kr - 2, 0); r <= std::min(kr + 2, 7); ++r)
            if ((f != kf || r != kr) && IsBlackPiece(node.At(f, r))) ++n;
    return uint8_t(n);
}

uint8_t CountWhitePawnsInBlackKingBox(const TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_WP]) return 0;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    return CountFewSquares(board_geometry::SquaresWithCode(node.m_aBoard, WP) &
                           BoxSquares(std::max(kf - 3, 0), std::min(kf + 3, 7), std::max(kr - 3, 1), std::min(kr + 1, 6)));
}

uint8_t CountFreeSecondRingSquares(TChessboard& node) { return uint8_t(CountFreeSecondRingSquaresLifted(node)); }

namespace {

// The cuts of the branch for a node its gates let through. Kept out of line:
// the gates, asked of nearly every reply, then need no registers saved.
[[gnu::noinline]] TBranchVerdict ThreeMovesToMateCuts(TChessboard& node, int heavy, int minor, bool littleMaterial) {
    const uint8_t* c = node.m_aPieceCounts;
    const int plies = node.m_nPlies;
    const int m = (plies + 1) / 2;
    const int edge = (node.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT;
    const int d = KingDistance(node.WhiteKingSquare(), node.BlackKingSquare());
    const bool noPawn = c[CNT_WP] == 0;

    // The node's lifted flights, counted once for the two tests that ask them.
    int flights = -1;
    const auto Flights = [&node, &flights] {
        if (flights < 0) flights = FlightsWithKingLifted(node);
        return flights;
    };

    if (plies == 5 && edge != 0 && node.m_bSlotsComplete && heavy <= 1 && !(heavy == 1 && edge == 1 && c[CNT_WQ]) &&
        (noPawn || !HasWhitePawnOnFifthToSeventh(node)) && IsTooFreeAtThreeMoves(node, heavy, edge, Flights()))
        return TBranchVerdict::Cut;

    if (littleMaterial) {
        // Every test of this group but the last hands on, so the order does
        // not change the verdict: the node's own cheap tests come first, the
        // outer search's records (often not in the cache) next, the counts of
        // White's attacks last.
        if (edge == 0 ? (minor + heavy >= 2 || d < m + 2)
                      : (m > d + edge - 2 || BlackMenNextToBlackKing(node) >= 2 ||
                         CountWhitePawnsNearBlackKing(node) >= 2))
            return TBranchVerdict::HandOn;
        // Close to where an outer quicker-mate search started, with few men
        // left, the line is left to that search. Its node stays recorded after
        // it ended, so only a search still running counts.
        const TSearchData* sd = node.m_pSearchData;
        const TChessboard* start = sd && sd->m_nQuickerMateNesting != 0 ? sd->m_pQuickerMateRoot : nullptr;
        const TChessboard* q = start ? start->m_pPrev : nullptr;
        int men = 0;
        for (int i = 0; i < 10; ++i)
            men += c[i];
        if (q && q->m_nRootPlies <= q->m_nPlies + 5 && men < 6) return TBranchVerdict::HandOn;
        if (edge == 0) {
            if (q && q->m_nPlies + 7 >= q->m_nRootPlies) return TBranchVerdict::HandOn;
            if (CountBlackPiecesWithinTwoOfBlackKing(node) != 0 || HasBlackPawnAboveBlackKing(node) ||
                CountWhitePawnsInBlackKingBox(node) != 0)
                return TBranchVerdict::HandOn;
            return noPawn || m + 1 < int(GetWhitePromotionDistance(node)) ? TBranchVerdict::Cut
                                                                          : TBranchVerdict::HandOn;
        }
        if (Flights() < 5 || CountFreeSecondRingSquares(node) < 12) return TBranchVerdict::HandOn;
        return noPawn || m < int(GetWhitePromotionDistance(node)) + 3 ? TBranchVerdict::Cut
                                                                      : TBranchVerdict::HandOn;
    }
    if (plies < 9 && minor == 1) {
        if (m > d - 2 || m > edge || BlackMenNextToBlackKing(node) != 0) return TBranchVerdict::HandOn;
        if (m > int(GetWhitePromotionDistance(node))) return TBranchVerdict::HandOn;
        return CountBlackPiecesWithinTwoOfBlackKing(node) < 2 ? TBranchVerdict::Cut : TBranchVerdict::HandOn;
    }
    return TBranchVerdict::HandOn;
}

} // namespace

TBranchVerdict RunThreeMovesToMateBranch(TChessboard& node, TMove*, bool&) {
    const uint8_t* c = node.m_aPieceCounts;
    const int heavy = c[CNT_WQ] + c[CNT_WR];
    const int plies = node.m_nPlies;
    // Every cut needs at most one white heavy piece and fewer than fifteen
    // plies: the common case leaves before anything is counted.
    if (plies >= 15 || heavy >= 2) return TBranchVerdict::HandOn;
    const int minor = c[CNT_WB] + c[CNT_WN];
    // The three groups of cuts: exactly five plies, little white material, or one minor piece early.
    const bool littleMaterial = (heavy == 0 && minor < 3) || minor == 0;
    if (plies != 5 && !littleMaterial && !(plies < 9 && minor == 1)) return TBranchVerdict::HandOn;
    return ThreeMovesToMateCuts(node, heavy, minor, littleMaterial);
}
