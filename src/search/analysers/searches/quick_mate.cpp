#include "search/analysers/searches/quick_mate.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/short_search_register.h"
#include "problems/problem.h"
#include "registers/aggregated_register.h"
#include "search/defence/ordering/sort_defence_moves.h"

namespace {

enum class TKnown : uint8_t { Mate, NoMate, Doubtful, Unknown };

// The register's verdict for the node under the depth key.
TKnown LookUp(TChessboard& node, uint16_t depth) {
    if (node.m_nRootPlies <= 9 || !node.m_pProblem || !IsRegisterSafeNode(node)) return TKnown::Unknown;
    uint8_t answer;
    {
        TOneColourMarker marker(node);
        answer = node.m_pProblem->m_TempRegister.Find(depth, node.m_aBoard, node.m_nHeuristics,
                                                      node.m_nSubproblemKey);
    }
    switch (answer) {
    case REG_MATE:
        return TKnown::Mate;
    case REG_NO_MATE:
        return TKnown::NoMate;
    case REG_DOUBTFUL:
        return node.m_nRelaxStage >= 2 ? TKnown::Unknown : TKnown::Doubtful;
    default:
        return TKnown::Unknown;
    }
}

int8_t Store(TChessboard& node, uint16_t depth, bool mate) {
    if (node.m_nRootPlies > 9 && node.m_nPlies >= 3 && MayStoreShortResult(node) && IsRegisterSafeNode(node))
        StoreShortResult(node, depth, mate);
    return mate ? 1 : 0;
}

template <uint16_t Depth> int8_t SearchQuickMate(TChessboard& node);

// The grandchild (White to move) is mated within the remaining depth: 1, 0,
// or -1 when the shorter search left it open.
template <uint16_t Depth> int8_t MatedShortly(TChessboard& node) {
    if constexpr (Depth == 5)
        return FindMateWithinThreePlies(node) ? 1 : 0;
    else
        return node.m_nPlies <= 4 ? int8_t(FindMateWithinThreePlies(node) ? 1 : 0) : SearchQuickMate<5>(node);
}

enum class TVerdict : uint8_t { Mates, Fails, Doubtful };

// White's move has been made on `child` (Black to move): every reply is met
// by a mate within the depth left.
template <uint16_t Depth> TVerdict JudgeWhiteMove(TChessboard& child) {
    TMove replies[256];
    int count = GenerateBlackReplies(child, replies);
    count = SortDefenceMoves<EDefenceKind::FindMate, true, false>(&child, count, replies);
    if (count < 0) return TVerdict::Doubtful;
    bool anyReply = false, open = false;
    for (int i = 0; i < count; ++i) {
        TChessboard& grandchild = ChildOnNextRecord(child);
        TMove reply = replies[i];
        const int8_t made = MakeBlackMove(grandchild, reply, 0);
        if (made == 0) continue;
        if (made != 1) return TVerdict::Fails;
        anyReply = true;
        const int8_t mated = MatedShortly<Depth>(grandchild);
        if (mated == 0) return TVerdict::Fails;
        if (mated < 0) open = true;
    }
    if (open) return TVerdict::Doubtful;
    // No reply: mate in check, stalemate otherwise.
    return anyReply || child.m_chBlackCheck != -1 ? TVerdict::Mates : TVerdict::Fails;
}

// 1 mate within the depth, 0 proven none, -1 not known (a doubtful entry in
// a heuristic pass, or a move the ordering or a shorter search left open).
template <uint16_t Depth> int8_t SearchQuickMate(TChessboard& node) {
    switch (LookUp(node, Depth)) {
    case TKnown::Mate:
        return 1;
    case TKnown::NoMate:
        return 0;
    case TKnown::Doubtful:
        return -1;
    case TKnown::Unknown:
        break;
    }
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(node, moves);
    bool doubtful = false;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        switch (JudgeWhiteMove<Depth>(child)) {
        case TVerdict::Mates:
            return Store(node, Depth, true);
        case TVerdict::Doubtful:
            doubtful = true;
            break;
        case TVerdict::Fails:
            break;
        }
    }
    // A move cut by the ordering may still mate: nothing is known then.
    if (doubtful) return -1;
    return Store(node, Depth, false);
}

} // namespace

uint8_t FindQuickMate(TChessboard& node) {
    if (node.m_nPlies <= 4) return FindMateWithinThreePlies(node);
    return SearchQuickMate<5>(node) == 1 ? 1 : 0;
}

uint8_t FindQuickMateDeep(TChessboard& node) {
    if (node.m_nPlies < 7) return FindQuickMate(node);
    return SearchQuickMate<7>(node) == 1 ? 1 : 0;
}
