#include "search/heuristics/branches/save_queen_branch.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mates/short_search_register.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "chess/queries/reach_tests.h"
#include "globalreg/store/register_moves.h"
#include "search/analysers/candidate/analyser_services.h"
#include "search/heuristics/branches/special_move_tests.h"
#include "search/heuristics/logging_test_predicates.h"
#include "search/heuristics/pawns/promotion_race.h"
#include "search/heuristics/relaxation_predicates.h" // WhiteOfficers, BlackOfficers
// The forced-mate level lies above the search: the analysers and the special heuristics call it.
#include "forcedmate/level/forced_mate_level.h" // Calls up: the branch proves its mate with the forced-mate search.
#include "chess/predicates/mates/mating_checks.h"

namespace {

constexpr uint16_t kDeadlineRunning = 0x20; // m_nFlags114: a deadline is in force on the line
constexpr uint16_t kDeadlineExempt = 0x40;  // m_nFlags114: the line is exempt from the deadline

uint8_t SaveQueenLiftedKingFlights(TChessboard& node) {
    TLiftedPiece king(node, node.BlackKingSquare());
    return CountBlackKingFlightSquares(node);
}

// The white piece Black's last move took, 0 when it took nothing (or the
// parent is not known).
uint8_t CapturedPiece(const TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    const TMove& last = node.m_LastMove;
    if (!parent || last.from == last.to || last.to >= 64) return 0;
    return parent->m_aBoard[last.to];
}

void MarkReplyMove(TMove* reply) {
    if (reply) reply->promo |= MOVE_MARK_20;
}

void SetHeuristicsAndKey(TChessboard& node, uint32_t word) {
    node.m_nHeuristics = word;
    node.m_nSubproblemKey = GetSubproblemKey(node);
}

TBranchVerdict ReducedForm(TChessboard& node, uint8_t captured) {
    if (captured == 0) return TBranchVerdict::HandOn;
    const bool parentHadQueen = node.m_pPrev->m_aPieceCounts[CNT_WQ] != 0;
    const uint8_t expected = parentHadQueen ? WQ : WR;
    if ((captured & expected) != expected) {
        const TSearchData* sd = node.m_pSearchData;
        if (parentHadQueen || !sd || !sd->m_bBlackPawnBlockade || captured != WB) return TBranchVerdict::HandOn;
        if (BlackOfficers(node) < 2 && SaveQueenLiftedKingFlights(node) < 2) return TBranchVerdict::HandOn;
    }
    if (HasMatingCheck(node) || CanWhiteCaptureIntoKnownMate(node, 7))
        return TBranchVerdict::Accept;
    return TBranchVerdict::Cut;
}

// Where the piece stands once the deadline's bookkeeping is done: a cut, or
// a hand-on (the full form never accepts here).
TBranchVerdict Bookkeeping(TChessboard& node, TMove* reply, uint8_t captured) {
    TSearchData& sd = *node.m_pSearchData;
    if (CanWhiteCaptureIntoKnownMate(node, 7)) {
        TChessboard& parent = *node.m_pPrev;
        SetHeuristicsAndKey(parent, parent.m_nHeuristics & ~uint32_t(SH_SAVEQUEENROOK));
    } else if (IsBlackShortOfMoves(node) != 0) {
        if (!(node.m_nFlags114 & kDeadlineExempt)) {
            MarkReplyMove(reply);
            sd.m_shHeavyLossMarkSelect = 0;
        }
    } else {
        const int plies = node.m_nPlies;
        uint8_t k = GetSafePromotionDistance(node, plies > 3);
        if (k == 255) k = GetPromotionDistanceAfterKingRecapture(node, node.m_LastMove.to);
        if (k == 255) return TBranchVerdict::Cut;
        MarkReplyMove(reply);
        const int deadline = plies > 2 * k ? plies - 2 * k : 1;
        sd.m_shHeavyLossMarkSelect = int16_t(deadline | (captured == WR ? kSaveQueenLostRookBit : 0));
    }
    return TBranchVerdict::HandOn;
}

TBranchVerdict FullForm(TChessboard& node, TMove* reply, uint8_t captured) {
    TSearchData& sd = *node.m_pSearchData;
    const int plies = node.m_nPlies;
    if (node.m_nFlags114 & kDeadlineRunning) {
        const int deadline = SaveQueenDeadline(sd);
        if (plies >= deadline) return TBranchVerdict::HandOn;
        if (deadline - plies >= 3) {
            // Long past: the line is judged afresh.
            node.m_nFlags114 &= uint16_t(~kDeadlineRunning);
            node.m_nSubproblemKey = GetSubproblemKey(node);
            if (TChessboard* parent = node.m_pPrev) {
                parent->m_nFlags114 &= uint16_t(~kDeadlineRunning);
                parent->m_nSubproblemKey = GetSubproblemKey(*parent);
            }
        } else {
            const uint8_t* n = node.m_aPieceCounts;
            const bool regained = n[CNT_WQ] != 0 || (SaveQueenLostRook(sd) && n[CNT_WR] != 0);
            if (regained || IsKnownMateInTemporaryRegister(node)) return TBranchVerdict::HandOn;
            return TBranchVerdict::Cut;
        }
    }

    if (!node.m_pPrev) return TBranchVerdict::HandOn;
    const uint8_t* n = node.m_aPieceCounts;
    const bool parentHadQueen = node.m_pPrev->m_aPieceCounts[CNT_WQ] != 0;
    const bool lost = (n[CNT_WQ] == 0 && n[CNT_WR] == 0) || (n[CNT_WQ] == 0 && parentHadQueen);
    const bool heavy = ((captured & ROOK) && n[CNT_WQ] == 0) || (node.m_nFlags114 & kDeadlineExempt);
    if (!lost || !heavy) return TBranchVerdict::HandOn;

    if (SaveQueenLiftedKingFlights(node) < 3) {
        if (IsMateInOne(node)) return TBranchVerdict::Accept;
        // A pawn about to queen (after every reply, with Black to move) buys
        // the deadline without the forced-mate search.
        if (!TestWhitePromotionLines(node)) {
            const int8_t forced = FindForcedMateLevelResult<ffm_keys::kStandAloneMode0>(node, 10);
            if (forced > 0) return TBranchVerdict::Accept;
            if (forced < 0) return TBranchVerdict::HandOn; // a doubtful search grants no deadline
        }
    }
    return Bookkeeping(node, reply, captured);
}

// Black to move: the count of legal moves, stopping at `limit`; the moves
// themselves in `moves`.
uint8_t CountLegalBlackMoves(TChessboard& node, TMove* moves) {
    const int generated = GenerateMovesOfSideToMove(node, moves);
    return FilterLegalBlackMoves(node, moves, uint8_t(generated));
}

} // namespace

