#include "solver/heuristics_choice/material_keeping.h"

#include "chess/board/heuristic_bits.h"
#include "chess/board/officer_counts.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/king_zone_measures.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/predicates/mobility/free_piece_moves.h"
#include "chess/predicates/mobility/unblock_figures.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "search/defence/promotion_tests.h"
#include "problems/problem.h"
#include "search/analysers/forced_mate/activity_balance.h"
#include "search/analysers/forced_mate/queen_check_rule.h"
#include "search/analysers/forced_mate/setup_detectors.h"
#include "search/heuristics/mobility/mobility_after_pass.h"

namespace {

constexpr uint32_t kPromotedBits = SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE;

// White's officers as the rules count them: a white queen that the survey
// found about to be lost is not one of them.
int CountedOfficers(const TChessboard& node) {
    const int lost = node.m_pSearchData && node.m_pSearchData->m_bWhiteQueenEndangered ? 1 : 0;
    return WhiteOfficers(node) - lost;
}

int CountedQueens(const TChessboard& node) {
    const int lost = node.m_pSearchData && node.m_pSearchData->m_bWhiteQueenEndangered ? 1 : 0;
    return node.m_aPieceCounts[CNT_WQ] - lost;
}

int WhiteMaterial(const uint8_t* n) {
    return 9 * n[CNT_WQ] + 5 * n[CNT_WR] + 3 * (n[CNT_WB] + n[CNT_WN]) + n[CNT_WP];
}

int BlackMaterial(const uint8_t* n) {
    return 9 * n[CNT_BQ] + 5 * n[CNT_BR] + 3 * (n[CNT_BB] + n[CNT_BN]) + n[CNT_BP];
}

uint8_t FlightsAroundLiftedKing(TChessboard& node) {
    TRawSquareLift king(node, node.BlackKingSquare());
    return CountBlackKingFlightSquares(node);
}

// The black king's flight squares with the white queen off the board too.
uint8_t FlightsWithoutWhiteQueen(TChessboard& node) {
    const uint8_t queen = LiftWhiteQueen(node, 0);
    const uint8_t flights = FlightsAroundLiftedKing(node);
    if (queen < 64) {
        node.m_aBoard[queen] = WQ;
        ++node.m_aPieceCounts[CNT_WQ];
    }
    return flights;
}

// The lone white queen is worth keeping unless Black's officers are all
// free, a bishop or knight mates in the corner, a pawn promotes at once, or
// the other officers hold the king without her.
bool ShouldSaveLoneQueen(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int blackOfficers = BlackOfficers(node);
    // At the root the four counts answer from the search data's cache, the
    // knights' under the name of the blocked count.
    if (CountedOfficers(node) > 3 && CountMobileBlackQueens(node) + CountMobileBlackRooks(node) +
                                             CountMobileBlackBishops(node) + CountBlockedBlackKnights(node) ==
                                         blackOfficers)
        return false;
    const int bkf = node.m_chBlackKingFile, bkr = node.m_chBlackKingRank;
    const bool corner = (bkf == 0 || bkf == 7) && (bkr == 0 || bkr == 7);
    if (corner && n[CNT_WB] + n[CNT_WN] > 0) {
        if (bkr != 0 || n[CNT_WN] != 0 || n[CNT_WB] != 1) return false;
        const int bishop = FirstSquareHolding(node, WB);
        const bool otherColour = bishop >= 0 && SquareColour(bishop) != SquareColour(node.BlackKingSquare());
        if (!otherColour && FlightsAroundLiftedKing(node) == 0) return false;
    }
    if (HasSecureWhitePromotion(node)) return false;
    const int flights = FlightsWithoutWhiteQueen(node);
    const int officers = WhiteOfficers(node);
    if (officers < 2 || flights >= officers) return true;
    const bool crowdedByPawns = CountWhitePawnsInBlackKingWindow(node) >= 3;
    if (!crowdedByPawns && !(flights + 2 < officers && CountBlackOfficersEscapingMateInOne(node) <= officers))
        return true;
    const int kingDistance = KingDistance(node.WhiteKingSquare(), node.BlackKingSquare());
    if (officers > 3 || n[CNT_WQ] + n[CNT_WR] != 1 || kingDistance < 3 ||
        HasBlackPieceMoveWithoutMateInOne(node))
        return false;
    return true;
}

// The lone white rook is worth keeping when Black's pieces are frozen and
// the king has room, or when Black's pawns stand far advanced. A minor piece
// that blockades a black pawn backed by a rook or queen is tied there and
// does not count.
bool ShouldSaveLoneRook(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int tied = HasBlackPawnBackedAgainstWhiteMinor(node) ? 1 : 0;
    if (n[CNT_WN] + n[CNT_WB] - tied >= 2) return false;
    if (!HasMobileBlackPiece(node) && CountFreeSecondRingSquaresUnlifted(node) >= 6) return true;
    return BlackKingHasFlightSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank) &&
           CountAdvancingWhitePawnsOnSeventh(node) < 2 && BlackMaterial(n) >= 18 &&
           CountAdvancedBlackPawns(node, false) >= 6;
}

