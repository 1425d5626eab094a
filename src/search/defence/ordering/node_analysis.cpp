#include "search/defence/ordering/node_analysis.h"
#include "chess/board/officer_counts.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/square_tests.h"
#include "chess/board/trace.h"
#include "chess/predicates/captures/capture_tests.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/pawns/pawn_route_tests.h"
#include "search/analysers/searches/move_lists.h"
#include "search/defence/king_zone_tests.h"
#include "search/defence/material_counters.h"
#include "search/defence/material_tests.h"
#include "search/defence/promotion_defence_tests.h"
#include "search/defence/promotion_tests.h"
#include "search/heuristics/mobility/ordering_predicates.h"
#include "search/ordering/frame_board_tests.h"
#include "search/probes/endgame_board_tests.h"

uint8_t AssessLoneBlackOfficer(TChessboard& node, uint8_t& square) {
    square = NO_SQUARE;
    if (BlackOfficers(node) != 1) return 0;
    const uint8_t* n = node.m_aPieceCounts;
    const uint8_t wanted = n[CNT_BR] ? BR : n[CNT_BB] ? BB : n[CNT_BN] ? BN : BQ;
    for (int s = 0; s < 64 && square == NO_SQUARE; ++s)
        if (node.m_aBoard[s] == wanted) square = uint8_t(s);
    if (square == NO_SQUARE) return 0;
    const int f = FileOf(square), r = RankOf(square);
    uint8_t taker = 0, defender = 0;
    const bool w = CanWhiteCaptureOnSquare(node, f, r, taker) != 0;
    const bool b = FindBlackCapturer(node, f, r, defender) != 0;
    const bool kingFar = KingDistance(node.BlackKingSquare(), square) >= 2;
    if (!w) return KingDistance(node.WhiteKingSquare(), square) == 1 && !b && kingFar ? 2 : 0;
    if (b) return 1;
    if (kingFar) return 2;
    uint8_t defenders[32];
    return FindWhiteDefendersOfSquare(node, f, r, defenders) >= 2 ? 2 : 1;
}