bool IsKnownMateInTemporaryRegister(TChessboard& node) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd || !IsShortRegisterGateOpen(node, TQuickerMateGate::ExtraMoves)) return false;
    return IsKnownMateInRegister(node) == 1;
}

uint8_t IsBlackShortOfMoves(TChessboard& node) {
    const uint8_t captured = CapturedPiece(node);
    const int arrival = node.m_LastMove.to;
    if (IsWhitePiece(captured) && (captured & ROOK)) {
        if (node.m_chWhiteCheck != -1 && node.m_chWhiteCheck != arrival) return 0;
        TMove captures[32];
        const uint8_t n = node.m_bSlotsComplete ? GenerateWhiteCapturesOnSquareBySlots(node, captures, arrival)
                                                : GenerateWhiteCapturesOnSquare(node, captures, arrival);
        for (uint8_t i = 0; i < n; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = captures[i];
            if (!MakeWhiteMove(child, move)) continue;
            if (const uint8_t shortage = ClassifyBlackMobility(child)) return shortage;
        }
        return 0;
    }
    TMove moves[256];
    if (node.m_chWhiteCheck == -1) {
        TChessboard& child = ChildOnNextRecord(node);
        MakeWhiteNullMove(child);
        const uint8_t n = CountLegalBlackMoves(child, moves);
        if (n <= 1) return 1;
        if (n > 2) return 0;
        for (int i = 0; i < 2; ++i)
            if ((child.m_aBoard[moves[i].from] & KIND_MASK) != PAWN) return 0;
        if ((child.m_nFlags114 & F114_EDGE_MASK) != 0) return 0;
        return BlackKingHasFlightSquare(child, child.m_chBlackKingFile, child.m_chBlackKingRank) ? 0 : 2;
    }
    const int n = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (const uint8_t shortage = ClassifyBlackMobility(child)) return shortage;
    }
    return 0;
}

TBranchVerdict RunSaveQueenRookBranch(TChessboard& node, TMove* reply, bool& /*undecided*/) {
    if (!node.m_pSearchData || !node.m_pPrev) return TBranchVerdict::HandOn;
    const uint8_t captured = CapturedPiece(node);
    if (!node.m_pSearchData->m_bSaveQueenParam) return ReducedForm(node, IsWhitePiece(captured) ? captured : 0);
    return FullForm(node, reply, IsWhitePiece(captured) ? captured : 0);
}
