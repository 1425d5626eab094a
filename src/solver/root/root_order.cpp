#include "solver/root/root_order.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move_probe.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/king_area.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/shut_in_pieces.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "online/tablebase_cache.h"
#include "problems/problem.h"
#include "problems/sort_indications.h"
#include "problems/window_moves.h"
#include "search/analysers/candidate/root_preanalysis.h"
#include "search/analysers/material/small_patterns.h"
#include "search/heuristics/relaxation_predicates.h"
#include "search/ordering/frame_board_tests.h"
#include "search/ordering/general/general_scorer_facts.h"
#include "search/ordering/sort_white_moves.h"
#include "search/ordering/tablebase_moves.h"
#include "search/probes/root_move_tests.h"
#include "search/seasnake/generator/generator.h"
#include "services/options.h"

namespace {

bool IsCornerAt(int f, int r) {
    return (f == 0 || f == 7) && (r == 0 || r == 7);
}

int FirstSquareOfCode(const TChessboard& node, uint8_t code) {
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == code) return s;
    return -1;
}

// White has only its king and pawns: the endgame tests apply only when a pawn
// gets through (the promotion flag is the seventh-rank half of that test).
bool PawnEndingGoesOn(TChessboard& node, bool promotionFlag) {
    return promotionFlag || TestWhitePromotionLines(node);
}

// Endgame test 2, one white heavy piece and at most one minor: true for the fallback.
bool HeavyPieceEndingFallsBack(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const bool onEdge = (node.m_nFlags114 & F114_EDGE_MASK) == 0;
    const int kings = KingDistance(node.WhiteKingSquare(), node.BlackKingSquare());
    const int pawnsNear = CountWhitePawnsNearBlackKing(node);
    const int menNext = CountBlackPiecesNextToBlackKing(node);
    const int blackMinors = n[CNT_BB] + n[CNT_BN];
    const uint8_t flights = FlightsWithKingLifted(node);
    if (n[CNT_WR]) {
        if (pawnsNear >= 2) return false;
        if (onEdge) return kings > 4 && pawnsNear == 0 && menNext < 2;
        if (flights > 4) return true;
        return flights >= 2 && menNext <= flights && kings > 3;
    }
    // The queen.
    if (onEdge && !n[CNT_WB] && n[CNT_WN] <= 1 && blackMinors == 1 && !n[CNT_BR] && !n[CNT_BQ] && kings > 4 &&
        pawnsNear == 0 && menNext == 0)
        return true;
    if (!onEdge) {
        if (kings > 3 && blackMinors <= 1 && !n[CNT_BR] && !n[CNT_BQ] && pawnsNear == 0 && menNext == 0)
            return true;
        if (!n[CNT_WP] && !n[CNT_WB] &&
            !(node.m_nHeuristics &
              (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED)))
            return true;
    }
    if (n[CNT_WB] != 1) return false;
    if (onEdge && kings < 4) return false;
    if (n[CNT_BR] || n[CNT_BQ]) return false;
    const int bishop = FirstSquareOfCode(node, WB);
    if (!IsWhiteBishopShutIn(node, bishop) &&
        CanReachZoneAlongDiagonal(node.m_aBoard, bishop, node.BlackKingSquare()) &&
        HasUsefulBishopStep(node, bishop))
        return false;
    const int queen = FirstSquareOfCode(node, WQ);
    const int threshold =
        queen >= 0 && KingDistance(queen, node.BlackKingSquare()) == 2 && menNext == 0 ? 1 : 2;
    (void)kf, (void)kr;
    return flights >= threshold;
}

