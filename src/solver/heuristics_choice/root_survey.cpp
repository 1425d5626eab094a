#include "solver/heuristics_choice/root_survey.h"

#include <algorithm>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/movegen/make_move_material.h"
#include "chess/predicates/checks/heavy_piece_patterns.h"
#include "chess/predicates/kings/king_zone_measures.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "search/analysers/forced_mate/setup_detectors.h"
#include "search/heuristics/mobility/piece_freedom.h"

namespace {

uint8_t LiftedBlackKingFlights(TChessboard& node) {
    TLiftedPiece king(node, node.BlackKingSquare());
    return CountBlackKingFlightSquares(node);
}

} // namespace

void SurveyRootPosition(TChessboard& node, TRootPreparation& prep) {
    TSearchData& d = *node.m_pSearchData;
    TRootSurvey& s = prep.m_Survey;
    const uint8_t* n = node.m_aPieceCounts;
    s.m_nWQ = n[CNT_WQ], s.m_nBQ = n[CNT_BQ], s.m_nWR = n[CNT_WR], s.m_nBR = n[CNT_BR];
    s.m_nWB = n[CNT_WB], s.m_nBB = n[CNT_BB], s.m_nWN = n[CNT_WN], s.m_nBN = n[CNT_BN];
    s.m_nWP = n[CNT_WP], s.m_nBP = n[CNT_BP];
    s.m_nPlies = node.m_nPlies;

    d.m_bWhitePromotionLine = s.m_nWP && TestWhitePromotionLines(node) ? 1 : 0;
    d.m_nBlackMajors = uint8_t(s.m_nBQ + s.m_nBR);
    d.m_nWhiteMajors = uint8_t(s.m_nWQ + s.m_nWR);
    d.m_nWhiteMinors = uint8_t(s.m_nWN + s.m_nWB);
    d.m_nImmobileWhitePieces = CountImmobileWhitePieces(node);

    uint8_t attackerLost = 0;
    d.m_bWhiteQueenEndangered = IsWhiteQueenEndangered(node, attackerLost) ? 1 : 0;
    const int lowered = d.m_bWhiteQueenEndangered ? 1 : 0;
    s.m_nOfficers = uint8_t(std::max(0, s.m_nWQ + s.m_nWR + s.m_nWB + s.m_nWN - lowered));
    s.m_nQueens = uint8_t(std::max(0, s.m_nWQ - lowered));
    s.m_nMajors = uint8_t(std::max(0, s.m_nWQ + s.m_nWR - lowered));

    CountPiecesByKind(node.m_aBoard, s.m_nAllOfficers, s.m_nAllPawns, s.m_nWhiteOfficers, s.m_nWhitePawns);
    s.m_nBlackOfficers = uint8_t(s.m_nAllOfficers - s.m_nWhiteOfficers);
    s.m_nBlackMen = uint8_t(s.m_nBlackOfficers + s.m_nAllPawns - s.m_nWhitePawns);
    s.m_nMen = uint8_t(s.m_nAllOfficers + s.m_nAllPawns);

    // Every bit the caller's word carried is dropped here.
    node.m_nHeuristics = SuitsReductionToGlobalRegister(node) ? uint32_t(SH_REDUCTIONTOGLOBREGPOS) : 0u;

    s.m_nFlights = LiftedBlackKingFlights(node);
    d.m_nMobileBlackPieces = CountMobileBlackPieces(node, 1);

    SetWrongBishopFlag(node, uint8_t(s.m_nWQ + s.m_nWR + s.m_nWB + s.m_nWN));

    s.m_nEdge = uint8_t((node.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT);
    s.m_nKingDistance = uint8_t(KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()));
}

void FinishRootSurvey(TChessboard& node, TRootPreparation& prep) {
    TSearchData& d = *node.m_pSearchData;
    TRootSurvey& s = prep.m_Survey;
    s.m_nWhiteMaterial = uint16_t(3 * s.m_nWB + 3 * s.m_nWN + 5 * s.m_nWR + s.m_nWP + 9 * s.m_nWQ);
    s.m_nBlackMaterial = uint16_t(3 * s.m_nBB + 3 * s.m_nBN + 5 * s.m_nBR + s.m_nBP + 9 * s.m_nBQ);
    d.m_nWhiteMaterial = s.m_nWhiteMaterial;
    d.m_nBlackMaterial = s.m_nBlackMaterial;
    d.m_nWhitePawnsOn7th = uint8_t(CountWhitePawnsOnSeventh(node));
    node.m_nHeuristics |= SH_3MOVESTOMATE;
    if (s.m_nWB + s.m_nWN + s.m_nWQ + s.m_nWR + s.m_nWP == 1 && s.m_nWB == 1) prep.m_nRootFlags |= ROOT_LONE_BISHOP;
}

bool NeedsSmallPositionProbe(const TRootSurvey& s) {
    return s.m_nMen < 13 || s.m_nWhiteOfficers + s.m_nWhitePawns < 7 || s.m_nBlackOfficers < 3 ||
           s.m_nWhiteOfficers < 3;
}

void GatherRootFlags(TChessboard& node, TRootPreparation& prep) {
    TRootSurvey& s = prep.m_Survey;
    if (s.m_bSmallProbe) {
        s.m_bCorner = IsBlackKingUnhemmed(node) ? 1 : 0;
        if (s.m_bCorner && (s.m_nOfficers == 0 || s.m_nFlights >= 2)) prep.m_nRootFlags |= ROOT_CORNERED_KING;
    }
    if (s.m_nAllOfficers >= 12) prep.m_nRootFlags |= ROOT_MANY_OFFICERS;
    if (IsLightWhiteForce(node)) prep.m_nRootFlags |= ROOT_WEAK_WHITE;
    if (!s.m_nBQ && !s.m_nBR && !s.m_nBB && !s.m_nBN && !s.m_nBP) prep.m_nRootFlags |= ROOT_BARE_BLACK_KING;
}

void ApplyEstimateRootFlag(TRootPreparation& prep) {
    TRootEstimates& estimates = *prep.m_pEstimates;
    estimates.erase(-1);
    size_t count = 0;
    if (!estimates.empty()) {
        const int limit = estimates.rbegin()->first / 5;
        for (auto it = estimates.lower_bound(0); it != estimates.end() && it->first <= limit; ++it)
            count += it->second.size();
    }
    const TRootSurvey& s = prep.m_Survey;
    if (count >= 1 || (s.m_nBlackMaterial >= 15 && s.m_nWhiteMaterial * 3 / 2 <= s.m_nBlackMaterial))
        prep.m_nRootFlags |= ROOT_ESTIMATE;
}

void ApplyImmobileBlackRootFlag(TChessboard& node, TRootPreparation& prep) {
    const uint8_t* n = node.m_aPieceCounts;
    if (node.m_pSearchData->m_nMobileBlackPieces == 0 && n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN] >= 2 &&
        n[CNT_WQ] + n[CNT_WR] >= 1)
        prep.m_nRootFlags |= ROOT_IMMOBILE_BLACK;
}