// The promoted-piece probe: 1 when `bit` with `companion` holds; -1 when it
// fails while the companion alone holds; 0 otherwise.
int ProbePromotedPiece(TChessboard& node, uint32_t bit, uint32_t companion, THeuristicTrialCache* cache) {
    const uint8_t answer = TryHeuristicWithCompanion(node, bit, companion, cache);
    if (answer == 1) return 1;
    if (companion != 0 && answer == 0) return -1;
    return 0;
}

} // namespace

bool CanBlackPawnPromoteInTime(const TChessboard& node) {
    for (int s = 0; s < 64; ++s) {
        if ((node.m_aBoard[s] & (COLOUR_MASK | KIND_MASK)) != BP) continue;
        const int rank = RankOf(s);
        const int moves = rank == 6 ? 5 : rank;
        // Half the plies stays a full count: cut to a byte it would deny a
        // pawn its moves in a solve of 512 plies or more.
        return moves + 1 <= node.m_nPlies / 2;
    }
    return false;
}

void ApplySaveQueenRules(TChessboard* node) {
    if (!node || !node->m_pSearchData) return;
    const uint8_t* n = node->m_aPieceCounts;
    if (n[CNT_WQ] == 1 && n[CNT_WR] == 0 && WhiteMaterial(n) <= 21) {
        if (ShouldSaveLoneQueen(*node)) node->m_nHeuristics |= SH_SAVEQUEENROOK;
    } else if (n[CNT_WQ] == 0 && n[CNT_WR] == 1) {
        if (ShouldSaveLoneRook(*node)) node->m_nHeuristics |= SH_SAVEQUEENROOK;
    }
}

void ApplyBlackPawnPromotionRule(TChessboard* node) {
    if (!node || !node->m_pSearchData) return;
    const uint8_t* n = node->m_aPieceCounts;
    if (n[CNT_BP] == 0 || !CanBlackPawnPromoteInTime(*node)) return;
    const int officers = CountedOfficers(*node);
    if (officers < 2 && (CountedQueens(*node) == 0 || WhiteMaterial(n) < BlackMaterial(n)) &&
        (officers != 0 || n[CNT_BR] + n[CNT_BQ] != 0))
        node->m_nHeuristics |= SH_DONTLETPROMOTEDFIGUREMOVE;
    else
        node->m_nHeuristics |= SH_DONTLETPROMOTEDQUEENMOVE;
}

void ApplyBlackQueenCheckRule(TChessboard* node, bool fewPieces) {
    if (!node || !node->m_pSearchData) return;
    TSearchData& sd = *node->m_pSearchData;
    const int blackQueens = node->m_aPieceCounts[CNT_BQ];
    if (!fewPieces && blackQueens > sd.m_nBlackQueenAllowance)
        node->m_nHeuristics |= SH_DONTLETBLACKQUEENCHECKTWICE;
    // The answer can only clear the bit (the pre-solve behind it never
    // answers below 0), so it is not asked while the bit is off.
    if (blackQueens == 0 || !(node->m_nHeuristics & SH_DONTLETBLACKQUEENCHECKTWICE)) return;
    const int8_t answer = int8_t(IsQueenCheckTwiceRuleNeeded(*node));
    if (answer == 0) node->m_nHeuristics &= ~uint32_t(SH_DONTLETBLACKQUEENCHECKTWICE);
    if (answer < 0 && !fewPieces) sd.m_bBlackQueenChecksDoubtful = 1;
}

