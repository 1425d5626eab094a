#include "search/forced_mate_lists/candidates.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "search/analysers/pawns/promotions.h"
#include "search/forced_mate_lists/list_steps.h"
#include "search/forced_mate_lists/mode_lists.h"
#include "search/forced_mate_lists/threat_filters.h"
#include "search/forced_mate_lists/threat_tests.h"
// The checks generator sits above.
#include "chess/predicates/checks/white_checks.h"

namespace {

template <int Mode, bool First> uint8_t FirstThreatStep(TChessboard& node, TMove* moves) {
    if constexpr (Mode == 3) return AddFirstThreatMoveForFFMOne<First>(node, 0, moves);
    else if constexpr (Mode == 4) return AddFirstThreatMoveForFFMOnePlus<First>(node, 0, moves);
    else if constexpr (Mode == 5)
        return UsesWideThreatStepInModeFive(node) ? AddFirstThreatMoveForFFM<First>(node, 0, moves)
                                                   : AddFirstThreatMoveForFFMTwo<First>(node, 0, moves);
    else if constexpr (Mode == 6) return AddFirstThreatMoveForFFM<First>(node, 0, moves);
    else if constexpr (Mode == 7) return AddFirstThreatMoveForFFMThree<First>(node, 0, moves);
    else if constexpr (Mode == 8) return AddFirstThreatMoveForFFMFour<First>(node, 0, moves);
    else return AddFirstThreatMoveForFFMFive<First>(node, 0, moves);
}

template <int Mode> uint8_t FirstPawnAdvance(TChessboard& node, TMove* moves) {
    if constexpr (Mode == 3) return AddPawnAdvancesAfterQueenCapture(node, 0, moves);
    else if constexpr (Mode == 4) return AddPawnAdvancesAfterQueenCaptureOnePlus(node, 0, moves);
    else if constexpr (Mode == 5) return AddPawnAdvancesAfterQueenCaptureTwo(node, 0, moves);
    else if constexpr (Mode == 6) return AddPawnAdvancesAfterQueenCaptureTwoPlus(node, 0, moves);
    else if constexpr (Mode == 7) return AddPawnAdvancesAfterQueenCaptureThree(node, 0, moves);
    else if constexpr (Mode == 8) return AddPawnAdvancesAfterQueenCaptureFour(node, 0, moves);
    else return AddPawnAdvancesAfterQueenCaptureFive(node, 0, moves);
}

bool WantsPromotions(const TChessboard& node) {
    const uint8_t* c = node.m_aPieceCounts;
    return c[CNT_WQ] == 0 || (c[CNT_WQ] == 1 && c[CNT_WR] + c[CNT_WB] + c[CNT_WN] < 3);
}

uint8_t LegalChecks(TChessboard& node, TMove* moves) {
    const uint8_t n = GenerateWhiteChecks(node, moves);
    return n ? FilterLegalWhiteMoves(node, moves, n) : 0;
}

} // namespace

template <int Mode, bool First> uint8_t GenerateForcedMateCandidates(TChessboard& node, TMove* moves, uint8_t flag) {
    static_assert(Mode >= 1 && Mode <= 9);
    uint8_t n;
    if constexpr (Mode <= 2) {
        if ((n = LegalChecks(node, moves))) return n;
    }
    if (FlightsWithKingLifted(node) <= 2 && (n = GenerateWhitePawnMovesFrom6th(node, 0, moves)))
        return n;
    if (node.m_chWhiteCheck != -1 && (n = PlayWhiteEvasionsOnStack(node, 0, moves))) return n;
    uint8_t count = 0;
    if constexpr (Mode <= 2) {
        if ((n = AddSafeWhiteCaptures<true>(node, 0, moves))) return n;
        if constexpr (Mode == 2) {
            if ((n = AddPawnThreatMoves<true>(node, 0, moves))) return n;
        }
        if ((n = AddQuietBishopMoves<true>(node, 0, moves))) return n;
        if (MayAnswerCheckQuietly(node) && (n = AddQuietWhiteMovesForFFM(node, 0, moves))) return n;
        if (flag) count = AddFirstThreatMoveForFFM<First>(node, 0, moves);
    } else {
        if ((n = FirstThreatStep<Mode, First>(node, moves))) return n;
        if ((n = GenerateWhiteDiscoveredChecks(node, 0, moves))) return n;
        if ((n = AddMovesAgainstBlackQueen(node, 0, moves))) return n;
        if (PreviousMoveTookQueen(node) && (n = FirstPawnAdvance<Mode>(node, moves))) return n;
    }
    if (node.m_aPieceCounts[CNT_WQ] > 1) count = AddCapturesOfQueenOrChecker<true>(node, count, moves);
    if constexpr (Mode >= 5) {
        if (node.m_pSearchData && node.m_pSearchData->m_bFFMAddCapturesNearBlackKing)
            count = AddCapturesNearBlackKing(node, count, moves);
    }
    if (WantsPromotions(node) && count <= ffm_lists::kListRoom - 24) count = GenerateWhitePromotions(node, count, moves);
    return count;
}

namespace {

using TCandidates = uint8_t (*)(TChessboard&, TMove*, uint8_t);

template <bool First> constexpr TCandidates kCandidates[10] = {
    nullptr,
    GenerateForcedMateCandidates<1, First>,
    GenerateForcedMateCandidates<2, First>,
    GenerateForcedMateCandidates<3, First>,
    GenerateForcedMateCandidates<4, First>,
    GenerateForcedMateCandidates<5, First>,
    GenerateForcedMateCandidates<6, First>,
    GenerateForcedMateCandidates<7, First>,
    GenerateForcedMateCandidates<8, First>,
    GenerateForcedMateCandidates<9, First>,
};

} // namespace

uint8_t DispatchForcedMateCandidates(TChessboard& node, TMove* moves, uint8_t flag) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd || sd->m_nFFMMode > 9) return 0;
    const uint8_t mode = sd->m_nFFMMode;
    if (mode == 0) {
        if (const uint8_t n = LegalChecks(node, moves)) return n;
        return node.m_aPieceCounts[CNT_WQ] >= 2 ? AddCapturesOfQueenOrChecker<true>(node, 0, moves) : 0;
    }
    return UsesFirstMembers(node) ? kCandidates<true>[mode](node, moves, flag) : kCandidates<false>[mode](node, moves, flag);
}
