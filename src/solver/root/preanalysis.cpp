#include "solver/root/preanalysis.h"

#include <algorithm>
#include <memory>

#include "chess/board/captured_man.h"
#include "chess/board/attacks.h"
#include "chess/board/board.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move_probe.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "search/defence/promotion_tests.h"
#include "online/tablebase_cache.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "problems/sort_indications.h"
#include "problems/window_moves.h"
#include "search/analysers/candidate/candidate_move.h"
#include "search/analysers/candidate/root_preanalysis.h"
#include "search/analysers/kings/blocked_figures.h"
#include "search/heuristics/relaxation_predicates.h"
#include "search/ordering/general/general_scorer_hints.h"
#include "search/ordering/tablebase_moves.h"
#include "search/probes/root_move_tests.h"
#include "search/heuristics/kings/sea_snake_patterns.h"
#include "search/seasnake/first_move_detection.h"
#include "services/options.h"
#include "solver/driver_utilities.h"
#include "solver/root/root_order.h"
#include "solver/root/search_preparation.h"

std::atomic<uint8_t> g_bAskForHeuristicsOnce{0};

namespace {

constexpr uint16_t F112_SEA_SNAKE_NOT_FOUND = 0x200;

// Puts the ordering flags back on every way out.
struct TOrderingScope {
    TSearchData& m_Data;
    uint8_t m_bSaved;
    explicit TOrderingScope(TSearchData& d) : m_Data(d), m_bSaved(d.m_bInRootOrdering) {
        d.m_bInRootOrdering = 1;
        ++d.m_nOrderingNesting;
    }
    ~TOrderingScope() {
        --m_Data.m_nOrderingNesting;
        m_Data.m_bInRootOrdering = m_bSaved;
    }
};

// Black captures summed over the 24 squares within two steps of the black king.
int KingZoneDefences(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int sum = 0;
    for (int f = kf - 2; f <= kf + 2; ++f)
        for (int r = kr - 2; r <= kr + 2; ++r) {
            if ((f == kf && r == kr) || !OnBoard(f, r)) continue;
            uint8_t capturers[32];
            sum += ListBlackCapturersOfSquare(node, f, r, capturers);
        }
    return sum;
}

class TPreanalysis {
  public:
    TPreanalysis(TChessboard* node, uint8_t count, TMove* moves, int* knownMates)
        : m_pNode(node), m_Data(*node->m_pSearchData), m_Problem(*node->m_pProblem), m_nCount(count),
          m_pMoves(moves), m_pKnownMates(knownMates) {}

    int Run();

  private:
    void Survey();
    void AnalyseMove(int i);
    int Score(TMove& move, TMoveAnalysis& rec, int16_t s);

    TChessboard* m_pNode;
    TSearchData& m_Data;
    TChessProblem& m_Problem;
    int m_nCount;
    TMove* m_pMoves;
    int* m_pKnownMates;

    TScoreBuckets m_Buckets;
    TScoreBuckets m_Estimates;
    std::map<TBoardImage, std::set<TMove, TMoveKeyLess>> m_Positions;
    TCheckMap m_Checks;
    THintSet m_Hints;

