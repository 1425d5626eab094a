#include "search/forced_mate_lists/threat_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "search/defence/short_mate.h"
#include "search/forced_mate_lists/list_steps.h"
// The king test of the analysers and the quicker-mate search sit above the lists.
#include "search/analysers/candidate/analyser_services.h"
#include "search/findmate/quicker_mate.h"
#include "search/heuristics/relaxation_board_tests.h"
#include "search/probes/mate_in_four.h"
#include "chess/predicates/mates/mating_checks.h"

namespace {

// Black passes on the record's next stack record; null when Black is in check
// or no ply is left.
TChessboard* PassRecord(TChessboard& record) {
    if (record.m_chBlackCheck != -1 || record.m_nPlies == 0) return nullptr;
    TChessboard& pass = ChildOnNextRecord(record);
    if (!MakeBlackNullMove(pass)) return nullptr;
    return &pass;
}

template <class Deeper> bool PassThenMate(TChessboard& record, Deeper deeper) {
    TChessboard* pass = PassRecord(record);
    if (!pass) return false;
    if (IsMateInOne(*pass)) return true;
    return deeper(*pass);
}

} // namespace

bool ThreatensMateOnePlus(TChessboard& record) {
    return PassThenMate(record, [](TChessboard& p) { return HasMatingCheck(p); });
}

bool ThreatensMateTwoPlus(TChessboard& record) {
    return PassThenMate(record, [](TChessboard& p) {
        if (p.m_nPlies <= 1) return false;
        if (p.m_nPlies <= 5) return FindMateInTwoOrThreeCached(p) != 0;
        // A further copy cut to five plies, beside the pass record.
        TChessboard& cut = *NextStackRecord(p);
        cut = p;
        cut.m_nPlies = 5;
        return FindMateInTwoOrThreeCached(cut) != 0;
    });
}

bool ThreatensMateThree(TChessboard& record) {
    return PassThenMate(record, [](TChessboard& p) { return IsShortMate(p) != 0; });
}

bool ThreatensMate(TChessboard& record) {
    return PassThenMate(record, [](TChessboard& p) { return IsMateInFour(p) != 0; });
}

bool ThreatensMateFive(TChessboard& record) {
    return PassThenMate(record, [](TChessboard& p) { return LookForQuickerMateOneBudget(&p); });
}

namespace {

// Every reply of Black (to move on `record`) is met: `met` holds for the
// position after it (White to move). A refused reply is passed over; a reply
// after which White can no longer win on material fails the test.
template <class Met> bool EveryReplyMet(TChessboard& record, Met met) {
    if (record.m_nPlies < 3) return false;
    TMove replies[256];
    const int n = GenerateBlackReplies(record, replies);
    return EveryMadeBlackMove(record, replies, n, [&](TChessboard& after, const TMove&) { return met(after); });
}

// Some White answer that the move-maker accepts leaves the threat test true.
template <bool (*Threat)(TChessboard&)> bool SomeAnswerThreatens(TChessboard& position) {
    TMove answers[256];
    const int n = GenerateWhiteSearchMoves(position, answers);
    return FirstMadeWhiteMove(position, answers, n, [](TChessboard& child, const TMove&) { return Threat(child); }) >= 0;
}

template <bool (*Threat)(TChessboard&)> bool EveryReplyMeetsThreat(TChessboard& record) {
    return EveryReplyMet(record, [](TChessboard& after) { return SomeAnswerThreatens<Threat>(after); });
}

bool EveryReplyMeetsThreatOne(TChessboard& record) {
    return EveryReplyMet(record, [](TChessboard& after) { return HasMateThreatMove(after); });
}

} // namespace

bool EveryReplyMeetsThreatOnePlus(TChessboard& r) { return EveryReplyMeetsThreat<ThreatensMateOnePlus>(r); }
bool EveryReplyMeetsThreatTwo(TChessboard& r) { return EveryReplyMeetsThreat<PassAndTestMateInTwo>(r); }
bool EveryReplyMeetsThreatTwoPlus(TChessboard& r) { return EveryReplyMeetsThreat<ThreatensMateTwoPlus>(r); }
bool EveryReplyMeetsThreatThree(TChessboard& r) { return EveryReplyMeetsThreat<ThreatensMateThree>(r); }
bool EveryReplyMeetsThreatFour(TChessboard& r) { return EveryReplyMeetsThreat<ThreatensMate>(r); }
bool EveryReplyMeetsThreatFive(TChessboard& r) { return EveryReplyMeetsThreat<ThreatensMateFive>(r); }

