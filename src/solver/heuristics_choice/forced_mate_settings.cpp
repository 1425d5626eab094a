#include "solver/heuristics_choice/forced_mate_settings.h"

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "search/analysers/forced_mate/custom_forced_mate.h"
#include "search/analysers/forced_mate/forced_mate_entry.h"
#include "search/analysers/forced_mate/mode_suggestion.h"
#include "search/heuristics/branches/three_moves_to_mate.h"
#include "solver/measures/black_mobility.h"

namespace {

// The one-move-threat start: mode 3, verified, with a budget of relaxations
// that only a Black far ahead in material earns.
void StartWithMateThreats(TChessboard& node, const TRootSurvey& s) {
    TSearchData& d = *node.m_pSearchData;
    d.m_nVerifyHeuristics = 1;
    d.m_nFFMRelaxations = 0;
    const int wm = s.m_nWhiteMaterial, bm = s.m_nBlackMaterial;
    if (bm / 2 >= wm) {
        bool boxedIn = false;
        if (!s.m_nWQ && !s.m_nWR && s.m_nKingDistance == 2 && wm / 2 + 2 * wm < bm) {
            TLiftedPiece king(node, node.BlackKingSquare());
            boxedIn = CountBlackKingFlightSquares(node) == 0;
        }
        if (boxedIn)
            d.m_nFFMRelaxations = 3;
        else if (s.m_nWQ + s.m_nWR + s.m_nWB + s.m_nWN == 1 && CountBlackPiecesNextToBlackKing(node) >= 2 &&
                 CountBlackPiecesWithinTwoOfBlackKing(node) >= 4)
            d.m_nFFMRelaxations = 1;
    } else if (bm >= wm + wm / 2 && s.m_nOfficers < 3 && s.m_nKingDistance == 2) {
        d.m_nFFMRelaxations = 2;
    }
    d.m_nFFMMode = d.m_nFFMInitialMode = 3;
}

} // namespace

void ChooseForcedMateSettings(TChessboard& node, TRootPreparation& prep) {
    TSearchData& d = *node.m_pSearchData;
    const TRootSurvey& s = prep.m_Survey;
    d.m_bFFMCustom = 0;
    bool chosen = false;
    if (s.m_nPlies >= 11 && d.m_nMobileBlackPieces != 0 && HasBlackOfficerWithoutMateInFour(node)) {
        if (SuitsForcedMateThreatMode(node, s.m_nWhiteMaterial, s.m_nBlackMaterial, s.m_nFlights)) {
            StartWithMateThreats(node, s);
            chosen = true;
        } else if (const uint16_t choice = SuggestFindForcedMateMode(node, int16_t(s.m_nWhiteMaterial),
                                                                     int16_t(s.m_nBlackMaterial), s.m_nFlights)) {
            // A nearly shut-in black heavy piece with a quick mate on the
            // board, while the unblock list may still be relaxed: the plain
            // search does better without the forced run.
            const bool quickMate = s.m_nPlies >= 24 && d.m_bUnblockRelaxable &&
                                   HasHemmedInBlackHeavyPiece(node) && FindMateWithOrderedMoves(node, 5, 1);
            if (!quickMate) {
                ApplyFindForcedMateMode(node, choice);
                chosen = true;
            }
        }
        if (chosen) node.m_nHeuristics |= SH_FINDFORCEDMATE;
    }
    d.m_bFFMPreliminary =
        (node.m_nHeuristics & SH_FINDFORCEDMATE) && d.m_nVerifyHeuristics == -1 && s.m_nPlies >= 61 && s.m_nEdge < 2
            ? 1
            : 0;
}

void AdjustForcedMateSettings(TChessboard& node, TRootPreparation& prep) {
    TSearchData& d = *node.m_pSearchData;
    if ((node.m_nHeuristics & SH_SEASNAKE) || prep.m_bSeaSnakeProbe)
        node.m_nHeuristics &= ~uint32_t(SH_FINDFORCEDMATE);
    if ((node.m_nHeuristics & SH_SINGLEQUEENMATE) && (node.m_nHeuristics & SH_FINDFORCEDMATE))
        node.m_nHeuristics &= ~uint32_t(SH_FINDFORCEDMATE);
    if ((node.m_nHeuristics & SH_FINDFORCEDMATE) && d.m_nVerifyHeuristics != 1 && !d.m_bFFMPreliminary)
        DecideCustomForcedMate(node);
}