    bool m_bPromotionFlag = false;
    int m_nZoneDefences = 0;
    int m_nRootAttacks = 0;
    int m_nHeavy = 0;
    int16_t m_nMoveNumber = 1;
    bool m_bIndicationsApply = false;
};

void TPreanalysis::Survey() {
    TChessboard& node = *m_pNode;
    m_bPromotionFlag = HasSecureWhitePromotion(node);
    m_nZoneDefences = KingZoneDefences(node);
    // The analysers' own count over the 5 x 5 box: a move that brings a piece
    // within two steps of the king is keyed as bearing on it.
    m_nRootAttacks = CountWhiteReachesNearBlackKing(node);
    m_nHeavy = node.m_aPieceCounts[CNT_WR] + node.m_aPieceCounts[CNT_WQ];
    const int played = std::max(0, int(m_Problem.m_nPlies) - int(node.m_nPlies));
    m_nMoveNumber = int16_t(played / 2 + 1);
    const TSortIndicationMap& map = *m_Problem.m_mapMainVariantSortIndications;
    m_bIndicationsApply =
        !map.empty() && m_Data.m_nQuickerMateNesting == 0 && map.rbegin()->first >= m_nMoveNumber;
}

// The keying of one move with a score; returns the score.
int TPreanalysis::Score(TMove& move, TMoveAnalysis& rec, int16_t s16) {
    TChessboard& node = *m_pNode;
    const uint8_t* n = node.m_aPieceCounts;
    int s = s16;
    int indication = 0;
    if (m_bIndicationsApply) {
        indication = MatchSortIndication(node, *m_Problem.m_mapMainVariantSortIndications, m_nMoveNumber,
                                         move, rec.m_pChild);
        if (indication > 0) {
            s = 0;
            rec.m_nPawnDefences = rec.m_nKingDefences = rec.m_nKingToEdgeDefences = 0;
            rec.m_nRecaptures = rec.m_nFarRecaptures = 0;
        }
    }
    m_Checks[move] = uint8_t(rec.m_bCheck + rec.m_bDiscoveredCheck);
    const int p = rec.m_nPawnDefences, k = rec.m_nKingToEdgeDefences;
    bool crossing = false;
    if (s < 2) {
        if (!rec.m_bKnownMate && indication == 0) move.promo |= 0x80;
    } else if (rec.m_nFarRecaptures >= s && s != p && IsToSquareUnderCrossFire(node, move)) {
        s = 1;
        move.promo |= 0x40;
        rec.m_bMovedPieceLost = 0;
        crossing = true;
    }
    if (!crossing && (n[CNT_WQ] || n[CNT_WR])) {
        // A pawn-reply count above the score would turn the formula over: keep such a move poor.
        const int v = p + 4 * (s - p) - k;
        s = (p > s || v < 0) ? 4 * s : v;
    }
    const TChessboard* child = rec.m_pChild;
    const uint8_t piece = node.m_aBoard[move.from];
    if (s >= 2 && (piece == WR) && RankOf(move.to) == 6 && node.m_chBlackKingRank == 7) --s;
    if (s >= 2 && m_nZoneDefences < 3 && child && CountWhiteReachesNearBlackKing(*child) > m_nRootAttacks)
        --s;
    if (s >= 2 && piece == WN && child && child->m_chBlackCheck != -1 && !rec.m_bDiscoveredCheck &&
        (FileOf(move.to) == 0 || FileOf(move.to) == 7 || RankOf(move.to) == 0 || RankOf(move.to) == 7))
        ++s;
    const uint8_t* start = m_Problem.m_aStartMaterial;
    if (start[SM_WHITE_PIECES] >= 7 || (start[SM_WHITE_PIECES] == 6 && m_nHeavy >= 3))
        rec.m_bMovedPieceLost = 0;
    // Pieces of the start position other than pawns, the kings included.
    if (start[SM_OFFICERS] >= 13 && s >= 2 && (piece == WR || piece == WQ) && child) {
        int before = CountRookMovesFromSquare(node, move.from),
            after = CountRookMovesFromSquare(*child, move.to);
        if (piece == WQ) {
            before += CountBishopMovesFromSquare(node, move.from);
            after += CountBishopMovesFromSquare(*child, move.to);
        }
        const int d = after - before;
        if (d >= 3 || d <= -3) s = std::max(s - d / 3, 2);
    }
    return std::min(s, 0x7FFE);
}

void TPreanalysis::AnalyseMove(int i) {
    TChessboard& node = *m_pNode;
    TMove move = m_pMoves[i];
    const int value = PieceValue(node.m_aBoard[move.from]);
    const int plies = node.m_nPlies;
    TMoveAnalysis rec;
    rec.m_Move = move;
    int s = AnalyseCandidateMove(m_pNode, rec, plies < 19 && !m_bPromotionFlag, plies >= 17, 0, 0);
    if (rec.m_bPawnZugzwang) m_Problem.AddFirstMoveEntry(m_pNode, move, rec.m_PawnSquares);
    if (s != -1 && (rec.m_nLegalReplies || rec.m_bCheck)) s = Score(move, rec, int16_t(s));
    if (rec.m_pContinuations)
        for (const TBoardImage& image : *rec.m_pContinuations)
            m_Positions[image].insert(move);
    int penalty = rec.m_bMovedPieceLost ? 5 * value : 0;
    // Where the taken pawn stood: beside the arrival square after an en-passant capture.
    const int taken = CapturedSquare(node, move);
    if (taken >= 0 && (node.m_aBoard[taken] & ~BLOCKED_PAWN_MARK) == BP && node.m_chBlackKingRank >= 6 &&
        !rec.m_bMovedPieceLost && std::abs(FileOf(taken) - node.m_chBlackKingFile) <= 1 &&
        RankOf(taken) >= 5) {
        s -= s / 4;
        penalty = 0;
    }
    m_Buckets[s + penalty].push_back(move);
    int s2 = s;
    if (rec.m_nPromotionDefences) s2 -= (3 * rec.m_nPromotionDefences) / 4;
    if (s2 != -1 && !rec.m_bCheck) m_Estimates[s2].push_back(move);
    m_pMoves[i] = move; // with the marks of the keying
}

int TPreanalysis::Run() {
    TChessboard& node = *m_pNode;
    TSearchData& d = m_Data;
    TChessProblem& p = m_Problem;
    *m_pKnownMates = 0;
    TOrderingScope scope(d);
    const bool restored = p.m_bFromPlayedPosition && p.m_bHeuristicsRestored;
    if (!restored) {
        node.m_nHeuristics = 0;
        node.m_nSubproblemKey = 0;
        node.m_nColorPlay &= uint8_t(~3);
        d.m_nUnblockFigures = 0;
        d.m_aExtraUnblockSquares.m_nCount = 0;
        d.m_nUnblockFigures = FindBlockedBlackFigures(node, d.m_aUnblockSquares, 0);
    }
    if (IsInsufficientBishopMaterial(node)) return 0;

    if (AreRootOnlineLookupsEnabled(&p)) {
        ProbeGlobalRegisterAfterMove(node, TProbeVariant::Root);
        int men = 2;
        for (uint8_t n : node.m_aPieceCounts)
            men += n;
        if (!(node.m_nFlags112 & F112_GLOBAL_REGISTER) && men <= 7) {
            // A cached tablebase answer leaves only the moves it rates as winning.
            TLiChessResult answer;
            TTablebaseValueMap map;
            if (FindKnownPositionByFen(node, answer) && MapTablebaseMovesByValue(&answer, map, node))
                m_nCount = KeepTablebaseRootMoves(node, m_pMoves, m_nCount, map);
        }
    }
    p.m_nRootWhiteMaterial = WhiteMaterial(node);
    p.m_nRootBlackMaterial = BlackMaterial(node);

    Survey();
    for (int i = 0; i < m_nCount; ++i)
        AnalyseMove(i);
    if (!p.m_pFirstMoveMap || p.m_pFirstMoveMap->empty()) {
        TMoveAnalysis pass;
        pass.m_Move = TMove{uint8_t(node.WhiteKingSquare()), uint8_t(node.WhiteKingSquare()), 0, 0};
        AnalyseCandidateMove(m_pNode, pass, node.m_nPlies < 19 && !m_bPromotionFlag, false, 0, 0);
        if (pass.m_bPawnZugzwang) p.AddFirstMoveEntry(m_pNode, pass.m_Move, pass.m_PawnSquares);
    }

    if (!restored) {
        node.m_nFlags112 = InitSearchData(m_pNode, m_nCount, m_Estimates);
        if (p.m_bFromPlayedPosition) {
            const THeuristicRelaxations steps = CountHeuristicRelaxations(m_pNode);
            p.m_nAnalysedMoves.exchange(0, std::memory_order_relaxed);
            p.m_fProgressPercent.exchange(0.0f, std::memory_order_relaxed);
            p.m_nProgressMoves.store(uint64_t(steps.m_nSteps) + 1 + (d.m_bAllowPass2 ? 1 : 0),
                                     std::memory_order_relaxed);
        }
    }
    ProbeGlobalRegisterAfterMove(node, TProbeVariant::RootUnnested);

    if (!AskForRootHeuristics(m_pNode, m_nCount, m_pMoves)) return 0;

    if (p.HasWildcardFirstMove()) {
        TMove hints[256];
        const uint8_t n = CollectHintMoves(node, hints);
        m_Hints.insert(hints, hints + n);
    }
    for (const auto& [image, moves] : m_Positions)
        if (moves.size() >= 2) p.m_ReplyPositions.Make().insert(image);

    bool seaSnakeDetected = false;
    if (!(node.m_nHeuristics & SH_SEASNAKE) && d.m_bSeaSnakeProbeMoves && node.m_nPlies >= 15 &&
        (DetectSeaSnakeAfterMoves(m_pNode, m_nCount, m_pMoves) || FindSeaSnakeActivationMoves(*m_pNode))) {
        node.m_nHeuristics = (node.m_nHeuristics | SH_SEASNAKE) & ~(SH_KEYWHITEFIGURE | SH_FINDFORCEDMATE);
        node.m_nSubproblemKey = GetSubproblemKey(node);
        seaSnakeDetected = true;
    }
    if (!(node.m_nHeuristics & SH_SEASNAKE) && d.m_bSeaSnakeNotFound) {
        node.m_nFlags112 |= F112_SEA_SNAKE_NOT_FOUND;
        p.m_bTrialSearch.store(1, std::memory_order_relaxed);
    }

    TRootOrderStage stage;
    stage.m_pNode = m_pNode;
    stage.m_pMoves = m_pMoves;
    stage.m_nCount = m_nCount;
    stage.m_pKeyCount = m_pKnownMates;
    stage.m_pBuckets = &m_Buckets;
    stage.m_pChecks = &m_Checks;
    stage.m_pHints = &m_Hints;
    stage.m_bSeaSnakeDetected = seaSnakeDetected;
    stage.m_bPromotionFlag = m_bPromotionFlag;
    stage.m_bSortIndicationsApply = m_bIndicationsApply;
    return PutRootMovesInFinalOrder(stage);
}

} // namespace

