#include "search/seasnake/first_move_detection.h"

#include <cstring>
#include <map>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/trace.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "search/forcing/forcing_moves.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/sea_snake_lines.h"
#include "search/heuristics/mobility/mobility_counts.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "search/analysers/kings/blocked_figures.h"
#include "search/heuristics/kings/sea_snake_patterns.h"
#include "search/probes/mate_in_four.h"
#include "search/seasnake/detection.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "search/heuristics/kings/king_edge_helpers.h"
#include "search/seasnake/detection_services.h"

namespace {

using TGuardMap = std::map<uint8_t, std::map<uint8_t, SquareList23>>;

bool SameList(const SquareList23& a, const SquareList23& b) {
    return a.m_nCount == b.m_nCount && std::memcmp(a.m_aSquares, b.m_aSquares, a.m_nCount) == 0;
}

bool SameGuardMap(const TGuardMap& a, const TGuardMap& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || i->second.size() != j->second.size()) return false;
        for (auto k = i->second.begin(), l = j->second.begin(); k != i->second.end(); ++k, ++l)
            if (k->first != l->first || !SameList(k->second, l->second)) return false;
    }
    return true;
}

// The stop test once per first move, read under the control lock so that
// the value and its target come from one store.
bool IsStopHeardUnderLock(const TChessboard& node) {
    if (!node.m_pProblem) return false;
    TControlLockGuard lock(node.m_pProblem);
    return IsStopHeard(node);
}

// The move takes White's previous move back while neither that move nor
// Black's reply took anything. Without the position before White's previous
// move nothing is known of its capture, and the move is tried.
bool TakesBackQuietMove(const TChessboard& node, const TMove& move) {
    const TChessboard* parent = node.m_pPrev;
    if (!parent || !parent->m_pPrev || move.Kind() != 0) return false;
    const TMove& previous = parent->m_LastMove;
    if (previous.IsNull() || move.from != previous.to || move.to != previous.from) return false;
    const TMove& reply = node.m_LastMove;
    const bool replyTook = !reply.IsNull() && reply.to < 64 && parent->m_aBoard[reply.to] != EMPTY;
    const bool previousTook = previous.to < 64 && parent->m_pPrev->m_aBoard[previous.to] != EMPTY;
    return !replyTook && !previousTook;
}

// The number of leading walk entries whose square lists are empty or hold
// the square (the walk's size when all do).
int LeadingWalkEntries(const std::vector<SeaSnakeWalkItem>& walk, uint8_t square) {
    int i = 0;
    for (; i < int(walk.size()); ++i) {
        const SquareList23& squares = walk[i].m_Squares;
        if (squares.Count() > 0 && !squares.Contains(square)) break;
    }
    return i;
}

// The free piece's square of a pinned-rook record, followed from the first
// move to the node it was found on; 255 when lost.
uint8_t FollowFreePiece(const TChessboard& found, const SeaSnakeRecord& record) {
    const int square = record.m_chFreePieceSquare;
    if (square < 0 || square >= 64) return NO_SQUARE;
    if (found.m_nPlies == found.m_nRootPlies) return uint8_t(square);
    return TraceSquareAfterFirstMove(found, square);
}

struct TFirstMoveCollector {
    TChessboard& root;
    TSearchData& data;
    TChessProblem* problem;
    uint8_t result = 0;
    int walked = 0; // g: the count noted for the last taken pinned-rook record
    SquareList64 frozen{};
    SquareList23 tied{}, scanned{}, guarded{};
    TGuardMap guardMap{};

    void Take(const TChessboard& found, const TMove& move, const SeaSnakeRecord& record,
              const std::vector<SeaSnakeWalkItem>& walk) {
        if (problem) problem->m_SeaSnakeOnlyAfter.Make().insert(MoveKey3(move));
        data.m_SeaSnake = record;
        data.m_vSeaSnakeItems = walk;
        frozen = data.m_aSeaSnakeFrozenPieces;
        tied = data.m_SeaSnakeSquares1;
        scanned = data.m_SeaSnakeSquares2;
        guarded = data.m_SeaSnakeSquares3;
        if (problem) guardMap = *problem->m_SeaSnakeGuardMap;
        result = 1;
        if (record.m_chPinnedRookSquare >= 0) {
            const uint8_t square = FollowFreePiece(found, record);
            walked = square < 64 ? LeadingWalkEntries(walk, square) : 0;
        }
    }

    bool SameAsTaken() const {
        const SquareList64& now = data.m_aSeaSnakeFrozenPieces;
        if (now.m_nCount != frozen.m_nCount) return false;
        for (int i = 0; i < frozen.Count(); ++i)
            if (!now.Contains(frozen[i])) return false;
        if (std::memcmp(&data.m_SeaSnakeSquares1, &tied, sizeof tied) != 0) return false;
        return !problem || SameGuardMap(*problem->m_SeaSnakeGuardMap, guardMap);
    }