bool ApplyDontLoseFiguresRule(TChessboard* node) {
    if (!node || !node->m_pSearchData) return false;
    const uint8_t* n = node->m_aPieceCounts;
    if (KingDistance(node->WhiteKingSquare(), node->BlackKingSquare()) > 3) return false;
    if (WhiteOfficers(*node) != 1 || n[CNT_WQ] + n[CNT_WR] != 1 || n[CNT_WP] >= 3) return false;
    bool pawnAhead = false;
    for (int s = 48; s < 64 && !pawnAhead; ++s)
        pawnAhead = node->m_aBoard[s] == WP;
    if (!pawnAhead || WhiteMaterial(n) >= BlackMaterial(n)) return false;
    node->m_nHeuristics &= ~uint32_t(SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_SAVEQUEENROOK |
                                     SH_DONTLETBLACKQUEENCHECKTWICE | SH_ASSERTBLACKKINGSURROUNDED);
    node->m_nHeuristics |= SH_DONTLOSEANYFIGURES;
    node->m_pSearchData->m_nDontLoseFiguresMode = 2;
    if (node->m_pProblem) node->m_pProblem->m_bTrialSearch = 1;
    return true;
}

void ApplyPromotedPieceRules(TChessboard* node) {
    if (!node || !node->m_pSearchData) return;
    uint32_t& h = node->m_nHeuristics;
    const uint8_t* n = node->m_aPieceCounts;
    if ((h & SH_DONTLETPROMOTEDQUEENMOVE) &&
        (IsWhiteForceDominant(*node) || IsLonePawnBlockingShortMate(*node)))
        node->m_pSearchData->m_bPromotedQueenWinning = 1;
    if ((h & SH_DONTLETPROMOTEDFIGUREMOVE) && CountedOfficers(*node) == 1 && n[CNT_WN] == 1 && n[CNT_WP] == 0)
        h = (h & ~uint32_t(SH_DONTLETPROMOTEDFIGUREMOVE)) | SH_DONTLETPROMOTEDQUEENMOVE;
    if ((h & SH_DONTLETPROMOTEDQUEENMOVE) && CountAdvancedBlackPawns(*node, false) >= 5 &&
        (n[CNT_WQ] > 0 || TestWhitePromotionLines(*node)))
        h = (h & ~uint32_t(SH_DONTLETPROMOTEDQUEENMOVE)) | SH_DONTLETBLACKQUEENCHECKTWICE;
}

void TryPromotedPieceHeuristics(TChessboard* node, THeuristicTrialCache* cache) {
    if (!node || !node->m_pSearchData) return;
    uint32_t& h = node->m_nHeuristics;
    if (!(h & kPromotedBits)) return;
    if ((h & kPromotedBits) == kPromotedBits) h &= ~uint32_t(SH_DONTLETPROMOTEDQUEENMOVE);
    TSearchData& sd = *node->m_pSearchData;
    const int edge = (node->m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT;
    for (;;) {
        const uint32_t edgeBit = BlackOfficers(*node) > 0 ? (h & SH_KEEPKINGONTHEEDGE) : 0;
        const uint32_t bit =
            (h & SH_DONTLETPROMOTEDFIGUREMOVE) ? SH_DONTLETPROMOTEDFIGUREMOVE : SH_DONTLETPROMOTEDQUEENMOVE;
        const int answer = ProbePromotedPiece(*node, bit, edgeBit, cache);
        if (answer == 0) h &= ~kPromotedBits;
        if (answer >= 0) return;
        // The edge bit alone holds: a strict edge may be what spoils the pair.
        if (sd.m_bEdgeStrict == 0 || edge >= 1) return;
        sd.m_bEdgeStrict = 0;
        sd.m_bEdgeAlmostStrict = 0;
    }
}

void RecheckPromotedPieceHeuristics(TChessboard* node, uint32_t wordBefore, THeuristicTrialCache* cache) {
    if (!node || !node->m_pSearchData) return;
    uint32_t& h = node->m_nHeuristics;
    if ((wordBefore & SH_KEEPKINGONTHEEDGE) || !(h & SH_KEEPKINGONTHEEDGE) || !(h & kPromotedBits)) return;
    const uint32_t bit =
        (h & SH_DONTLETPROMOTEDFIGUREMOVE) ? SH_DONTLETPROMOTEDFIGUREMOVE : SH_DONTLETPROMOTEDQUEENMOVE;
    if (!TryHeuristicSetting(*node, bit | SH_KEEPKINGONTHEEDGE, cache, 0)) h &= ~kPromotedBits;
}