bool EndgameTestsFallBack(TChessboard& node, bool seaSnakeDetected, const TMove* rootMoves, int rootCount) {
    const uint8_t* n = node.m_aPieceCounts;
    const TSearchData& d = *node.m_pSearchData;
    const uint32_t word = node.m_nHeuristics;
    const int white = WhiteMaterial(node), black = BlackMaterial(node);
    if (word & SH_KEYWHITEFIGURE) return true;
    if (black >= 15 && black >= 3 * white / 2 && !(word & SH_ZUGZWANG)) return true;
    if (IsLockedPosition(node)) return true;
    const int heavy = n[CNT_WQ] + n[CNT_WR], minors = n[CNT_WB] + n[CNT_WN];
    if (heavy == 1 && minors < 2 && HeavyPieceEndingFallsBack(node)) return true;
    if (heavy == 0 && minors < 2 && FlightsWithKingLifted(node) > 2) return true;
    if ((node.m_nFlags114 & 0x4000) || (node.m_pProblem && node.m_pProblem->m_bFromPlayedPosition) ||
        d.m_bBlackPawnBlockade || IsSameColourBishopsAgainstRookPawns(node))
        return true;
    if ((node.m_nFlags112 & ~0x100) && !seaSnakeDetected) {
        const bool corner = IsCornerAt(node.m_chBlackKingFile, node.m_chBlackKingRank);
        const bool edgeRuleHolds =
            (((word & SH_KEEPKINGONTHEEDGE) && d.m_bEdgeStrict) || d.m_bEdgeStrictRefuted) && !corner;
        if (!(node.m_nFlags112 & (0x20 | 0x1))) return !edgeRuleHolds;
        if ((word & SH_ASSERTBLACKKINGSURROUNDED) &&
            BlackKingHasFlightSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank) &&
            CountQuietMateThreats(node, rootCount, rootMoves) == 0)
            return !edgeRuleHolds;
    }
    return false;
}

bool InSet(const THintSet* set, const TMove& m) {
    return set && set->count(m);
}
bool InSeaSnakeOnlyAfter(const TChessProblem* p, const TMove& m) {
    return p && p->m_SeaSnakeOnlyAfter->count(MoveKey3(m));
}

// Moves the entry at `from` to `to` (to <= from: to the front part), the others shifting.
void MoveEntry(TMove* moves, int from, int to) {
    if (from == to) return;
    const TMove m = moves[from];
    if (to < from)
        std::copy_backward(moves + to, moves + from, moves + from + 1);
    else
        std::copy(moves + from + 1, moves + to + 1, moves + from);
    moves[to] = m;
}

// The first matching indication of a list: 1 plain, -1 '~', 0 none.
int MatchIndications(const std::vector<TSortIndication>* hints, const TMove& m, uint8_t piece, bool capture,
                     uint8_t check) {
    if (!hints) return 0;
    for (const TSortIndication& h : *hints)
        if (MatchesSortIndication(h, m, piece, capture, check)) return h.worst ? -1 : 1;
    return 0;
}

void ApplySortIndicationsToWritten(const TRootOrderStage& stage, int written) {
    const TChessboard& node = *stage.m_pNode;
    const TSortIndicationMap& map = *node.m_pProblem->m_mapMainVariantSortIndications;
    const std::vector<TSortIndication>* forFirst = FindSortIndicationsOfMove(map, 1);
    const std::vector<TSortIndication>* forAny = FindSortIndicationsOfMove(map, 0);
    TMove* moves = stage.m_pMoves;
    for (int i = 0; i < written; ++i) {
        const TMove m = moves[i];
        const auto it = stage.m_pChecks ? stage.m_pChecks->find(m) : TCheckMap::const_iterator{};
        const uint8_t check = stage.m_pChecks && it != stage.m_pChecks->end() ? it->second : 0;
        const uint8_t piece = node.m_aBoard[m.from];
        const bool capture = node.m_aBoard[m.to] != EMPTY;
        int kind = MatchIndications(forFirst, m, piece, capture, check);
        if (!kind) kind = MatchIndications(forAny, m, piece, capture, check);
        if (kind > 0) {
            MoveEntry(moves, i, 0);
        } else if (kind < 0 && i < written - 1) {
            MoveEntry(moves, i, written - 1);
            ++i; // the move that came into its place waits for the next pass
        }
    }
}

