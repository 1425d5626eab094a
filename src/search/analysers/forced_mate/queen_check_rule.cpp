#include "search/analysers/forced_mate/queen_check_rule.h"

#include <memory>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/mates/short_search_register.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "problems/problem.h"
#include "registers/aggregated_register.h"
#include "search/defence/ordering/sort_defence_moves.h"
#include "search/findmate/register_access.h"
#include "search/probes/heuristic_patterns.h"

namespace {

enum : uint8_t { kRegMate = 1, kRegNoMate = 0, kRegDoubtful = 0xFF };

bool SharesLine(int a, int b) {
    return a != b && (board_geometry::OnSameRankOrFile(a, b) || board_geometry::OnSameDiagonal(a, b));
}

// The thread is asked to stop or to give up the line: the pre-solve returns.
bool IsTold(const TChessboard& node) { return node.m_pProblem && !MayStoreShortResult(node); }

// 1 mate, 0 no mate, -1 search it.
int Probe(TChessboard& node, uint16_t plies) {
    if (!IsShortRegisterGateOpen(node, TQuickerMateGate::ExtraMoves) || !IsRegisterSafeNode(node)) return -1;
    const uint8_t answer = FindInTemporaryRegister(node, plies);
    if (answer == kRegMate) return 1;
    if (answer == kRegNoMate) return 0;
    if (answer == kRegDoubtful && node.m_nRelaxStage < 2) return 0;
    return -1;
}

void Store(TChessboard& node, bool isMate) {
    if (node.m_nRootPlies <= 9 || node.m_nPlies <= 2 || !IsRegisterSafeNode(node) || IsTold(node)) return;
    const TSearchData& sd = *node.m_pSearchData;
    // No mate was found under the pre-solve's heuristic word only: it goes to
    // that word's sub-register, not to the plain no-mate count.
    if (!isMate) return findmate::StoreDoubtful(node);
    uint16_t plies = node.m_nPlies;
    if (sd.m_nQuickerMateNesting && sd.m_shAdditionalMoves > 0)
        plies = uint16_t(plies + 2 * sd.m_shAdditionalMoves);
    StoreShortResult(node, plies, true);
}

uint8_t BlackLevel(TChessboard& node);

// The position was reached by a black queen move that checks the white king.
bool IsBlackQueenCheck(const TChessboard& p) {
    return p.m_pPrev && p.m_chWhiteCheck >= 0 && p.m_aBoard[p.m_LastMove.to] == BQ;
}

// The black queen going from `from` to `to` checks the white king along a
// line that is clear once it has left `from`.
bool QueenMoveChecks(TChessboard& node, int from, int to) {
    const int wk = node.WhiteKingSquare();
    if (!SharesLine(to, wk)) return false;
    TRawSquareLift queen(node, from);
    return board_geometry::LineIsClear(node.m_aBoard, to, wk);
}

// The black queen's checking reply on the child, after a queen check the ply
// before, is no defence worth searching: a check that only repeats the
// pattern of checks White can walk away from.
bool IsIdleQueenCheck(const TChessboard& node, const TChessboard& child) {
    const int from = child.m_LastMove.from, to = child.m_LastMove.to;
    const int wk = child.WhiteKingSquare();
    const uint8_t* n = child.m_aPieceCounts;
    const TChessboard* fourUp = node.m_pPrev && node.m_pPrev->m_pPrev ? node.m_pPrev->m_pPrev->m_pPrev : nullptr;
    const bool walkAway = (n[CNT_WQ] <= 1 && KingDistance(wk, child.BlackKingSquare()) > 2) ||
                          (fourUp && fourUp->m_chWhiteCheck >= 0);
    const int tf = FileOf(to), tr = RankOf(to);
    const bool offEdgeOrFar = (tf != 0 && tf != 7 && tr != 0 && tr != 7) || KingDistance(from, to) > 1;
    uint8_t taker = 0;
    const bool safe = !IsLastMovedPieceEnPrise(child) && (n[CNT_WQ] < 2 || !CanWhiteCaptureOnSquare(child, tf, tr, taker));
    if (!walkAway || !offEdgeOrFar || !safe) return false;
    if (IsQueenPawnSeventhRankPattern(child) && child.m_chWhiteCheck >= 0) {
        // Only the fourth queen check in a row is passed over there.
        const TChessboard* p3 = node.m_pPrev && node.m_pPrev->m_pPrev ? node.m_pPrev->m_pPrev->m_pPrev : nullptr;
        const TChessboard* p5 = p3 && p3->m_pPrev && p3->m_pPrev->m_pPrev ? p3->m_pPrev->m_pPrev : nullptr;
        return IsBlackQueenCheck(*node.m_pPrev) && p3 && IsBlackQueenCheck(*p3) && p5 && IsBlackQueenCheck(*p5);
    }
    return true;
}

uint8_t WhiteLevel(TChessboard& node) {
    if (node.m_nPlies <= 1) return IsMateInOne(node) ? 1 : 0;
    if (IsTold(node)) return 0;
    const int known = Probe(node, node.m_nPlies);
    if (known >= 0) return uint8_t(known);
    TMove moves[256];
    const uint8_t count = node.m_chWhiteCheck < 0 ? GenerateAllWhiteMoves(node, moves) : GenerateWhiteEvasions(node, moves);
    for (uint8_t i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, moves[i])) continue;
        if (BlackLevel(child) == 1) {
            Store(node, true);
            return 1;
        }
        if (IsTold(node)) return 0;
    }
    Store(node, false);
    return 0;
}

