#include "forcedmate/roots/forced_mate_root.h"

#include <array>
#include <cstring>
#include <utility>

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/move_lists/move_list_services.h"
#include "forcedmate/level/first_moves.h"
#include "forcedmate/level/level_steps.h"
#include "forcedmate/roots/root_selectors.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "search/defence/ordering/sort_defence_moves.h"
#include "search/findmate/repetition.h"
#include "services/moves_log.h"

namespace ffm_root {

FindForcedMateLevelFn (*g_pfnRootMemberLookup)(const FfmKey& key) = &FindForcedMateMember;

namespace {

using findmate::TControlOutcome;
using namespace ffm_level;

// The reply loop's "proven" exit: the root goes into the register (where the
// store's conditions allow) and the attempt answers 1. A skip since the first
// move was played makes the level below answer for the reply it abandons as
// mated without a search: such a proof goes up to the caller, which knows of
// the skip, but never into the register, where later searches would take it
// for a proved mate.
template <bool Log> int8_t ProvenRoot(TChessboard& root, TChessboard& afterFirstMove, uint32_t skipEpoch) {
    if (!SkippedSince(root.m_pProblem, skipEpoch)) StoreMateAndReturn(root, 0xFFFD);
    if constexpr (Log) LogMoveResult(afterFirstMove, 1);
    return 1;
}

// The queen-capture entry search, asked about the one first move only: the
// move goes to the entry member as a handed-over list of one, so the member
// answers for that move and not for the root position as a whole.
bool EntrySearchProvesMove(TChessboard& root, const TMove& move, FindForcedMateLevelFn entry) {
    TSearchData& sd = *root.m_pSearchData;
    TMove only = move;
    // The list of one dies here: the loan gives the search data its own list back.
    const THandOverMovesLoan loan(sd, 1, &only);
    sd.m_nHandOverFlag = kHandOverListedMovesOnly;
    const int8_t r = entry(&root, 0x7FFF);
    sd.m_nHandOverFlag = 0;
    return r != 0;
}

template <int Mode, int VH, bool Log> class TForcedMateRoot {
  public:
    explicit TForcedMateRoot(TChessboard& node) : N0(node), sd(*node.m_pSearchData), m_Published(sd, node.m_nPlies) {}

    int8_t Run();

  private:
    static constexpr EDefenceKind kDefenceKind = VH == 1 ? EDefenceKind::FindMate : EDefenceKind::ForcedMate;

    TChessboard& N0;
    TSearchData& sd;
    // The root's ply entry, lent to m_aList when a hand-over reorders it.
    TPlyMovesLoan m_Published;
    FindForcedMateLevelFn m_pReply = nullptr;
    FindForcedMateLevelFn m_pModeThree = nullptr;
    bool m_bKnightCycle = false;
    TMove m_aList[kLevelListRoom];
    uint8_t m_nCount = 0;
    // Taken once the control lets the first move be played.
    uint32_t m_nSkipEpoch = 0;

    // 1 when the first move at index i is proven; 0 when it fails.
    int8_t TryFirstMove(int i);
};

template <int Mode, int VH, bool Log> int8_t TForcedMateRoot<Mode, VH, Log>::Run() {
    const bool handedOver = sd.m_nHandOverFlag != 0;
    sd.m_nHandOverFlag = 0;
    const TMove chosen = sd.m_dwFirstMoveToAnalyse;
    // A member the build does not hold proves nothing: no key may rest on it.
    m_pReply = g_pfnRootMemberLookup(ReplyKey(Mode, VH, Log));
    if (!m_pReply) return 0;
    if constexpr (Mode <= 2) {
        m_pModeThree = g_pfnRootMemberLookup(ModeThreeKey(VH, Log));
        if (!m_pModeThree) return 0;
        m_bKnightCycle = IsRepetitionAfterKnightMoves(N0, 8);
    }
    if (handedOver) {
        m_nCount = sd.m_nHandOverCount;
        std::memcpy(m_aList, sd.m_pHandOverMoves, m_nCount * sizeof(TMove));
    }
    if constexpr (Mode >= 7) {
        const FindForcedMateLevelFn entry = g_pfnRootMemberLookup(EntryKey(VH));
        if (!entry) return 0;
        if (QueenCaptureFallbackApplies(N0) && EntrySearchProvesMove(N0, chosen, entry)) return 1;
    }
    if (!handedOver) {
        m_nCount = GetFirstMovesFFM<Mode, VH == 1>(N0, m_aList, &chosen, Mode <= 2 && m_bKnightCycle ? 1 : 0);
        if (Log && m_nCount == 0) sd.m_nDoubtfulReason = 512;
    }
    for (int i = 0; i < m_nCount; ++i) {
        if (!IsSameMove(m_aList[i], chosen)) continue;
        const int before = i;
        switch (HandleControlBeforeMove(N0, m_aList, m_nCount, i)) {
        case TControlOutcome::ReturnNoMate:
            return 0;
        case TControlOutcome::ReturnMate:
            return 1;
        case TControlOutcome::Go:
            break;
        }
        if (i != before) {
            // The hand-over moved the abandoned move away: the display sees the new order.
            m_Published.Publish(m_nCount, m_aList);
        }
        m_nSkipEpoch = SkipEpochAtStart(N0.m_pProblem);
        if (TryFirstMove(i)) return 1;
    }
    // Nothing proven for the move: the line reads "doubtful" with the reason in force.
    if constexpr (Log) LogMoveResult(N0, -1);
    return 0;
}

template <int Mode, int VH, bool Log> int8_t TForcedMateRoot<Mode, VH, Log>::TryFirstMove(int i) {
    TChessboard& N1 = ChildOnNextRecord(N0);
    TMove first = m_aList[i];
    if (!MakeWhiteMove(N1, first)) return 0;
    if constexpr (Mode == 0) {
        if (N1.m_chBlackCheck < 0) return 0; // checks only
    }
    if constexpr (Log) LogMoveLine(N1, first, true);
    if (FindEarlierOccurrence(N1)) return 0; // the line repeats itself

    const bool check = Mode == 0 || N1.m_chBlackCheck >= 0;
    if (check && !BlackHasLegalMove(N1)) return ProvenRoot<Log>(N0, N1, m_nSkipEpoch);
    TMove replies[kLevelListRoom];
    int count = GenerateBlackReplies(N1, replies);
    if (count > 1 && N0.m_nPlies >= 4) {
        count = SortDefenceMoves<kDefenceKind, false, Log>(&N1, count, replies);
        if (count < 0) return 0;
    }
    const uint16_t ply = N1.m_nPlies;
    TPlyMovesLoan publishedReplies(sd, ply);
    publishedReplies.Publish(uint8_t(count), replies);

    int accepted = 0;
    for (int j = 0; j < count; ++j) {
        TChessboard& R = ChildOnNextRecord(N1);
        const int8_t made = MakeBlackMove(R, replies[j], 0);
        if (made == 0) continue;
        if (made < 0) return 0;
        ++accepted;
        sd.m_aMoveIndex[ply] = sd.m_aMoveIndex2[ply] = uint8_t(j);
        if constexpr (Log) LogMoveLine(R, replies[j], true);
        if (FindEarlierOccurrence(R)) return 0; // Black escapes by repetition

        int8_t v = m_pReply(&R, 32766);
        if constexpr (Mode <= 2) {
            if (v == 0 && m_bKnightCycle) v = RetryInModeThree(R, 32766, m_pModeThree);
        }
        ReleaseSkipAfterChild(N0);
        if (v != 0) continue;
        // A reply the plain search mates counts as mated; the others still follow.
        if (!RescueReplyByFindMate(N0, N1, R, Log)) return 0;
    }
    if (check || accepted > 0) return ProvenRoot<Log>(N0, N1, m_nSkipEpoch);
    return 0; // stalemate, or every reply refused
}

} // namespace

} // namespace ffm_root