int8_t BlackKingEdgeValueWith(uint16_t flags112, uint16_t flags114, int kingFile, int kingRank) {
    const int d = (flags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT;
    if (d != 0) return int8_t(1 - d);
    const bool corner = IsCornerSquare(kingFile, kingRank);
    if (flags112 & 0x8) return corner ? 3 : 1;
    if (flags112 & F112_LONG_PROBLEM) return corner ? 20 : 12;
    return corner ? 8 : 4;
}

int8_t BlackKingEdgeValue(const TChessboard& node) {
    return BlackKingEdgeValueWith(node.m_nFlags112, node.m_nFlags114, node.m_chBlackKingFile, node.m_chBlackKingRank);
}

bool HasNoWhiteMaterialEdge(const TChessboard& node) {
    if (node.m_nFlags112 & 0x100) return true;
    const uint8_t* n = node.m_aPieceCounts;
    // The queen and rook products are byte-sized, as the heuristics have always taken them.
    const int w = uint8_t(9 * n[CNT_WQ]) + uint8_t(5 * n[CNT_WR]) + 3 * (n[CNT_WB] + n[CNT_WN]) + n[CNT_WP];
    const int b = uint8_t(9 * n[CNT_BQ]) + uint8_t(5 * n[CNT_BR]) + 3 * (n[CNT_BB] + n[CNT_BN]) + n[CNT_BP];
    return b >= 2 * w - 2;
}

bool HasLightWhiteMaterial(const TChessboard& node) {
    const int w = WhiteOfficers(node);
    const uint8_t* n = node.m_aPieceCounts;
    return w == 1 || (w == 2 && n[CNT_WQ] + n[CNT_WR] == 0) ||
           ((node.m_nHeuristics & SH_KEEPKINGONTHEEDGE) && BlackOfficers(node) != 0 &&
            CountAdvancedBlackPawns(node, true) >= 3);
}

bool IsBlackWinningMove(const TDefenceNodeFacts& facts, const TMove& reply) {
    for (int i = 0; i < facts.m_nBlackWinningMoves; ++i)
        if (IsSameMove(facts.m_aBlackWinningMoves[i], reply)) return true;
    return false;
}

template <bool bSmall> void AnalyseDefenceNode(TDefenceFrame& frame, TDefenceNodeFacts& facts) {
    TChessboard& node = *frame.m_pNode;
    TSearchData& sd = *node.m_pSearchData;

    // The key white figure of SH_KEYWHITEFIGURE, for the stages and the tests they call.
    LocateKeyWhiteFigure(node);

    facts.m_nCapturableBlackPieces = 0;
    if (!bSmall && node.m_nPlies >= 34)
        facts.m_nCapturableBlackPieces =
            ListCapturableBlackPieces(node, facts.m_aCapturableSquares, facts.m_aCapturableFlags, false);

    const bool nested = sd.m_nShortMateNesting != 0 || sd.m_nOrderingNesting != 0;
    // The small shape of the short mate tests keeps no analysis for deep nodes.
    facts.m_bMinimalAnalysis = bSmall || node.m_nPlies <= 7 || nested;
    facts.m_bLightAnalysis = bSmall || node.m_nPlies <= 13 || nested;
    facts.m_nWhiteOfficers = uint8_t(WhiteOfficers(node));
    facts.m_nBlackOfficers = uint8_t(BlackOfficers(node));
    frame.m_bSecondPass = 0;
    if (!bSmall && !facts.m_bLightAnalysis && (node.m_nHeuristics & SH_KEEPKINGWITHINEXTEDGE))
        facts.m_nBlackKingStepsToCentre = CountBlackKingStepsToCentre(node);

    facts.m_chPromotingBlackPawn = NO_SQUARE;
    if (!bSmall && !facts.m_bMinimalAnalysis) facts.m_chPromotingBlackPawn = FindPromotingBlackPawn(node);
    facts.m_bBlackPromotionThreat = facts.m_chPromotingBlackPawn != NO_SQUARE;

    facts.m_chLoneBlackOfficer = NO_SQUARE;
    facts.m_nLoneBlackOfficerDanger = 0;
    if (!bSmall && facts.m_nBlackOfficers == 1 && !facts.m_bLightAnalysis && !facts.m_bBlackPromotionThreat)
        facts.m_nLoneBlackOfficerDanger = AssessLoneBlackOfficer(node, facts.m_chLoneBlackOfficer);

    facts.m_aRunningBlackPawns.Clear();
    facts.m_aOtherBlackPawns.Clear();
    facts.m_bRaceClassified = false;
    const int w = facts.m_nWhiteOfficers;
    facts.m_bLightWhiteMaterial = HasLightWhiteMaterial(node);
    if (!bSmall && !facts.m_bMinimalAnalysis && !(node.m_nHeuristics & SH_FINDFORCEDMATE)) {
        if (!facts.m_bLightAnalysis && w < 3) {
            facts.m_bRaceClassified = true;
            ClassifyRunningBlackPawnsWithCaptures(node, facts.m_aRunningBlackPawns, facts.m_aRunningPawnFlags,
                                                  facts.m_aOtherBlackPawns);
            if (facts.m_bLightWhiteMaterial)
                for (int i = 0; i < facts.m_aRunningBlackPawns.Count(); ++i)
                    if (facts.m_aRunningPawnFlags[i] == 1) facts.m_aRunningPawnFlags[i] = 0;
        } else {
            ClassifyRunningBlackPawns(node, facts.m_aRunningBlackPawns, facts.m_aRunningPawnFlags,
                                      facts.m_aOtherBlackPawns);
        }
    }
    facts.m_bPawnEndgameFocus =
        facts.m_aRunningBlackPawns.Count() + facts.m_aOtherBlackPawns.Count() > 0 && facts.m_bLightWhiteMaterial;
}

template <bool bSmall> void AnalyseDefencePass(TDefenceFrame& frame, TDefenceNodeFacts& facts) {
    TChessboard& node = *frame.m_pNode;
    const uint8_t* n = node.m_aPieceCounts;

    facts.m_chFreeWhitePawn = NO_SQUARE;
    facts.m_chFreeWhitePawnFile = facts.m_chFreeWhitePawnRank = 0;
    facts.m_bFreeWhitePawnAttacked = facts.m_bFreeWhitePawnStopAttacked = false;
    if ((node.m_nFlags112 & 0x8) || facts.m_nWhiteOfficers == 0) {
        facts.m_chFreeWhitePawn = FindMostAdvancedFreeWhitePawn(node);
        if (facts.m_chFreeWhitePawn < 64) {
            const int f = FileOf(facts.m_chFreeWhitePawn), r = RankOf(facts.m_chFreeWhitePawn);
            facts.m_chFreeWhitePawnFile = int8_t(f);
            facts.m_chFreeWhitePawnRank = int8_t(r);
            facts.m_bFreeWhitePawnAttacked = IsSquareAttackedByBlack(node, f, r) != 0;
            facts.m_bFreeWhitePawnStopAttacked = r < 7 && IsSquareAttackedByBlack(node, f, r + 1) != 0;
        }
    }

    facts.m_nBlackKingEdgeValue = BlackKingEdgeValue(node);
    facts.m_nWhiteLinePieces = uint8_t(n[CNT_WQ] + n[CNT_WR] + n[CNT_WB]);
    std::memset(facts.m_aBlackKingLineCache, 0xFF, sizeof facts.m_aBlackKingLineCache);
    std::memset(facts.m_aWhiteKingLineCache, 0xFF, sizeof facts.m_aWhiteKingLineCache);
    std::memset(facts.m_aBlackRookMovesCache, 0xFF, sizeof facts.m_aBlackRookMovesCache);
    std::memset(facts.m_aBlackBishopMovesCache, 0xFF, sizeof facts.m_aBlackBishopMovesCache);
    facts.m_nOccupied = board_geometry::OccupiedSquares(node.m_aBoard);
    facts.m_nWhiteMinorLines = ~uint64_t(0);
    if (node.m_bSlotsComplete) {
        const uint8_t* slot = node.m_aWhitePieceSquares;
        uint64_t lines = 0;
        auto add = [&](uint8_t s) {
            if (s < 64) lines |= board_geometry::kLineMasks.orthogonal[s] | uint64_t(1) << s;
        };
        for (int i = 0; i < n[CNT_WB] && i < 2; ++i) add(slot[SLOT_B0 + i]);
        for (int i = 0; i < n[CNT_WN] && i < 2; ++i) add(slot[SLOT_N0 + i]);
        facts.m_nWhiteMinorLines = lines;
    }
    facts.m_bWhitePawnPromotes = HasSecureWhitePromotion(node);
    facts.m_bNoWhiteMaterialEdge = HasNoWhiteMaterialEdge(node);

    facts.m_chMainDiagonalSquare = NO_SQUARE;
    const uint8_t rootSquare = node.m_pSearchData->m_nMainDiagonalSquare;
    if ((node.m_nHeuristics & SH_DONTLEAVEMAINDIAGONAL) && rootSquare < 64) {
        const uint8_t s = TraceRootPieceSquare(node, rootSquare);
        if (s < 64) {
            const int df = FileOf(s) - node.m_chBlackKingFile, dr = RankOf(s) - node.m_chBlackKingRank;
            if (df == dr || df == -dr) facts.m_chMainDiagonalSquare = s;
        }
    }

    facts.m_nBlackKingFlights = 0;
    if (!bSmall && !facts.m_bMinimalAnalysis) facts.m_nBlackKingFlights = FlightsWithKingLifted(node);

    facts.m_nBlackWinningMoves = 0;
    if (!bSmall && !facts.m_bLightAnalysis && facts.m_nWhiteOfficers == 1) {
        const uint8_t s = FindFirstWhiteFigure(node);
        const bool noHeavyBlack = n[CNT_BQ] + n[CNT_BR] == 0;
        if (s < 64 && !CanBlackTakeOnSquare(node, FileOf(s), RankOf(s)) &&
            !(noHeavyBlack && FindMostAdvancedFreeWhitePawn(node) < 64)) {
            facts.m_nBlackWinningMoves = uint8_t(FindBlackMaterialWinningMoves(
                node, 3, int16_t(PieceValue(node.m_aBoard[s]) - 1), 0, facts.m_aBlackWinningMoves));
        }
    }

    facts.m_chTrackedPawnSquare = NO_SQUARE;
    facts.m_chTrackedPawnFile = facts.m_chTrackedPawnRank = -1;
    facts.m_nTrackedPawnDistance = 0;
    if (node.m_nFlags114 & 0x800) {
        for (int s = 63; s >= 0; --s)
            if (node.m_aBoard[s] == WP) {
                facts.m_chTrackedPawnSquare = uint8_t(s);
                break;
            }
        // No white pawn: the byte 255 splits into file 7 and rank -1, and the
        // score is taken with them (the score only compares, it indexes nothing).
        const int8_t sq = int8_t(facts.m_chTrackedPawnSquare);
        facts.m_chTrackedPawnFile = int8_t(sq & 7);
        facts.m_chTrackedPawnRank = int8_t(sq >> 3);
        facts.m_nTrackedPawnDistance =
            int8_t(BlackKingDistanceScore(node, facts.m_chTrackedPawnFile, facts.m_chTrackedPawnRank));
    }
}

template void AnalyseDefenceNode<false>(TDefenceFrame&, TDefenceNodeFacts&);
template void AnalyseDefenceNode<true>(TDefenceFrame&, TDefenceNodeFacts&);
template void AnalyseDefencePass<false>(TDefenceFrame&, TDefenceNodeFacts&);
template void AnalyseDefencePass<true>(TDefenceFrame&, TDefenceNodeFacts&);