// White's level on the child with growing odd budgets, the full plies last.
bool MatesWithinPlies(TChessboard& child) {
    const uint16_t plies = child.m_nPlies;
    for (uint16_t budget = 1; budget < plies; budget += 2) {
        const TChessboard saved = child;
        child.m_nPlies = budget;
        const uint8_t mated = WhiteLevel(child);
        child = saved;
        if (mated) return true;
    }
    return WhiteLevel(child) == 1;
}

uint8_t BlackLevel(TChessboard& node) {
    TMove replies[256];
    int count = GenerateBlackReplies(node, replies);
    bool ordered = false;
    if (count >= 3 && node.m_nPlies >= 4) {
        count = SortDefenceMoves<EDefenceKind::FindMate, false, false>(&node, count, replies);
        if (count < 0) return 0;
        ordered = true;
    }
    const bool afterQueenCheck = node.m_pPrev && IsBlackQueenCheck(*node.m_pPrev);
    int legal = 0;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        // Only a checking queen reply may be passed over; any other reply that
        // leaves White unable to win is Black's defence.
        const bool queenReply = afterQueenCheck && node.m_aBoard[replies[i].from] == BQ &&
                                QueenMoveChecks(node, replies[i].from, replies[i].to);
        const int8_t made = MakeBlackMove(child, replies[i], ordered ? 1 : 0);
        if (made < 0 && !queenReply) return 0;
        if (made <= 0) continue;
        ++legal;
        if (queenReply && child.m_chWhiteCheck == replies[i].to && IsIdleQueenCheck(node, child)) continue;
        const int known = Probe(child, child.m_nPlies);
        if (known == 1) continue;
        if (known == 0) return 0;
        if (!MatesWithinPlies(child)) return 0;
    }
    // No legal reply: mate when Black is in check, stalemate otherwise.
    if (!legal) return node.m_chBlackCheck >= 0 ? 1 : 0;
    return 1;
}

} // namespace

uint8_t GetPresolvePlies(const TChessboard& node) {
    int men = 2;
    for (int i = 0; i < 10; ++i) men += node.m_aPieceCounts[i];
    return men <= 6 ? 15 : 13;
}

uint8_t PresolveMate(TChessboard& node) {
    return node.WhiteToMove() ? WhiteLevel(node) : BlackLevel(node);
}

