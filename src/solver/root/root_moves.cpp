#include "solver/root/root_moves.h"

#include <algorithm>

#include "chess/board/castling.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/white_checks.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/register_probes.h"
#include "chess/predicates/mates/short_search_register.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "search/defence/short_mate.h"
#include "search/findmate/known_mate.h"

uint8_t GenerateRootMoves(const TChessboard& node, TMove* list) {
    int count = 0;
    if (node.m_chWhiteCheck != -1) {
        count = GenerateWhiteEvasions(node, list);
    } else {
        for (int s = 0; s < 64 && count < kRootListRoom; ++s)
            if (IsWhitePiece(node.m_aBoard[s])) count += GenerateWhitePieceMoves(node, s, list + count);
    }
    return uint8_t(std::min(count, kRootListRoom));
}

uint8_t GenerateRootChecks(const TChessboard& node, TMove* list) {
    const uint8_t count = GenerateWhiteChecks(node, list);
    for (uint8_t i = 0; i < count; ++i)
        list[i].score = 0;
    return count;
}

uint8_t RemoveFoundKeyMoves(uint8_t count, TMove* moves, const TMoveList& keys) {
    uint8_t kept = 0;
    for (uint8_t i = 0; i < count; ++i) {
        const bool known = std::any_of(keys.begin(), keys.end(), [&](const TMove& k) { return IsSameMove(k, moves[i]); });
        if (!known) moves[kept++] = moves[i];
    }
    return kept;
}

uint8_t CountFlaggedScoredMoves(const TChessboard&, uint8_t count, const TMove* moves) {
    uint8_t n = 0;
    for (uint8_t i = 0; i < count; ++i)
        if ((moves[i].promo & MOVE_MARK_80) && moves[i].score != 0) ++n;
    return n;
}

void NoteThreadRequest(TSearchData& data, int rootMoves, int promising, int threatening, int proposed) {
    const int figures[4] = {rootMoves, promising, threatening, proposed};
    for (int i = 0; i < 4; ++i) data.m_aThreadRequest[i] = uint8_t(std::clamp(figures[i], 0, 255));
}

void ClearThreadRequestBytes(TSearchData& data) {
    for (uint8_t& b : data.m_aThreadRequest) b = 0;
}

bool StopRuleHolds(const TChessProblem& problem, size_t keyCount) {
    const int options = problem.GetOptionFlags();
    return ((options & OPT_STOPONDUAL) && keyCount >= 2) || ((options & OPT_STOPON3SOL) && keyCount >= 3) ||
           ((options & OPT_STOPON4SOL) && keyCount >= 4);
}

void ClearAutoHeuristicsBeforeSolving(TChessboard* node) {
    // Only a dropped bit changes the key; a node without either keeps its own.
    for (const uint32_t bit : {uint32_t(SH_KEYWHITEFIGURE), uint32_t(SH_FINDFORCEDMATE)}) {
        if (!(node->m_nHeuristics & bit)) continue;
        node->m_nHeuristics &= ~bit;
        node->m_nSubproblemKey = GetSubproblemKey(node);
    }
}

bool IsRootSearchCutShort(TChessboard& root) {
    const TSearchData& sd = *root.m_pSearchData;
    if (sd.m_nSuspendState.load(std::memory_order_relaxed) >= 2) return true;
    TChessProblem* p = root.m_pProblem;
    if (!p || p->m_nControl.load(std::memory_order_relaxed) < 2) return false;
    TControlLockGuard lock(p);
    const int16_t target = p->m_shControlThreadNo.load(std::memory_order_relaxed);
    return p->m_nControl.load(std::memory_order_relaxed) >= 2 && (target == -1 || target == sd.m_shThreadNo);
}

void ReorderAbandonedRootMove(TMove* moves, int8_t* results, uint8_t count, int i, uint8_t kind) {
    if (kind == 0 || i <= 0 || i >= count) return;
    if (kind == 1) {
        std::swap(moves[i - 1], moves[i]);
        std::swap(results[i - 1], results[i]);
        return;
    }
    std::rotate(moves + i - 1, moves + i, moves + count);
    std::rotate(results + i - 1, results + i, results + count);
}

namespace {

// One Black reply played: is the position mated by the quick means alone?
bool QuicklyMated(TChessboard* grandchild, TChessboard* child) {
    const bool played = grandchild->m_pProblem->m_bFromPlayedPosition != 0;
    if (ProbeKnownMateInRegister(grandchild, played) == KNOWN_MATE) return true;
    TMove hint{};
    LookupMateInRegisters(grandchild, hint);
    if (hint.from != hint.to) return true; // no hint is the empty move a1-a1
    if (IsMateInOne(*grandchild)) return true;
    const uint16_t plies = grandchild->m_nPlies;
    if (plies <= 1) return false;
    if (plies <= 3) return FindMateInTwoCached(*grandchild) != 0;
    TChessboard* copy = NextStackRecord(*grandchild);
    *copy = *grandchild;
    copy->m_nPlies = 3;
    copy->m_pPrev = child;
    if (FindMateInTwoCached(*copy)) return true;
    return IsShortMate(*grandchild) != 0;
}

} // namespace

bool QuickKeyMoveTest(TChessboard* child) {
    TMove replies[kRootGenerationRoom];
    int count = 0;
    if (child->m_chBlackCheck != -1) {
        count = GenerateBlackEvasions(*child, replies);
    } else {
        for (int s = 0; s < 64 && count < kRootListRoom; ++s)
            if (IsBlackPiece(child->m_aBoard[s])) count += GenerateBlackPieceMoves(*child, s, replies + count);
    }
    count = std::min(count, kRootListRoom);
    if (child->m_nColorPlay & 3) {
        const uint8_t king = uint8_t(child->BlackKingSquare());
        replies[count++] = TMove{king, king, 0, 0};
    }
    bool anyPlayed = false;
    for (int i = 0; i < count; ++i) {
        TChessboard* grandchild = NextStackRecord(*child);
        *grandchild = *child;
        grandchild->m_pPrev = child;
        TMove reply = replies[i];
        const int8_t made = MakeBlackMove(*grandchild, reply, 0);
        if (made == 0) continue;
        if (made < 0) return false;
        anyPlayed = true;
        if (!QuicklyMated(grandchild, child)) return false;
    }
    return anyPlayed || child->m_chBlackCheck != -1;
}

void LookupMateInRegisters(TChessboard* node, TMove& out) {
    out = TMove{0, 0, 0, 0};
    TChessboard& b = *node;
    const TSearchData* sd = b.m_pSearchData;
    const bool extraPlies = sd && sd->m_nQuickerMateNesting && sd->m_shAdditionalMoves > 0;
    if (b.m_nRootPlies <= 9 || !(b.m_nPlies > 2 || extraPlies) || b.m_nPlies < 2) return;
    // The register's key is the board alone: no open en-passant capture and no
    // castling right may lie behind it.
    if (!IsRegisterSafeNode(b) || CastlingRights(b)) return;
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(b, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(b);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (AreAllRepliesMatedInRegisters(child, uint16_t(b.m_nPlies - 2)) == 1) {
            out = MakeMove4(moves[i].from, moves[i].to, moves[i].promo);
            return;
        }
    }
}