template <int Mode, int VH, bool Log> int8_t FindForcedMateRoot(TChessboard* node, uint16_t) {
    ffm_root::TForcedMateRoot<Mode, VH, Log> root(*node);
    return root.Run();
}

namespace {

// The 60 roots, by log setting, set (index 0 for 1, 1 for 0, 2 for -1) and mode.
template <int VH, bool Log, int... Modes>
constexpr std::array<FindForcedMateRootFn, 10> ForcedMateRootsOfSet(std::integer_sequence<int, Modes...>) {
    return {&FindForcedMateRoot<Modes, VH, Log>...};
}
template <bool Log> constexpr std::array<std::array<FindForcedMateRootFn, 10>, 3> ForcedMateRootsOfLog() {
    constexpr auto modes = std::make_integer_sequence<int, 10>{};
    return {ForcedMateRootsOfSet<1, Log>(modes), ForcedMateRootsOfSet<0, Log>(modes),
            ForcedMateRootsOfSet<-1, Log>(modes)};
}
constexpr std::array<std::array<std::array<FindForcedMateRootFn, 10>, 3>, 2> kForcedMateRoots = {
    ForcedMateRootsOfLog<false>(), ForcedMateRootsOfLog<true>()};

int8_t RunSelectedForcedMateRoot(TChessboard* node, bool log) {
    const TSearchData& sd = *node->m_pSearchData;
    const FindForcedMateRootFn root = ForcedMateRootFor(sd.m_nFFMMode, ForcedMateRootSet(sd), log);
    return root ? root(node, 0x7FFF) : int8_t(0);
}

} // namespace

int8_t ForcedMateRootSet(const TSearchData& data) {
    if (data.m_nVerifyHeuristics == 1 || data.m_bFFMPreliminary || data.m_bFFMCustom) return 1;
    return data.m_nVerifyHeuristics == 0 ? 0 : -1;
}

FindForcedMateRootFn ForcedMateRootFor(uint8_t mode, int8_t set, bool log) {
    if (mode > 9) return nullptr;
    const int setIndex = set == 1 ? 0 : set == 0 ? 1 : 2;
    return kForcedMateRoots[log ? 1 : 0][setIndex][mode];
}

int8_t RunFindForcedMate(TChessboard* node) {
    return RunSelectedForcedMateRoot(node, false);
}

int8_t RunFindForcedMateLogged(TChessboard* node) {
    return RunSelectedForcedMateRoot(node, true);
}
