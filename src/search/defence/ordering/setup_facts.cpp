#include "search/defence/ordering/setup_facts.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/trace.h"
#include "chess/predicates/promotion_gain.h"
#include "chess/queries/black_mobility.h"
#include "chess/queries/square_finders.h"
#include "chess/queries/unstoppable_pawns.h"
#include "search/analysers/capture_tests.h"
#include "search/analysers/pawn_route_tests.h"
#include "search/defence/king_zone_tests.h"
#include "search/defence/material_counters.h"
#include "search/defence/material_tests.h"
#include "search/defence/ordering/node_analysis_needs_interim.h"
#include "search/defence/promotion_defence_tests.h"
#include "search/defence/promotion_tests.h"
#include "search/ordering/ordering_stages_interim.h"

namespace {

const uint8_t* Counts(const TChessboard& node) { return node.m_aPieceCounts; }

uint8_t WhiteOfficers(const TChessboard& node) {
    const uint8_t* c = Counts(node);
    return uint8_t(c[CNT_WQ] + c[CNT_WR] + c[CNT_WB] + c[CNT_WN]);
}

uint8_t BlackOfficers(const TChessboard& node) {
    const uint8_t* c = Counts(node);
    return uint8_t(c[CNT_BQ] + c[CNT_BR] + c[CNT_BB] + c[CNT_BN]);
}

uint8_t FirstSquareHolding(const TChessboard& node, uint8_t code) {
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == code) return uint8_t(s);
    return NO_SQUARE;
}

// White has one officer, or two and neither a queen nor a rook, or the edge
// heuristic keeps Black an officer with three pawns close to promotion.
bool IsSingleWhiteOfficer(const TChessboard& node, uint8_t whiteOfficers, uint8_t blackOfficers) {
    const uint8_t* c = Counts(node);
    if (whiteOfficers == 1) return true;
    if (whiteOfficers == 2 && c[CNT_WQ] == 0 && c[CNT_WR] == 0) return true;
    return (node.m_nHeuristics & SH_KEEPKINGONTHEEDGE) && blackOfficers != 0 &&
           CountAdvancedBlackPawns(node, true) >= 3;
}

void ComputePawnRaces(TChessboard& node, TDefenceSetupFacts& f) {
    f.m_RunawayBlackPawns.Clear();
    f.m_OtherBlackPawns.Clear();
    f.m_bFewWhitePiecesRace = false;
    if (f.m_bShallowOrNested8 || (node.m_nHeuristics & SH_FINDFORCEDMATE)) {
        // no race analysis
    } else if (f.m_bShallowOrNested14 || f.m_nWhiteOfficers > 2) {
        ClassifyRunningBlackPawns(node, f.m_RunawayBlackPawns, f.m_aPawnRaceBytes, f.m_OtherBlackPawns);
    } else {
        f.m_bFewWhitePiecesRace = true;
        ClassifyRunningBlackPawnsWithCaptures(node, f.m_RunawayBlackPawns, f.m_aPawnRaceBytes, f.m_OtherBlackPawns);
        // Against a single officer a capture that only the quick tests see
        // does not stop the pawn.
        if (f.m_bSingleWhiteOfficer)
            for (int i = 0; i < f.m_RunawayBlackPawns.Count(); ++i)
                if (f.m_aPawnRaceBytes[i] == RUNNER_QUICK_ONLY) f.m_aPawnRaceBytes[i] = RUNNER_NOT_TAKEN;
    }
    f.m_bPawnRaceRelevant =
        f.m_RunawayBlackPawns.Count() + f.m_OtherBlackPawns.Count() > 0 && f.m_bSingleWhiteOfficer;
}

// White has exactly one officer: the black replies that win it (less one
// pawn's worth) within three plies, unless Black can simply take it or a free
// white pawn runs against a Black without heavy pieces.
void ComputeKeyReplies(TChessboard& node, TDefenceSetupFacts& f) {
    f.m_nKeyReplies = 0;
    if (f.m_bShallowOrNested14 || WhiteOfficers(node) != 1) return;
    const uint8_t s = FindFirstWhiteFigure(node);
    if (s >= 64) return;
    if (CanBlackTakeOnSquare(node, FileOf(s), RankOf(s))) return;
    const uint8_t* c = Counts(node);
    if (c[CNT_BQ] == 0 && c[CNT_BR] == 0 && FindMostAdvancedFreeWhitePawn(node) < 64) return;
    const int v = g_aPieceValue[node.m_aBoard[s] & KIND_MASK];
    const int n = FindBlackMaterialWinningMoves(node, 3, int16_t(v - 1), 0, f.m_aKeyReplies);
    f.m_nKeyReplies = uint8_t(n < 0 ? 0 : (n > kDefenceKeyReplyRoom ? kDefenceKeyReplyRoom : n));
}

} // namespace