namespace {

// A 6th-rank pawn may advance or take towards `ahead` (its promotion square)
// only when that square is empty and not covered by Black's pieces other than
// the king with the pawn lifted.
bool PromotionSquareFree(TChessboard& node, int from, int ahead) {
    if (node.m_aBoard[ahead] != EMPTY) return false;
    TRawSquareLift pawn(node, from);
    return !IsSquareAttackedByBlack2(node, FileOf(ahead), RankOf(ahead));
}

} // namespace

uint8_t ListPawnAdvanceCandidates(TChessboard& node, TMove* out) {
    uint8_t n = 0;
    const uint8_t* a = node.m_aBoard;
    for (int s = 40; s < 56; ++s) {
        if (a[s] != WP) continue;
        const bool seventh = s >= 48;
        const int f = FileOf(s);
        // The move-maker refuses the moves that expose the White king.
        if (a[s + 8] == EMPTY) {
            if (seventh)
                out[n++] = MakeMove4(s, s + 8, PROMO_QUEEN);
            else if (PromotionSquareFree(node, s, s + 16))
                out[n++] = MakeMove4(s, s + 8);
        }
        for (const int side : {-1, 1}) {
            if ((side < 0 && f == 0) || (side > 0 && f == 7)) continue;
            const int to = s + 8 + side;
            if (!IsBlackPiece(a[to]) || a[to] == BK) continue;
            if (seventh)
                out[n++] = MakeMove4(s, to, PROMO_QUEEN);
            else if (PromotionSquareFree(node, s, to + 8))
                out[n++] = MakeMove4(s, to);
        }
    }
    return n;
}

namespace {

template <bool (*ReplyTest)(TChessboard&)> uint8_t AddPawnAdvances(TChessboard& node, uint8_t count, TMove* moves) {
    if (node.m_nPlies <= 3) return count;
    TMove candidates[48];
    const uint8_t n = ListPawnAdvanceCandidates(node, candidates);
    const uint8_t entry = count;
    for (uint8_t i = 0; i < n && count < ffm_lists::kListRoom; ++i) {
        if (ffm_lists::IsListed(moves, entry, candidates[i])) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = candidates[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (ReplyTest(child)) ffm_lists::Append(moves, count, candidates[i]);
    }
    return count;
}

} // namespace

uint8_t AddPawnAdvancesAfterQueenCapture(TChessboard& node, uint8_t count, TMove* moves) {
    return AddPawnAdvances<EveryReplyMeetsThreatOne>(node, count, moves);
}
uint8_t AddPawnAdvancesAfterQueenCaptureOnePlus(TChessboard& node, uint8_t count, TMove* moves) {
    return AddPawnAdvances<EveryReplyMeetsThreatOnePlus>(node, count, moves);
}
uint8_t AddPawnAdvancesAfterQueenCaptureTwo(TChessboard& node, uint8_t count, TMove* moves) {
    return AddPawnAdvances<EveryReplyMeetsThreatTwo>(node, count, moves);
}
uint8_t AddPawnAdvancesAfterQueenCaptureTwoPlus(TChessboard& node, uint8_t count, TMove* moves) {
    return AddPawnAdvances<EveryReplyMeetsThreatTwoPlus>(node, count, moves);
}
uint8_t AddPawnAdvancesAfterQueenCaptureThree(TChessboard& node, uint8_t count, TMove* moves) {
    return AddPawnAdvances<EveryReplyMeetsThreatThree>(node, count, moves);
}
uint8_t AddPawnAdvancesAfterQueenCaptureFour(TChessboard& node, uint8_t count, TMove* moves) {
    return AddPawnAdvances<EveryReplyMeetsThreatFour>(node, count, moves);
}
uint8_t AddPawnAdvancesAfterQueenCaptureFive(TChessboard& node, uint8_t count, TMove* moves) {
    return AddPawnAdvances<EveryReplyMeetsThreatFive>(node, count, moves);
}