bool IsInsufficientBishopMaterial(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BQ] || n[CNT_BR] || n[CNT_BB] || n[CNT_BN] || n[CNT_BP]) return false;
    if (n[CNT_WQ] || n[CNT_WR] || n[CNT_WN] || n[CNT_WP]) return false;
    if (n[CNT_WB] < 2) return true;
    int colours = 0;
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == WB) colours |= 1 << SquareColour(s);
    return colours != 3;
}

bool AskForRootHeuristics(TChessboard* node, uint8_t count, TMove* moves) {
    TChessProblem& p = *node->m_pProblem;
    // The one-shot request is used up by the first root that can ask.
    const bool askOnce = p.m_pfnOnPreanalysis && g_bAskForHeuristicsOnce.exchange(0) != 0;
    if ((PromptHeuristics.load(std::memory_order_relaxed) || askOnce) && p.m_pfnOnPreanalysis &&
        p.m_pfnOnPreanalysis(node, count, moves) != 1) {
        p.m_bHeuristicsRefused.store(1, std::memory_order_relaxed);
        StoreSolvingState(&p, 3, -1);
        return false;
    }
    return true;
}

int PreanalyseRootMoves(TChessboard* node, uint8_t count, TMove* moves, int* knownMates) {
    int unused = 0;
    return TPreanalysis(node, count, moves, knownMates ? knownMates : &unused).Run();
}