// The own order; false when it turned out too flat (the list is then as it came).
bool WriteOwnOrder(const TRootOrderStage& stage, int& written) {
    TMove* moves = stage.m_pMoves;
    TChessProblem* problem = stage.m_pNode->m_pProblem;
    written = 0;
    for (const auto& [key, bucket] : *stage.m_pBuckets) {
        if (key == -1) continue;
        for (const TMove& original : bucket) {
            if (written >= stage.m_nCount) break;
            TMove m = original;
            m.score = uint8_t(key & 0xFF);
            if (key < 2) m.promo |= 0x80;
            moves[written] = m;
            if ((original.promo & 0x40) ||
                (stage.m_bSeaSnakeDetected && InSeaSnakeOnlyAfter(problem, original)) ||
                InSet(stage.m_pHints, original)) {
                MoveEntry(moves, written, 0);
                moves[0] = original;
            }
            ++written;
        }
        if (stage.m_bSortIndicationsApply) ApplySortIndicationsToWritten(stage, written);
    }
    return !IsOwnOrderTooFlat(stage.m_pNode, moves, written);
}

int FallbackOrder(const TRootOrderStage& stage) {
    TChessboard& node = *stage.m_pNode;
    TSearchData& d = *node.m_pSearchData;
    TMove* moves = stage.m_pMoves;
    const int count = stage.m_nCount;
    const uint8_t* n = node.m_aPieceCounts;
    int men = 2;
    for (int i = 0; i < 10; ++i)
        men += n[i];
    // A decisive tablebase value for one of the moves makes the front pass pointless.
    bool decisive = false;
    if (AreRootOnlineLookupsEnabled(node.m_pProblem) && men <= 7 && node.m_nPlies >= 13) {
        ProbeGlobalRegisterAfterMove(node, TProbeVariant::Root);
        if (!(node.m_nFlags112 & F112_GLOBAL_REGISTER)) {
            LookUpPositionOnline(node);
            TLiChessResult answer;
            TTablebaseValueMap map;
            if (FindKnownPositionByFen(node, answer) && MapTablebaseMovesByValue(&answer, map, node))
                for (const auto& entry : map)
                    decisive = decisive || (entry.first != 0 && entry.first >= -32766 && entry.first <= 32766);
        }
    }
    int front = 0;
    const auto zero = stage.m_pBuckets->find(0);
    if (zero != stage.m_pBuckets->end() && !decisive)
        for (int i = 0; i < count; ++i) {
            if (!(moves[i].promo & 0x80)) continue;
            const bool inZero = std::any_of(zero->second.begin(), zero->second.end(),
                                            [&](const TMove& z) { return IsSameMove(z, moves[i]); });
            if (inZero) std::swap(moves[front++], moves[i]);
        }
    const uint32_t savedWord = node.m_nHeuristics, savedKey = node.m_nSubproblemKey;
    const uint8_t savedStrict = d.m_bEdgeStrict;
    if (men >= 8 || n[CNT_WQ] || n[CNT_BQ] || n[CNT_WR] || n[CNT_BR]) {
        node.m_nHeuristics &= SH_SINGLEQUEENMATE;
        node.m_nSubproblemKey = GetSubproblemKey(node);
    }
    d.m_bEdgeStrict = 0;
    struct TRestore {
        TChessboard& node;
        TSearchData& d;
        uint32_t word, key;
        uint8_t strict;
        ~TRestore() {
            node.m_nHeuristics = word;
            node.m_nSubproblemKey = key;
            d.m_bEdgeStrict = strict;
        }
    } restore{node, d, savedWord, savedKey, savedStrict};
    int answers = 0;
    uint8_t hintCounter = 0;
    const int sorted = SortWhiteMoves(&node, count - front, moves + front, answers, hintCounter);
    *stage.m_pKeyCount = front == 0 ? answers : 0;
    return front + sorted;
}