    void Found(const TChessboard& found, const TMove& move, const SeaSnakeRecord& record,
               const std::vector<SeaSnakeWalkItem>& walk) {
        if (result == 0) {
            Take(found, move, record, walk);
            return;
        }
        if (record.m_chPinnedRookSquare < 0) {
            if (SameAsTaken()) {
                Take(found, move, record, walk);
                return;
            }
            if (!problem || problem->m_SeaSnakeOnlyAfter->empty()) return;
            const int king = root.WhiteKingSquare();
            const uint8_t firstTo = (*problem->m_SeaSnakeOnlyAfter->begin())[1];
            if (firstTo < 64 && move.to < 64 && KingDistance(king, move.to) >= KingDistance(king, firstTo)) {
                problem->m_SeaSnakeOnlyAfter.Clear();
                Take(found, move, record, walk);
            }
            return;
        }
        const uint8_t square = FollowFreePiece(found, record);
        if (square >= 64) return;
        if (LeadingWalkEntries(walk, square) > walked) {
            if (problem) problem->m_SeaSnakeOnlyAfter.Clear();
            Take(found, move, record, walk);
        }
    }

    void WriteBack() {
        data.m_aSeaSnakeFrozenPieces = frozen;
        data.m_SeaSnakeSquares1 = tied;
        data.m_SeaSnakeSquares2 = scanned;
        data.m_SeaSnakeSquares3 = guarded;
        if (problem) problem->m_SeaSnakeGuardMap = guardMap;
        ListImmuredBishopPawns(root);
    }
};

bool HasBishopKnightOrPawn(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    return n[CNT_WB] + n[CNT_BB] + n[CNT_WN] + n[CNT_BN] + n[CNT_WP] + n[CNT_BP] != 0;
}

} // namespace

uint8_t FindOnlyEscapingBlackMove(TChessboard& node, TMove& out) {
    if (node.WhiteToMove() || node.m_nPlies == 0 || !node.m_pSearchData) return 0;
    TMove moves[256];
    const int n = GenerateBlackReplies(node, moves);
    int escapes = 0;
    bool legal = false;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) continue;
        if (made < 0) return 0;
        legal = true;
        bool mated = false;
        if (child.m_nPlies > 0) {
            mated = IsMateInOne(child) != 0;
            // The cached five-ply test: the register knows many of these positions.
            if (!mated && child.m_nPlies > 1)
                mated = IsMateWithinPlies(child, 5, [](TChessboard& c) { return FindMateInTwoOrThreeCached(c); });
            if (!mated && child.m_nPlies > 1) mated = IsMateInFour(child) != 0;
            if (!mated && child.m_nPlies > 1) mated = HasCheckLeavingOneDefence(child);
        }
        if (mated) continue;
        if (++escapes > 1) return 0;
        out = moves[i];
    }
    if (escapes == 1) return 1;
    return node.m_chBlackCheck != -1 || legal ? 2 : 0;
}

uint8_t DetectSeaSnakeAfterMoves(TChessboard* node, int count, const TMove* moves) {
    if (!node || !node->m_pSearchData) return 0;
    TChessboard& root = *node;
    if (root.m_nPlies <= 14 || !HasBishopKnightOrPawn(root)) return 0;
    if (!root.WhiteToMove() && !AreBlackKingFlightsNarrow(root)) return 0;
    if (HasRunningBlackPawn(root) || !FindMobileBlackPiece(root)) return 0;
    if (DoAllWhiteKingMovesLeaveBlackAMove(root)) return 0;

    const uint32_t heuristics = root.m_nHeuristics, key = root.m_nSubproblemKey;
    root.m_nHeuristics &= ~uint32_t(SH_DONTLETFIGUREUNBLOCK);
    root.m_nSubproblemKey = GetSubproblemKey(root);

    TFirstMoveCollector collector{root, *root.m_pSearchData, root.m_pProblem};
    for (int i = 0; i < count; ++i) {
        if (IsStopHeardUnderLock(root)) break;
        if (TakesBackQuietMove(root, moves[i])) continue;
        TChessboard& child = ChildOnNextRecord(root);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move) || CanBlackRefuteAtOnce(child)) continue;
        std::vector<SeaSnakeWalkItem> walk;
        SeaSnakeRecord record;
        if (child.m_chBlackCheck == -1) {
            DetectSeaSnake(child, record, collector.data.m_SeaSnakeRoute, walk);
            if (record.m_chPendulumSquare2 < 64) {
                collector.Found(child, moves[i], record, walk);
                continue;
            }
            if (!PassAndTestMateInOne(child)) continue;
        }
        TMove reply{};
        const uint8_t only = child.m_nPlies < 16 ? FindOnlyRefutationOfShortMate(child, reply)
                                                 : FindOnlyEscapingBlackMove(child, reply);
        if (only != 1) continue;
        TChessboard& grandchild = ChildOnNextRecord(child);
        if (MakeBlackMove(grandchild, reply, 0) != 1) continue;
        walk.clear();
        DetectSeaSnake(grandchild, record, collector.data.m_SeaSnakeRoute, walk);
        if (record.m_chPendulumSquare2 < 64) collector.Found(grandchild, moves[i], record, walk);
    }
    if (collector.result) collector.WriteBack();
    root.m_nHeuristics = heuristics;
    root.m_nSubproblemKey = key;
    return collector.result;
}

bool IsSeaSnakeActivationMove(const TChessboard* node, uint32_t key) {
    const TChessProblem* problem = node ? node->m_pProblem : nullptr;
    if (!problem || problem->m_SeaSnakeOnlyAfter->empty()) return true;
    const TMoveKey3 k{uint8_t(key), uint8_t(key >> 8), uint8_t((key >> 16) & PROMO_KIND_MASK)};
    return problem->m_SeaSnakeOnlyAfter->count(k) != 0;
}

