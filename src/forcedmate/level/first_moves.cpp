#include "forcedmate/level/first_moves.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/checks/white_checks.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "forcedmate/level/level_steps.h"
#include "search/analysers/pawns/threat_test_choice.h"
#include "search/forced_mate_lists/list_steps.h"
#include "search/forced_mate_lists/mode_lists.h"
#include "search/forced_mate_lists/threat_filters.h"
#include "search/forced_mate_lists/threat_tests.h"
#include "search/forcing/forcing_moves.h"

namespace {

// Black's reply on `child` is refuted at once.
bool IsReplyRefutedAtOnce(TChessboard& child) {
    if (IsMateInOne(child)) return true;
    if (child.m_nPlies > 1) {
        if (child.m_nPlies <= 5) {
            if (FindMateInTwoOrThreeCached(child)) return true;
        } else {
            TChessboard& cut = *NextStackRecord(child);
            cut = child;
            cut.m_nPlies = 5;
            if (FindMateInTwoOrThreeCached(cut)) return true;
        }
    }
    return HasCheckLeavingOneDefence(child);
}

struct TFirstMoveInsert {
    const TMove* chosen;
};

uint8_t InsertFirstMoveSteps(TChessboard& node, uint8_t count, TMove* moves, void* context) {
    count = AddSingleDefenceThreatMoves(node, count, moves);
    return AdmitChosenFirstMove(node, count, moves, *static_cast<TFirstMoveInsert*>(context)->chosen);
}

} // namespace

bool HasSingleDefence(TChessboard& record, TMove& defence) {
    TMove replies[ffm_level::kLevelListRoom];
    const uint8_t count = uint8_t(GenerateBlackReplies(record, replies));
    int defences = 0;
    for (uint8_t k = 0; k < count; ++k) {
        TChessboard& child = ChildOnNextRecord(record);
        const int8_t res = MakeBlackMove(child, replies[k], 0);
        if (res == 0) continue;
        if (res < 0) return false;
        if (IsReplyRefutedAtOnce(child)) continue;
        if (++defences > 1) return false;
        defence = replies[k];
    }
    return defences == 1;
}

uint8_t AddSingleDefenceThreatMoves(TChessboard& node, uint8_t count, TMove* moves) {
    TMove raw[ffm_level::kLevelListRoom];
    const int n = GenerateWhiteSearchMoves(node, raw);
    for (int i = 0; i < n && count < ffm_lists::kListRoom; ++i) {
        if (ffm_lists::IsListed(moves, count, raw[i])) continue;
        const uint8_t taken = node.m_aBoard[raw[i].to];
        TChessboard& trial = ChildOnNextRecord(node);
        if (!MakeWhiteMove(trial, raw[i])) continue;
        TMove defence{};
        bool admit = HasSingleDefence(trial, defence) && ThreatensMate(trial);
        if (!admit) {
            // The tests above may have reused the trial's record (a side block): play the move again.
            TChessboard& again = ChildOnNextRecord(node);
            if (MakeWhiteMove(again, raw[i])) admit = BoxesInBlackKing(again, raw[i], taken, TBoxInAllowance::Officer);
        }
        if (admit) ffm_lists::Append(moves, count, raw[i]);
    }
    return count;
}

uint8_t AdmitChosenFirstMove(TChessboard& node, uint8_t count, TMove* moves, const TMove& chosen) {
    if (ffm_lists::IsListed(moves, count, chosen) || count >= ffm_lists::kListRoom) return count;
    TMove move = chosen;
    TChessboard& child = ChildOnNextRecord(node);
    if (!MakeWhiteMove(child, move)) return count;
    const int bk = node.BlackKingSquare();
    const bool kingApproach = node.m_aBoard[chosen.from] == WK && KingDistance(chosen.from, bk) > 2 &&
                              KingDistance(chosen.to, bk) == 2;
    const bool threat = kingApproach ? ThreatensMate(child) : PassAndTestMateInOneIfStuck(child);
    if (threat) ffm_lists::Append(moves, count, chosen);
    return count;
}

template <int Mode, bool First>
uint8_t GetFirstMovesFFM(TChessboard& node, TMove* moves, const TMove* chosen, uint8_t flag) {
    if constexpr (Mode == 0) {
        uint8_t count = GenerateWhiteChecks(node, moves);
        if (count) count = FilterLegalWhiteMoves(node, moves, count);
        count = AddSingleDefenceThreatMoves(node, count, moves);
        count = AdmitChosenFirstMove(node, count, moves, *chosen);
        if (node.m_aPieceCounts[CNT_WQ] > 1) count = AddCapturesOfQueenOrChecker<false>(node, count, moves);
        return count;
    } else {
        TFirstMoveInsert context{chosen};
        return GenerateFFMModeMovesWith<Mode, First>(node, moves, flag, InsertFirstMoveSteps, &context);
    }
}

template uint8_t GetFirstMovesFFM<0, true>(TChessboard&, TMove*, const TMove*, uint8_t);
template uint8_t GetFirstMovesFFM<0, false>(TChessboard&, TMove*, const TMove*, uint8_t);
#define FFM_FIRST_MOVE_MEMBERS(Mode)                                                                         \
    template uint8_t GetFirstMovesFFM<Mode, true>(TChessboard&, TMove*, const TMove*, uint8_t);              \
    template uint8_t GetFirstMovesFFM<Mode, false>(TChessboard&, TMove*, const TMove*, uint8_t);
FFM_FIRST_MOVE_MEMBERS(1)
FFM_FIRST_MOVE_MEMBERS(2)
FFM_FIRST_MOVE_MEMBERS(3)
FFM_FIRST_MOVE_MEMBERS(4)
FFM_FIRST_MOVE_MEMBERS(5)
FFM_FIRST_MOVE_MEMBERS(6)
FFM_FIRST_MOVE_MEMBERS(7)
FFM_FIRST_MOVE_MEMBERS(8)
FFM_FIRST_MOVE_MEMBERS(9)
#undef FFM_FIRST_MOVE_MEMBERS