uint8_t IsQueenCheckTwiceRuleNeeded(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (!n[CNT_BQ]) return 0;
    const int blackOfficers = n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN];
    if (blackOfficers >= 2 && SideMaterial(node, true) > 2 * (SideMaterial(node, false) - 9)) return 0;
    if (node.m_nPlies <= 16) return 1;

    int queen = -1;
    for (int s = 0; s < 64 && queen < 0; ++s)
        if (node.m_aBoard[s] == BQ) queen = s;
    const int bk = node.BlackKingSquare(), wk = node.WhiteKingSquare();
    uint8_t flights;
    {
        TRawSquareLift king(node, bk);
        flights = CountBlackKingFlightSquares(node);
    }
    if (flights >= 2) return 1;
    if (flights == 1 && !SharesLine(queen, wk)) return 1;
    if (CountWhitePiecesNearBlackKing(node, 2) == 0) return 1;

    int queens = 0, officers = 0;
    for (int df = -2; df <= 2; ++df)
        for (int dr = -2; dr <= 2; ++dr) {
            const int f = node.m_chBlackKingFile + df, r = node.m_chBlackKingRank + dr;
            if (!OnBoard(f, r)) continue;
            const uint8_t code = node.m_aBoard[SquareOf(f, r)];
            if (code == BQ) ++queens;
            if (code == BQ || code == BR || code == BB || code == BN) ++officers;
        }
    if (queens ? officers > 1 : officers >= 1) {
        if (!node.m_bSlotsComplete) {
            bool next = false;
            for (int s = 0; s < 64 && !next; ++s) next = node.m_aBoard[s] == WQ && KingDistance(s, bk) == 1;
            if (!next) return 1;
        } else {
            const uint8_t slot = node.m_aWhitePieceSquares[SLOT_Q];
            if (!n[CNT_WQ] || slot > 63 || KingDistance(slot, bk) > 2) return 1;
        }
    }
    TChessProblem* problem = node.m_pProblem;
    if (!problem || problem->m_bFromPlayedPosition) return 1;

    TSearchData& sd = *node.m_pSearchData;
    const uint8_t budget = GetPresolvePlies(node);
    TChessboard* copy = &sd.m_pStack[budget + 1];
    if (sd.m_nSideBlockSlot != 0xFFFF && sd.m_nSideBlockSlot >= node.m_nPlies) copy = &sd.m_pSideBlock[sd.m_nSideBlockSlot];

    // The pre-solve learns into a private register: nothing it stores stays
    // behind in the solve's own. The set-up runs before the pass's search
    // threads exist, and the swap holds the register's lock all the same.
    TAggregatedTemporaryChessboardRegister& own = problem->m_TempRegister;
    auto scratch = std::make_unique<TAggregatedTemporaryChessboardRegister>();
    scratch->m_pOwnerProblem = problem;
    scratch->SetCapacity(0x4000);
    scratch->m_nCapacity.store(0x4000, std::memory_order_relaxed);
    // The solve's register gets the item capacity alone: a new bucket table
    // would drop every position it holds.
    const uint16_t rootPlies = sd.m_pRootBoard ? sd.m_pRootBoard->m_nRootPlies : node.m_nRootPlies;
    own.m_nCapacity.store(TemporaryRegisterCapacity(rootPlies), std::memory_order_relaxed);
    TChessboard* const savedRoot = sd.m_pRootBoard;
    const uint8_t savedStrict = sd.m_bEdgeStrict;
    {
        auto hold = own.m_RegisterLock.Lock();
        own.Swap(*scratch);
        *copy = node;
        sd.m_pRootBoard = copy;
    }
    copy->m_pPrev = nullptr;
    copy->m_nPlies = copy->m_nRootPlies = budget;
    copy->m_nHeuristics = 0x20000004u;
    sd.m_bEdgeStrict = 1;
    copy->m_nSubproblemKey = GetSubproblemKey(*copy);
    const uint8_t mated = PresolveMate(*copy);
    sd.m_bEdgeStrict = savedStrict;
    {
        auto hold = own.m_RegisterLock.Lock();
        sd.m_pRootBoard = savedRoot;
        own.Swap(*scratch);
    }
    scratch->Clear(0, true);
    scratch.reset();
    return mated ? 0 : 1;
}