int SeaSnakeOrder(const TRootOrderStage& stage) {
    TChessboard& node = *stage.m_pNode;
    PrepareSeaSnakeRootData(node);
    const std::vector<TMove> copy(stage.m_pMoves, stage.m_pMoves + stage.m_nCount);
    TMove generated[256];
    const int produced = GenerateSeaSnakeWhiteMoves(node, generated).m_nCount;
    int written = 0;
    for (int i = 0; i < produced && written < stage.m_nCount; ++i) {
        TMove m = generated[i];
        for (const TMove& c : copy)
            if (IsSameMove(c, m)) m.score = uint8_t(GetAnswerCountFromMap(c, *stage.m_pBuckets) & 0xFF);
        stage.m_pMoves[written++] = m;
    }
    for (const TMove& c : copy) {
        const bool listed =
            std::any_of(generated, generated + produced, [&](const TMove& g) { return IsSameMove(g, c); });
        if (listed || written >= 255) continue;
        TMove m = c;
        m.score = uint8_t(GetAnswerCountFromMap(c, *stage.m_pBuckets) & 0xFF);
        stage.m_pMoves[written++] = m;
    }
    return written;
}

} // namespace

bool AreRootOnlineLookupsEnabled(const TChessProblem* problem) {
    return LichessLevels.load(std::memory_order_relaxed) >= 1 || (problem && problem->m_shLichessLevels >= 1);
}

TRootOrderKind ChooseRootOrderKind(const TRootOrderStage& stage) {
    TChessboard& node = *stage.m_pNode;
    const uint32_t word = node.m_nHeuristics;
    if ((word & SH_SEASNAKE) && node.m_pProblem->m_SeaSnakeOnlyAfter->empty())
        return TRootOrderKind::SeaSnake;
    if (node.m_nPlies < 13) return TRootOrderKind::Own;
    const uint8_t* n = node.m_aPieceCounts;
    int men = 0;
    for (int i = 0; i < 10; ++i)
        men += n[i];
    if (men < 4 || (word & (SH_SWEEPINGWHITEROOK | SH_CAPTUREKNIGHT))) return TRootOrderKind::Fallback;
    if (WhiteOfficers(node) == 0 && !PawnEndingGoesOn(node, stage.m_bPromotionFlag))
        return TRootOrderKind::Fallback;
    return EndgameTestsFallBack(node, stage.m_bSeaSnakeDetected, stage.m_pMoves, stage.m_nCount) ? TRootOrderKind::Fallback
                                                                 : TRootOrderKind::Own;
}

bool IsOwnOrderTooFlat(TChessboard* node, const TMove* moves, int written) {
    if (node->m_nPlies <= 12 || written <= 15) return false;
    if (WhiteOfficers(*node) + BlackOfficers(*node) >= 4) return false;
    return LongestEqualScoreRun(moves, written) > 7 * written / 10 && !IsCheckingMove(node, moves[0]);
}

int PutRootMovesInFinalOrder(const TRootOrderStage& stage) {
    *stage.m_pKeyCount = 0;
    TChessProblem* problem = stage.m_pNode->m_pProblem;
    switch (ChooseRootOrderKind(stage)) {
    case TRootOrderKind::SeaSnake:
        return SeaSnakeOrder(stage);
    case TRootOrderKind::Own: {
        // The own order overwrites the list; a flat order goes back to the list as it came.
        const std::vector<TMove> input(stage.m_pMoves, stage.m_pMoves + stage.m_nCount);
        int written = 0;
        if (WriteOwnOrder(stage, written)) {
            problem->CheckExpectedSortWhiteMoves(stage.m_pMoves, written, stage.m_pNode);
            return written;
        }
        std::copy(input.begin(), input.end(), stage.m_pMoves);
        break;
    }
    case TRootOrderKind::Fallback:
        break;
    }
    const int count = FallbackOrder(stage);
    problem->CheckExpectedSortWhiteMoves(stage.m_pMoves, count, nullptr);
    return count;
}