uint8_t AssessLoneBlackOfficer(TChessboard& node, uint8_t& square) {
    square = NO_SQUARE;
    if (BlackOfficers(node) != 1) return 0;
    const uint8_t* c = Counts(node);
    uint8_t code = BR;
    if (c[CNT_BR] == 0) code = c[CNT_BB] ? BB : (c[CNT_BN] ? BN : BQ);
    square = FirstSquareHolding(node, code);
    if (square >= 64) return 0;
    const int f = FileOf(square), r = RankOf(square);
    uint8_t found = 0;
    const bool whiteTakes = CanWhiteCaptureOnSquare(node, f, r, found) != 0;
    const bool defended = FindBlackCapturer(node, f, r, found) != 0;
    const bool kingAway = KingDistance(square, node.BlackKingSquare()) >= 2;
    if (!whiteTakes) {
        // Only the white king can reach it: dangerous when nothing guards it.
        const bool whiteKingNext = KingDistance(square, node.WhiteKingSquare()) == 1;
        if (!(whiteKingNext && !defended && kingAway)) return 0;
    }
    if (!defended) {
        if (kingAway) return 2;
        uint8_t defenders[32];
        if (FindWhiteDefendersOfSquare(node, f, r, defenders) >= 2) return 2;
    }
    return 1;
}

int8_t BlackKingEdgeWeight(const TChessboard& node) {
    const int d = (node.m_nFlags114 >> 3) & 3;
    if (d > 0) return int8_t(1 - d);
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const bool corner = (kf == 0 || kf == 7) && (kr == 0 || kr == 7);
    if (node.m_nFlags112 & 0x8) return corner ? 3 : 1;
    if (node.m_nFlags112 & 0x2) return corner ? 20 : 12;
    return corner ? 8 : 4;
}

bool HasBlackMaterialSuperiority(const TChessboard& node) {
    if (node.m_nFlags112 & 0x100) return true;
    const uint8_t* c = Counts(node);
    // The products are byte-sized as the heuristics have always taken them.
    const int32_t w = uint8_t(9 * c[CNT_WQ]) + uint8_t(5 * c[CNT_WR]) + 3 * c[CNT_WB] + 3 * c[CNT_WN] + c[CNT_WP];
    const int32_t b = uint8_t(9 * c[CNT_BQ]) + uint8_t(5 * c[CNT_BR]) + 3 * c[CNT_BB] + 3 * c[CNT_BN] + c[CNT_BP];
    return b >= 2 * w - 2;
}

bool IsKeyReply(const TDefenceSetupFacts& facts, const TMove& reply) {
    for (int i = 0; i < facts.m_nKeyReplies; ++i)
        if (IsSameMove(facts.m_aKeyReplies[i], reply)) return true;
    return false;
}

template <bool bSmall> void ComputeDefenceEntryFacts(TChessboard& node, TDefenceSetupFacts& f) {
    TSearchData* sd = node.m_pSearchData;

    // The key figure of SH_KEYWHITEFIGURE; the position test reads its square
    // from the search data.
    uint8_t key[2] = {NO_SQUARE, 0};
    if (node.m_nHeuristics & SH_KEYWHITEFIGURE) FindKeyWhiteFigure(node, key);
    f.m_chKeyFigureSquare = key[0];
    if (sd && int8_t(sd->m_nKeyWhiteFigureSquare) >= 0) sd->m_nKeyWhiteFigureSquare2 = key[0];

    f.m_nCapturableBlackPieces =
        node.m_nPlies >= 34 ? ListCapturableBlackPieces(node, f.m_aCapturableSquares, f.m_aCapturableGains) : 0;

    const uint8_t probeNesting = sd ? sd->m_nShortMateNesting : 0;
    const uint8_t orderingNesting = sd ? sd->m_nOrderingNesting : 0;
    f.m_nProbeNestingAtEntry = probeNesting;
    f.m_nWhiteOfficers = WhiteOfficers(node);
    f.m_nBlackOfficers = BlackOfficers(node);
    f.m_bSingleWhiteOfficer = IsSingleWhiteOfficer(node, f.m_nWhiteOfficers, f.m_nBlackOfficers);
    f.m_RunawayBlackPawns.Clear();
    f.m_OtherBlackPawns.Clear();
    f.m_bFewWhitePiecesRace = false;
    f.m_bPawnRaceRelevant = false;
    f.m_chPromotingBlackPawn = NO_SQUARE;
    f.m_bBlackPromotionThreat = false;
    f.m_chLoneBlackOfficer = NO_SQUARE;
    f.m_nLoneBlackOfficerDanger = 0;

    if constexpr (bSmall) {
        f.m_bShallowOrNested8 = f.m_bShallowOrNested14 = false;
    } else {
        const bool nested = probeNesting != 0 || orderingNesting != 0;
        f.m_bShallowOrNested8 = node.m_nPlies < 8 || nested;
        f.m_bShallowOrNested14 = node.m_nPlies < 14 || nested;
        if (!f.m_bShallowOrNested14 && (node.m_nHeuristics & SH_KEEPKINGWITHINEXTEDGE))
            f.m_nBlackKingStepsToCentre = CountBlackKingStepsToCentre(node);
        if (!f.m_bShallowOrNested8) f.m_chPromotingBlackPawn = FindPromotingBlackPawn(node);
        f.m_bBlackPromotionThreat = f.m_chPromotingBlackPawn < 64;
        if (f.m_nBlackOfficers == 1 && !f.m_bShallowOrNested14 && !f.m_bBlackPromotionThreat)
            f.m_nLoneBlackOfficerDanger = AssessLoneBlackOfficer(node, f.m_chLoneBlackOfficer);
        ComputePawnRaces(node, f);
    }
}

