#include "search/forced_mate_lists/threat_filters.h"

#include "chess/board/captured_man.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/checks/heavy_piece_patterns.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "search/analysers/pawns/threat_test_choice.h"
#include "search/defence/black_reply_tests.h"
#include "search/forced_mate_lists/list_steps.h"
#include "search/forced_mate_lists/threat_tests.h"
// The hanging-piece finder and the mobility test of the analysers and the
// heuristics serve the box rule and the officer rule.
#include "chess/predicates/captures/capture_tests.h"
#include "chess/predicates/mobility/black_step_tests.h"
#include "chess/board/piece_kinds.h"

namespace {

enum class TOfficerRule : uint8_t { Plain, WithRookOrQueen, None };
using TThreatTest = bool (*)(TChessboard&);

// Wins a mobile black officer near the black king that Black cannot take back.
bool WinsOfficer(TChessboard& node, TChessboard& child, const TMove& move, uint8_t taken) {
    if (!IsBlackOfficer(taken) || KingDistance(move.to, node.BlackKingSquare()) > 3) return false;
    if (SideOfficers(node, false) > 4) return false;
    return !CanBlackTakeOnSquare(child, FileOf(move.to), RankOf(move.to)) && !IsBlackPieceBlocked(node, FileOf(move.to), RankOf(move.to));
}

template <bool FirstMove, bool SingleReply, TOfficerRule Rule, TThreatTest Quiet, TThreatTest Gain>
uint8_t FilterThreatMoves(TChessboard& node, uint8_t count, TMove* list) {
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(node, moves);
    const uint8_t entry = count;
    const uint8_t* c = node.m_aPieceCounts;
    const bool officerRule =
        Rule == TOfficerRule::Plain || (Rule == TOfficerRule::WithRookOrQueen && c[CNT_WR] + c[CNT_WQ] != 0);
    for (int i = 0; i < n && count < ffm_lists::kListRoom; ++i) {
        const TMove& m = moves[i];
        if (ffm_lists::IsListed(list, entry, m)) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = m;
        const uint8_t taken = CapturedMan(node, m);
        if (!MakeWhiteMove(child, played)) continue;
        bool admit = child.m_chBlackCheck != -1;
        if (!admit && SingleReply) admit = HasSingleBlackMove(child);
        if (!admit && taken && child.m_aBoard[m.to] != WP) admit = IsOnBlackKingPinLine(child, m.to);
        if (!admit && officerRule) admit = WinsOfficer(node, child, m, taken);
        if (!admit) admit = IsJudgedByGainTest(node, child, m) ? Gain(child) : Quiet(child);
        if (!admit) admit = BoxesInBlackKing(child, m, taken, TBoxInAllowance::Officer);
        if (!admit) continue;
        ffm_lists::Append(list, count, m);
        if (FirstMove) break;
    }
    return count;
}

bool PassMateInTwo(TChessboard& r) { return PassAndTestMateInTwo(r); }
bool PassMateInOne(TChessboard& r) { return PassAndTestMateInOneIfStuck(r); }

} // namespace

#define FFM_THREAT_FILTER(Name, FirstMove, Rule, Quiet, Gain)                                     \
    template <bool First> uint8_t Name(TChessboard& node, uint8_t count, TMove* list) {          \
        return FilterThreatMoves<FirstMove, First, TOfficerRule::Rule, Quiet, Gain>(node, count, list); \
    }                                                                                             \
    template uint8_t Name<true>(TChessboard&, uint8_t, TMove*);                                   \
    template uint8_t Name<false>(TChessboard&, uint8_t, TMove*);

FFM_THREAT_FILTER(AddThreatMovesForFFM, false, Plain, ThreatensMateTwoPlus, ThreatensMate)
FFM_THREAT_FILTER(AddThreatMovesForFFMOnePlus, false, WithRookOrQueen, ThreatensMateOnePlus, ThreatensMateTwoPlus)
FFM_THREAT_FILTER(AddThreatMovesForFFMTwo, false, Plain, PassMateInTwo, ThreatensMateThree)
FFM_THREAT_FILTER(AddThreatMovesForFFMThree, false, Plain, ThreatensMateThree, ThreatensMate)
FFM_THREAT_FILTER(AddThreatMovesForFFMFour, false, Plain, ThreatensMate, ThreatensMate)
FFM_THREAT_FILTER(AddThreatMovesForFFMFive, false, Plain, ThreatensMateFive, ThreatensMate)
FFM_THREAT_FILTER(AddFirstThreatMoveForFFM, true, Plain, ThreatensMateTwoPlus, ThreatensMate)
FFM_THREAT_FILTER(AddFirstThreatMoveForFFMOne, true, None, PassMateInOne, PassMateInTwo)
FFM_THREAT_FILTER(AddFirstThreatMoveForFFMOnePlus, true, WithRookOrQueen, ThreatensMateOnePlus, ThreatensMateTwoPlus)
FFM_THREAT_FILTER(AddFirstThreatMoveForFFMTwo, true, Plain, PassMateInTwo, ThreatensMateThree)
FFM_THREAT_FILTER(AddFirstThreatMoveForFFMThree, true, Plain, ThreatensMateThree, ThreatensMate)
FFM_THREAT_FILTER(AddFirstThreatMoveForFFMFour, true, Plain, ThreatensMate, ThreatensMate)
FFM_THREAT_FILTER(AddFirstThreatMoveForFFMFive, true, Plain, ThreatensMateFive, ThreatensMate)

#undef FFM_THREAT_FILTER

uint8_t AddCheckingAndThreatMoves(TChessboard& node, uint8_t count, TMove* list) {
    return FilterThreatMoves<false, true, TOfficerRule::None, PassMateInOne, PassMateInTwo>(node, count, list);
}

uint8_t AddQuietWhiteMovesForFFM(TChessboard& node, uint8_t count, TMove* list) {
    return FilterThreatMoves<false, false, TOfficerRule::None, PassMateInOne, PassMateInTwo>(node, count, list);
}