template <bool bSmall> void ComputeDefencePassFacts(TChessboard& node, TDefenceSetupFacts& f) {
    const uint8_t* c = Counts(node);

    f.m_chAdvancedFreeWhitePawn = NO_SQUARE;
    f.m_chAdvancedFreeWhitePawnFile = f.m_chAdvancedFreeWhitePawnRank = -1;
    f.m_bAdvancedFreeWhitePawnAttacked = f.m_bAdvancedFreeWhitePawnStopAttacked = false;
    if ((node.m_nFlags112 & 0x8) || WhiteOfficers(node) == 0) {
        f.m_chAdvancedFreeWhitePawn = FindMostAdvancedFreeWhitePawn(node);
        if (f.m_chAdvancedFreeWhitePawn < 64) {
            const int pf = FileOf(f.m_chAdvancedFreeWhitePawn), pr = RankOf(f.m_chAdvancedFreeWhitePawn);
            f.m_chAdvancedFreeWhitePawnFile = int8_t(pf);
            f.m_chAdvancedFreeWhitePawnRank = int8_t(pr);
            f.m_bAdvancedFreeWhitePawnAttacked = IsSquareAttackedByBlack(node, pf, pr) != 0;
            // A white pawn never stands on the last rank: the stop square is on the board.
            f.m_bAdvancedFreeWhitePawnStopAttacked = pr < 7 && IsSquareAttackedByBlack(node, pf, pr + 1) != 0;
        }
    }

    f.m_nBlackKingEdgeWeight = BlackKingEdgeWeight(node);
    f.m_nWhiteLinePieces = c[CNT_WQ] + c[CNT_WR] + c[CNT_WB];
    std::memset(f.m_aFirstSquareCache, 0xFF, sizeof f.m_aFirstSquareCache);
    std::memset(f.m_aSecondSquareCache, 0xFF, sizeof f.m_aSecondSquareCache);
    f.m_bWhitePromotion = HasSecureWhitePromotion(node);
    f.m_bBlackMaterialSuperiority = HasBlackMaterialSuperiority(node);

    f.m_chDiagonalKeySquare = -1;
    const TSearchData* sd = node.m_pSearchData;
    if ((node.m_nHeuristics & SH_DONTLEAVEMAINDIAGONAL) && sd && sd->m_nMainDiagonalSquare < 64) {
        const uint8_t s = TraceRootPieceSquare(node, sd->m_nMainDiagonalSquare);
        if (s < 64) {
            const int df = FileOf(s) - node.m_chBlackKingFile, dr = RankOf(s) - node.m_chBlackKingRank;
            if (df == dr || df == -dr) f.m_chDiagonalKeySquare = int8_t(s);
        }
    }

    f.m_nKeyReplies = 0;
    if constexpr (!bSmall) {
        if (!f.m_bShallowOrNested8) {
            const int k = node.BlackKingSquare();
            const uint8_t king = node.m_aBoard[k];
            node.m_aBoard[k] = EMPTY;
            f.m_nBlackKingFlights = CountBlackKingFlightSquares(node);
            node.m_aBoard[k] = king;
        }
        ComputeKeyReplies(node, f);
    }

    f.m_chReferenceWhitePawn = NO_SQUARE;
    f.m_chReferenceWhitePawnFile = f.m_chReferenceWhitePawnRank = -1;
    f.m_nReferenceWhitePawnScore = 0;
    if (node.m_nFlags114 & 0x800) {
        for (int s = 63; s >= 0; --s)
            if (node.m_aBoard[s] == WP) {
                f.m_chReferenceWhitePawn = uint8_t(s);
                break;
            }
        // Without a white pawn the square 0xFF gives file 7 and rank -1.
        const int8_t sq = int8_t(f.m_chReferenceWhitePawn);
        f.m_chReferenceWhitePawnFile = int8_t(sq & 7);
        f.m_chReferenceWhitePawnRank = int8_t(sq >> 3);
        f.m_nReferenceWhitePawnScore =
            BlackKingDistanceScore(node, f.m_chReferenceWhitePawnFile, f.m_chReferenceWhitePawnRank);
    }
}

template void ComputeDefenceEntryFacts<false>(TChessboard&, TDefenceSetupFacts&);
template void ComputeDefenceEntryFacts<true>(TChessboard&, TDefenceSetupFacts&);
template void ComputeDefencePassFacts<false>(TChessboard&, TDefenceSetupFacts&);
template void ComputeDefencePassFacts<true>(TChessboard&, TDefenceSetupFacts&);
