// The attacker level of the FindMate search (White to move).
#include <algorithm>
#include <cassert>
#include <memory>
#include <mutex>

#include "chess/board/captured_man.h"
#include "chess/board/castling.h"
#include "chess/board/heuristic_bits.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_summary.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/forcing/queen_rook_reference.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/heuristic_tests/one_colour_play.h"
#include "chess/predicates/mobility/unblock_figures.h"
#include "search/defence/move_list_scoring.h"
#include "globalreg/engine_progress.h"
#include "platform/system.h"
#include "platform/threads.h"
#include "search/findmate/analysed_positions.h"
#include "search/findmate/attacker_shortcuts.h"
#include "search/findmate/cut_rules.h"
#include "search/findmate/findmate_levels.h"
#include "search/findmate/level_support.h"
#include "search/findmate/move_generation.h"
#include "search/findmate/multithreading_level.h"
#include "search/findmate/register_access.h"
#include "search/findmate/repetition.h"
#include "search/findmate/shuttle_moves.h"
#include "search/findmate/suggested_moves.h"
#include "search/heuristics/kings/zugzwang_triangle.h"
#include "search/ordering/frame_board_tests.h"
#include "search/ordering/sort_white_moves.h"
#include "search/seasnake/generator/generator.h"
#include "search/threads/level_scheduler.h"
#include "services/moves_log.h"
#include "solver/driver_utilities.h" // Calls up: the zugzwang hint moves lead towards the root's target positions.

namespace findmate {

namespace {

// "Go on with the next step" between the steps of a level.
constexpr int8_t kGoOn = 100;

// Heuristics under which the shallow plies are filtered by replies or
// generated piece by piece instead of being ordered.
constexpr uint32_t kConfiningHeuristics =
    SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_DONTLETFIGUREUNBLOCK | SH_ASSERTBLACKKINGSURROUNDED;

// The entry probes of the global and the temporary register: kGoOn when
// neither answers the node.
template <int V, bool L, bool M> int8_t ProbeAttackerRegisters(TChessboard& b, bool probe) {
    if constexpr (M) return kGoOn;
    TChessProblem* P = b.m_pProblem;
    TSearchData& sd = *b.m_pSearchData;
    const uint16_t p = b.m_nPlies;
    if ((b.m_nFlags112 & F112_GLOBAL_REGISTER) && !P->m_bUseAnalysedPositions &&
        HasNoCastlingOrEnPassant(b)) {
        int8_t r = ProbeGlobalRegisterAtAttacker(b);
        if (r != -2) return r;
    }
    const bool extended = sd.m_nQuickerMateNesting > 0 && sd.m_shAdditionalMoves > 0;
    if (!probe || b.m_nRootPlies <= 9 || !(p > 2 || extended) || !IsPositionDeterminedByBoard(b)) return kGoOn;
    int8_t r = ProbeTemporaryRegister(b, p, extended ? uint16_t(p + 2 * sd.m_shAdditionalMoves) : 0);
    if (r < REG_ANSWER_DOUBTFUL || (r == REG_ANSWER_DOUBTFUL && b.m_nRelaxStage >= 2)) return kGoOn;
    if (P->m_bUseAnalysedPositions && sd.m_nQuickerMateNesting == 0) {
        if (!LookupAnalysedPosition(P, &b, b.m_nHeuristics, b.m_nSubproblemKey, V != 0)) return kGoOn;
    }
    if constexpr (L) {
        sd.m_nDoubtfulReason = r != 0 ? -1 : 0;
        LogMoveResult(b, r == REG_ANSWER_MATE_EXTENDED ? 1 : r);
    }
    if (r == REG_ANSWER_MATE_EXTENDED) {
        sd.m_bAdditionalMovesUsed = 1;
        return RESULT_MATE;
    }
    return r;
}

// The steps of a level before its moves: the register probes, the node count
// and, with one ply left, the answer of the mate-in-one test. kGoOn when the
// level goes on to its moves (never with one ply left). A one-ply node needs
// nothing more of the level, so it is answered without building one.
template <int V, bool L, bool M> int8_t EnterAttackerLevel(TChessboard& b, bool probe) {
    int8_t r = ProbeAttackerRegisters<V, L, M>(b, probe);
    if (r != kGoOn) return r;
    TChessProblem* P = b.m_pProblem;
    const uint16_t p = b.m_nPlies;
    if constexpr (V == 2) b.m_pSearchData->m_aLevelStartNodeCount[p / 2] = P->m_nNodes2.OwnCount();
    if (p <= 3) {
        P->m_nNodes.fetch_add(1, std::memory_order_relaxed);
        if constexpr (V == 2) P->m_nNodes2.fetch_add(1, std::memory_order_relaxed);
    }
    if constexpr (M) {
        if (p == 1) return FindMateInOneMove(b) ? RESULT_MATE : RESULT_NO_MATE;
    }
    if (p == 1) return IsMateInOne(b) ? RESULT_MATE : RESULT_NO_MATE;
    return kGoOn;
}

// ReturnMatingMove: the entry level of a sub-search whose caller must learn
// the mating move. It makes no entry probes (a known position is searched
// again), answers one ply by the mate-in-one finder, skips the bishop
// placements of one-colour play, and leaves its own mating move in the search
// data's m_MatingMove. The levels below it are the ordinary ones.
template <int Variant, bool LogMoves, bool ReturnMatingMove> class TAttackerLevel {
  public:
    TAttackerLevel(TChessboard& node, bool probeRegister)
        : b(node), P(node.m_pProblem), sd(*node.m_pSearchData), p(node.m_nPlies), m_bProbe(probeRegister),
          m_nHandOverAtEntry(sd.m_nHandOverFlag), m_nSkipEpoch(SkipEpochAtStart(P)),
          m_nEntryCount(Variant != 0 ? P->m_nNodes2.load(std::memory_order_relaxed) : 0), m_Published(sd, p) {}

    int8_t Run();
    // A mate was proved by one of the node's own moves, now in m_MatingMove.
    bool NamedItsMate() const { return m_bMateNamed; }

  private:
    TChessboard& b;
    TChessProblem* P;
    TSearchData& sd;
    const uint16_t p;
    const bool m_bProbe;
    const uint8_t m_nHandOverAtEntry;
    // A skip since the level began may have made up a child's answer: nothing it
    // concludes is stored then.
    const uint32_t m_nSkipEpoch;
    bool MayStoreOwn() const { return MayStore(b) && !SkippedSince(P, m_nSkipEpoch); }
    // The best-defence variants: the best-defence node count at entry, and the
    // ply pair whose level and move start counts this level keeps.
    const uint64_t m_nEntryCount;
    // The node's ply entry names m_aMoves while the level runs.
    TPlyMovesLoan m_Published;
    int Pair() const { return p / 2; }
    // After a store, the analysed position and the nodes its analysis took.
    void Record(uint32_t low, uint32_t high) {
        if constexpr (Variant != 0) P->RecordObservedPosition(b.m_aBoard, low, high, m_nEntryCount);
    }

    TMove m_aMoves[kMaxLevelMoves];
    uint8_t m_nCount = 0;
    int D = 0, R = 0; // doubtful and repetition counts of the whole call
    bool m_bPieceByPiece = false, m_bMoreBatches = false, m_bHandedOver = false;
    uint8_t m_nScan = 0;
    int m_nFirstSquare = -1; // the man whose moves came first (the last mate's), -1 none
    uint8_t m_nCountAfterOrdering = 0;
    uint8_t m_nMarked = 0;
    uint8_t m_bUnblockSwitched = 0;
    bool m_bMateNamed = false;
    std::unique_ptr<TMultithreadingLevel> m_pScheduler;
    bool m_bSerialRest = false; // the scheduler was given up for the rest of the batch
    // Whether a child may repeat an earlier position: 0 not yet asked, 1 yes, 2 no.
    uint8_t m_nRepeatable = 0;
    bool ChildMayRepeat() {
        if (m_nRepeatable == 0) m_nRepeatable = MayChildRepeatEarlierPosition(b) ? 1 : 2;
        return m_nRepeatable == 1;
    }
    // The positions above b that its children may repeat, listed by the first child that asks.
    TEarlierPositions m_EarlierPositions;
    const TChessboard* FindChildsEarlierOccurrence(const TChessboard& child) {
        if (!m_EarlierPositions.Collected()) m_EarlierPositions.Collect(b);
        return m_EarlierPositions.Occurrence(child);
    }
    bool m_bStartFailed = false; // a worker of this node could not be started

    // Every move of the level is made from the same position: its lines are
    // read once, at the first move made, for the move-maker's short lanes.
    // Each move is made on a fresh copy of the node, which no search below
    // it changes for good: the summary fits every copy, and the maker is
    // told so rather than comparing it with each (a debug build still does).
    const TMoveSummary* m_pLanes = nullptr; // null until read, or when not to be read
    bool m_bLanesAsked = false;
    TMoveSummary m_Lanes;
    [[gnu::noinline]] const TMoveSummary* ReadLanes() {
        m_bLanesAsked = true;
        return m_pLanes = SummarizeWhiteLanes(m_Lanes, b);
    }
    const TMoveSummary* Lanes() { return m_pLanes || m_bLanesAsked ? m_pLanes : ReadLanes(); }

    uint16_t& OwnMark() { return sd.m_aDepthMark[p + 1]; }
    void PropagateMark() {
        if (sd.m_aDepthMark[p] > OwnMark()) OwnMark() = sd.m_aDepthMark[p];
    }

    int8_t ReportProgressAndListedMoves();
    int8_t Generate(bool first);
    // Rule 6 of the generation; true when the ordering answered the node as mated.
    bool GeneratePlain();
    bool MateFirstApplies() const;
    bool PutLastMateFirst();
    // The next batch of the piece-by-piece scan, passing over the man whose moves came first.
    void NextScanBatch() {
        m_nCount = 0;
        m_bMoreBatches = GetWhiteMovesOrEvasions(b, m_aMoves, m_nCount, m_nScan);
        if (m_bMoreBatches && m_nFirstSquare >= 0 && m_nScan - 1 == m_nFirstSquare) {
            m_nCount = 0;
            m_bMoreBatches = GetWhiteMovesOrEvasions(b, m_aMoves, m_nCount, m_nScan);
        }
    }
    void Publish() { m_Published.Publish(m_nCount, m_aMoves); }
    int8_t SearchBatch();
    int8_t SearchSerially();
    int8_t SearchWithScheduler();
    // The gate of StartScheduler, asked of every batch: most levels stand
    // too far from the root for the scheduler and go on at once.
    bool StartScheduler() {
        if (P->m_nSchedulerLevels == 0 || !(p > 16 || (p > 14 && !(b.m_nFlags112 & F112_LONG_PROBLEM)))) return true;
        return StartSchedulerPastGate();
    }
    [[gnu::noinline]] bool StartSchedulerPastGate();
    // The trial of move i: kGoOn with the child made and to be
    // searched, 0 to skip it, or a result to return. (It and the result's
    // handling run inside the move loops: a call for each move costs as much
    // as their common path; the mate that ends a level stays out of line.)
    // `record`: the node's next stack record (the same for all its children).
    [[gnu::always_inline]] inline int8_t PrepareMove(int& i, TChessboard& record, TChessboard*& child, bool& skip);
    int8_t SearchChild(TChessboard* child);
    // After the trial: kGoOn, or the level's result.
    [[gnu::always_inline]] inline int8_t HandleResult(int8_t r, int moveIndex);
    [[gnu::noinline]] int8_t Mate(int moveIndex);
    int8_t CollectSlots(bool more);
    // A worker's result as the node takes it; kGoOn, or the level's result.
    int8_t TakeWorkerResult(int slot, int8_t r);
    int8_t Finish();
    void LogResult(const TChessboard& node, int result) {
        if constexpr (LogMoves) LogMoveResult(node, result);
    }
};

template <int V, bool L, bool M> int8_t TAttackerLevel<V, L, M>::Run() {
    // A thread's dealt moves are copied now: the orderings that the re-runs
    // and lookups below make lend the hand-over fields to lists of their own.
    if (m_nHandOverAtEntry) {
        m_nCount = sd.m_nHandOverCount;
        std::copy_n(sd.m_pHandOverMoves, m_nCount, m_aMoves);
    }
    int8_t r = EnterAttackerLevel<V, L, M>(b, m_bProbe);
    if (r != kGoOn) return r;

    // The strict edge-first re-run near the root.
    if (p > 16 && int(b.m_nRootPlies) - int(p) <= 9 &&
        !((b.m_nHeuristics & SH_KEEPKINGONTHEEDGE) && sd.m_bEdgeStrict) && BlackKingEdgeDistance(b) == 0 &&
        IsKingDrivenToEdge(b)) {
        r = FindMateLevelEdgeFirst<V, L>(&b);
        if (r > 0) return r;
    }
    if ((r = ReportProgressAndListedMoves()) != kGoOn) return r;
    if (!M && OneColourMode(b) && b.m_aPieceCounts[CNT_WN] && !CanWhiteKnightReachBlackKing(b) &&
        TestOneColourPlayBishops<V, L>(&b))
        return RESULT_MATE;

    for (bool first = true;; first = false) {
        if ((r = Generate(first)) != kGoOn) return r;
        if ((r = SearchBatch()) != kGoOn) return r;
        if (!(m_bPieceByPiece && m_bMoreBatches)) return Finish();
    }
}


template <int V, bool L, bool M> int8_t TAttackerLevel<V, L, M>::ReportProgressAndListedMoves() {
    if (p % 16 == 9 && (p == 9 || int(b.m_nRootPlies) - int(p) > 8)) {
        if (EngineProgressCallback progress = GetEngineProgressCallback()) progress(&b, nullptr);
    }
    const uint8_t* listed = P->m_pAbandonedFirstMoves;
    if (MoveListContains(listed, sd.m_dwFirstMoveToAnalyse)) {
        while (!P->RaiseSolvingState(3, sd.m_shThreadNo)) {
            if (StopApplies(b) || Abandoned(sd)) return RESULT_NO_MATE;
            platform::SleepMs(1);
        }
        sd.m_bOwnsControlRequest = 1;
    }
    return kGoOn;
}

template <int V, bool L, bool M> int8_t TAttackerLevel<V, L, M>::Generate(bool first) {
    if (!first) {
        NextScanBatch();
        return kGoOn;
    }
    const uint32_t w = b.m_nHeuristics;
    if (m_nHandOverAtEntry) {
        sd.m_nHandOverFlag = 0;
        m_bHandedOver = true; // the list copied at entry
        return kGoOn;
    }
    if (w & SH_ZUGZWANGTRIANGLES) {
        m_nCount = GetSuggestedQueenMoves(b, m_aMoves);
        if (m_nCount)
            D = 1;
        else
            m_nCount = GenerateAllWhiteMoves(b, m_aMoves);
        return kGoOn;
    }
    if (w & SH_SEASNAKE) {
        bool release = false;
        if (const TChessboard* parent = b.m_pPrev; parent && parent->m_pPrev && b.m_chWhiteCheck == -1) {
            const TMove& previous = parent->m_LastMove;
            // En passant takes a pawn too.
            if (!previous.IsNull() && IsBlackPawnCode(CapturedMan(*parent->m_pPrev, previous))) {
                release = true;
                for (int s = previous.to; s < 56 && release; s += 8)
                    release = (b.m_aBoard[s] & 0xDF) != BP;
                // The square of the black pawn White has just taken.
                release = release && IsWhitePawnPathFreeNearBlackKing(b, previous.to);
            }
        }
        if (!release) {
            const SeaSnakeMoves result = GenerateSeaSnakeWhiteMoves(b, m_aMoves);
            if (result.m_bMate) return RESULT_MATE;
            m_nCount = result.m_nCount;
            if (p == b.m_nRootPlies - 2 && !P->m_SeaSnakeOnlyAfter->empty() &&
                !P->m_SeaSnakeSecondMoves->empty())
                m_nCount = PrependListedSeaSnakeMoves(b, m_aMoves, m_nCount, *P->m_SeaSnakeSecondMoves);
            D = 1;
            return kGoOn;
        }
        b.m_nHeuristics &= ~SH_SEASNAKE;
        RecomputeSubproblemKey(b);
        return GeneratePlain() ? int8_t(RESULT_MATE) : kGoOn;
    }
    if (w & SH_ZUGZWANG) {
        m_nCount = CollectHintMoves(b, m_aMoves);
        if (m_nCount == 0 && p < 14) {
            m_nCount = GenerateAllWhiteMoves(b, m_aMoves);
            b.m_nHeuristics &= ~SH_ZUGZWANG;
            RecomputeSubproblemKey(b);
        } else {
            D = 1;
        }
        return kGoOn;
    }
    if (w & SH_KEYWHITEFIGURE) {
        D = 1;
        if (p > 7) {
            uint8_t figure[2];
            FindKeyWhiteFigure(b, figure);
            if (figure[0] != 0xFF) {
                m_nCount = GenerateKeyWhiteFigureMoves(b, m_aMoves);
                return kGoOn;
            }
        }
    } else if ((w & SH_ONECOLORPLAYPOSSIBLE) && OneColourMode(b)) {
        D = 1;
    }
    return GeneratePlain() ? int8_t(RESULT_MATE) : kGoOn;
}

template <int V, bool L, bool M> bool TAttackerLevel<V, L, M>::GeneratePlain() {
    const uint8_t* n = b.m_aPieceCounts;
    const uint32_t w = b.m_nHeuristics;
    const bool manyQueensAtSeven = p == 7 && n[CNT_WQ] > 2;
    const bool shallow = manyQueensAtSeven || p == 9 || p == 10 ||
                         ((p == 11 || p == 12) && !(b.m_nFlags112 & F112_SPLIT_FROM_11_PLIES) &&
                          n[CNT_WR] + n[CNT_WQ] + n[CNT_BB] < 4) ||
                         (p == 13 && (b.m_nFlags112 & F112_LONG_PROBLEM));
    bool filter = false;
    if (p < 9 && !manyQueensAtSeven) {
        m_bPieceByPiece = true;
    } else if (shallow && (w & kConfiningHeuristics)) {
        const int near = KingDistance(b.WhiteKingSquare(), b.BlackKingSquare()) < 4 ? 1 : 0;
        if (p > 8 && near + n[CNT_WN] + n[CNT_WB] + n[CNT_WR] + n[CNT_WQ] > 3)
            filter = true;
        else
            m_bPieceByPiece = true;
    }
    if (m_bPieceByPiece) {
        m_nScan = 0;
        if (!PutLastMateFirst()) NextScanBatch();
        return false;
    }
    m_nCount = GenerateAllWhiteMoves(b, m_aMoves);
    if (w & SH_USEBLOCKBLACKPAWNSLEVEL) return false;
    int answers = 0, trimmed = 0;
    if (filter) {
        // The sort by replies leaves out only the moves the move-maker refuses,
        // so every legal move is still tried.
        m_nCount = uint8_t(SortWhiteMovesByReplies(b, m_nCount, m_aMoves));
    } else {
        m_nCount = uint8_t(
            SortWhiteMoves(&b, m_nCount, m_aMoves, answers, m_nMarked, shallow, &m_bUnblockSwitched, &trimmed));
        if (answers) return true; // a tablebase answer shows mating moves
        if (!shallow && sd.m_bSuggestQueenMoves && IsSameAsReferenceExceptPawns(b, sd))
            PutSuggestedMovesFirst(&b, m_nCount, m_aMoves);
    }
    m_nCountAfterOrdering = m_nCount;
    // Playable moves the trim left out are never tried: a failure over the
    // rest is not a proof that no move mates. The moves the ordering drops as
    // refused are no moves of White's (nor are they when the loop meets them).
    D += trimmed;
    return false;
}

// With three plies left the level ends early only at a mate, so the order of
// White's moves changes its answer only through what the first mating move
// leaves behind: whether it took the piece Black has just promoted (read by
// the defender above) and the added moves of a stored mate. Without a black
// promotion just played and without added moves, in the solving search that
// needs no mating move back, the move that mated at the last such level (the
// same manoeuvre tends to mate after many defences) is tried first, its man's
// batch before the scan.
template <int V, bool L, bool M> bool TAttackerLevel<V, L, M>::MateFirstApplies() const {
    return V == 0 && !M && p == 3 && b.m_chWhiteCheck == -1 && !(b.m_LastMove.promo & PROMO_KIND_MASK) &&
           sd.m_shAdditionalMoves == 0 && !sd.m_ThreePlyMate.IsNull();
}

// The first batch: the last mate's man with that move in front, when the
// node has the move; false leaves the scan to begin.
template <int V, bool L, bool M> bool TAttackerLevel<V, L, M>::PutLastMateFirst() {
    if (!MateFirstApplies()) return false;
    const TMove last = sd.m_ThreePlyMate;
    if (last.from > 63 || !IsWhitePiece(b.m_aBoard[last.from])) return false;
    const uint8_t n = GenerateWhitePieceMoves(b, last.from, m_aMoves);
    if (!MoveToFront(m_aMoves, n, last)) return false;
    m_nCount = n;
    m_nFirstSquare = last.from;
    m_bMoreBatches = true; // the scan from a1 follows
    return true;
}

template <int V, bool L, bool M> int8_t TAttackerLevel<V, L, M>::SearchBatch() {
    // The multithreading level near the root.
    const int played = int(b.m_nRootPlies) - int(p);
    const int levels = P->m_nMultithreadingLevels;
    if (levels > 0 && played / 2 <= levels - 1 && sd.m_nQuickerMateNesting == 0 &&
        sd.m_nShortMateNesting == 0 && sd.m_shTempoPlies == -1 && sd.m_nOrderingNesting == 0 &&
        sd.m_bInDefenceOrdering == 0 && p != b.m_nRootPlies && !m_bHandedOver && !m_bPieceByPiece &&
        m_nCount >= 2 && !(b.m_nHeuristics & SH_ZUGZWANGTRIANGLES) && !P->m_bUseAnalysedPositions &&
        !P->m_bFromPlayedPosition && (p > 12 || (p > 10 && (b.m_nFlags112 & F112_SPLIT_FROM_11_PLIES)))) {
        int8_t r = FindMateMultithreadingLevel<V, L>(&b, m_nCount, m_aMoves);
        if (r == RESULT_REPETITION) {
            OwnMark() = sd.m_aDepthMark[p];
            return RESULT_REPETITION;
        }
        if (r != LEVEL_START_FAILED) return r;
    }
    // The best-defence variants never hand their moves to the level scheduler.
    if constexpr (V != 0) return SearchSerially();
    m_bSerialRest = false;
    m_pScheduler.reset();
    if (!StartScheduler()) return RESULT_NO_MATE;
    if (m_pScheduler) {
        // The scheduler object lives for this batch (an exception frees it with the level).
        int8_t r = SearchWithScheduler();
        m_pScheduler.reset();
        return r;
    }
    return SearchSerially();
}

// The scheduler gate past its first test, and its wait; true when the level
// may go on (with or without a scheduler object), false when it must return 0.
template <int V, bool L, bool M> bool TAttackerLevel<V, L, M>::StartSchedulerPastGate() {
    const int below = int(b.m_nRootPlies) - int(p);
    const int levels = P->m_nMultithreadingLevels, scheduled = P->m_nSchedulerLevels;
    if (!(below <= 2 * (levels + scheduled) - 2 || (P->m_bCustomScheduler && m_nMarked > 1))) return true;
    if (below <= 2 * levels - 2) return true;
    if (sd.m_nQuickerMateNesting || P->m_bCoreMarker.load(std::memory_order_relaxed) ||
        sd.m_nMarkedSquare <= 63)
        return true;
    if ((b.m_nHeuristics & SH_SINGLEQUEENMATE) && b.m_nRelaxStage < 2 && !P->m_bSafeMode.load()) return true;
    // Wait while this thread is suspended or paused.
    for (;;) {
        if (Abandoned(sd) || StopApplies(b)) return false;
        bool wait = sd.m_nSuspendState.load() == 1;
        if (!wait && P->m_nControl.load(std::memory_order_relaxed) != 0) {
            TControlReading c = ReadControl(P);
            if (c.value != 0 && AimsAt(c.target, sd.m_shThreadNo)) {
                if (c.value == 2) {
                    // A hand-over below this level ends it; one at or above it is
                    // handled in front of the moves.
                    if (int(p) < int(P->m_shSkipPlyBound.load())) return false;
                } else {
                    wait = true;
                }
            }
        }
        if (!wait) break;
        // A resumption wakes it at once.
        platform::SleepUntilFlagChanges(sd.m_nSuspendState, sd.m_nSuspendState.load(), 10);
    }
    TMultithreadingLevel* parent = nullptr;
    {
        std::scoped_lock lock(sd.m_csLevels);
        if (sd.m_mapLevels.size() >= 12) return true;
        if (p != b.m_nRootPlies - 2 * levels) parent = FindMultithreadingLevel(sd, p);
    }
    if (below > 2 * (scheduled + levels) - 2 && m_nMarked > 1)
        m_pScheduler = std::make_unique<TMultithreadingLevel>(&b, parent, m_nMarked, m_nMarked);
    else
        m_pScheduler = std::make_unique<TMultithreadingLevel>(&b, parent, m_nMarked);
    std::scoped_lock lock(sd.m_csLevels);
    sd.m_mapLevels[uint16_t(p | 1)] = m_pScheduler.get();
    return true;
}

template <int V, bool L, bool M>
int8_t TAttackerLevel<V, L, M>::PrepareMove(int& i, TChessboard& record, TChessboard*& child, bool& skip) {
    skip = false;
    switch (HandleControl(b, m_aMoves, m_nCount, i, false)) {
    case TControlOutcome::ReturnNoMate:
        return RESULT_NO_MATE;
    case TControlOutcome::ReturnMate:
        return RESULT_MATE;
    case TControlOutcome::Go:
        break;
    }
    Publish();
    TMove& move = m_aMoves[i];
    // A white king that walks away from the black king without taking anything.
    if ((b.m_nHeuristics & SH_DONTRECEDEBLACKKING) && b.m_nRelaxStage == 1 && b.m_aBoard[move.from] == WK &&
        !IsBlackPiece(b.m_aBoard[move.to]) &&
        KingDistance(move.to, b.BlackKingSquare()) > KingDistance(move.from, b.BlackKingSquare())) {
        ++D;
        skip = true;
        return kGoOn;
    }
    assert(&record == NextStackRecord(b));
    child = &ChildOnRecord(b, record);
    if (!MakeWhiteMove<true, true>(*child, move, Lanes())) {
        skip = true;
        return kGoOn;
    }
    if constexpr (L) LogMoveLine(*child, move, true);
    // A position that occurred four or more plies up through reversible moves.
    if (const TChessboard* earlier = ChildMayRepeat() ? FindChildsEarlierOccurrence(*child) : nullptr) {
        bool mark;
        if (b.m_nRelaxStage < 2 && !P->m_bSafeMode.load())
            mark = true;
        else if (p < 14)
            mark = false;
        else if (p > 15 || (sd.m_nQuickerMateNesting == 0 && earlier->m_nPlies == child->m_nPlies + 4))
            mark = true;
        else
            mark = FindEarlierOccurrence(*earlier) != nullptr;
        if (mark) {
            if (earlier->m_nPlies > OwnMark()) OwnMark() = earlier->m_nPlies;
            ++R;
            if constexpr (L) LogMoveResult(*child, RESULT_REPETITION);
            skip = true;
            return kGoOn;
        }
    }
    if (uint32_t cut = ApplyCutRules(b, *child)) {
        ++D;
        if constexpr (L) {
            sd.m_nDoubtfulReason = int32_t(cut);
            LogMoveResult(*child, RESULT_DOUBTFUL);
        }
        skip = true;
    }
    return kGoOn;
}

template <int V, bool L, bool M> int8_t TAttackerLevel<V, L, M>::SearchChild(TChessboard* child) {
    if (p >= 17 && int(b.m_nRootPlies) - int(p) <= 9 &&
        !((b.m_nHeuristics & SH_KEEPKINGONTHEEDGE) && sd.m_bEdgeStrict) &&
        BlackKingEdgeDistance(*child) == 0 && TestKingEdgeCutoff(child))
        return FindDefenceLevelEdgeFirst<V, L>(child);
    return FindDefenceLevel<V, L>(child);
}

template <int V, bool L, bool M> int8_t TAttackerLevel<V, L, M>::Mate(int moveIndex) {
    const TMove& black = b.m_LastMove;
    if (b.m_pPrev && (black.promo & PROMO_KIND_MASK))
        sd.m_pPromotionTakenAt = m_aMoves[moveIndex].to == black.to ? &b : nullptr;
    if (MayStoreOwn()) {
        StoreMate(b, uint16_t(p + (sd.m_bAdditionalMovesUsed ? 2 * sd.m_shAdditionalMoves : 0)));
        Record(0, 0);
    }
    LogResult(b, RESULT_MATE);
    if (V == 0 && !M && p == 3) sd.m_ThreePlyMate = m_aMoves[moveIndex];
    if constexpr (M) {
        sd.m_MatingMove = m_aMoves[moveIndex];
        m_bMateNamed = true;
    }
    return RESULT_MATE;
}

template <int V, bool L, bool M> int8_t TAttackerLevel<V, L, M>::HandleResult(int8_t r, int moveIndex) {
    if (r == RESULT_NO_MATE || r == RESULT_ABANDONED) return kGoOn;
    if (r == RESULT_DOUBTFUL) {
        ++D;
        return kGoOn;
    }
    if (r > 0) {
        if constexpr (V != 0) {
            // Only the nodes of the mating move's search stay counted.
            P->m_nNodes2.DiscountOwnBetween(sd.m_aLevelStartNodeCount[Pair()],
                                            sd.m_aMoveStartNodeCount[Pair()]);
        }
        return Mate(moveIndex);
    }
    if (r == RESULT_REPETITION && StopApplies(b)) {
        OwnMark() = b.m_nRootPlies;
        return RESULT_REPETITION;
    }
    PropagateMark();
    ++R;
    return kGoOn;
}

template <int V, bool L, bool M> int8_t TAttackerLevel<V, L, M>::SearchSerially() {
    // Read once: the byte stores of each move would make the compiler read
    // the level's fields again after them.
    TChessboard& record = *NextStackRecord(b);
    uint8_t* const index = &sd.m_aMoveIndex[p];
    uint8_t* const index2 = &sd.m_aMoveIndex2[p];
    for (int i = 0; i < m_nCount; ++i) {
        if constexpr (V == 2) sd.m_aMoveStartNodeCount[Pair()] = P->m_nNodes2.OwnCount();
        TChessboard* child = nullptr;
        bool skip;
        int8_t r = PrepareMove(i, record, child, skip);
        if (r != kGoOn) return r;
        if (skip) continue;
        *index = *index2 = uint8_t(i);
        r = HandleResult(SearchChild(child), i);
        if (r != kGoOn) return r;
    }
    return kGoOn;
}

template <int V, bool L, bool M> int8_t TAttackerLevel<V, L, M>::TakeWorkerResult(int slot, int8_t r) {
    r = TakeSlotResult(m_pScheduler.get(), slot, r, sd.m_aDepthMark[p]);
    return r == -2 ? kGoOn : HandleResult(r, slot);
}

// Waits for the slots still open, picking them as the scheduler says: `more`
// while a further move may be started instead (not at the first pick once a
// start has failed at this node: a worker must end before another can start).
template <int V, bool L, bool M> int8_t TAttackerLevel<V, L, M>::CollectSlots(bool more) {
    TMultithreadingLevel* level = m_pScheduler.get();
    for (bool first = true;; first = false) {
        int16_t s = PickNextRootMove(level, more && !(first && m_bStartFailed));
        if (s < 0) return kGoOn;
        int8_t r = WaitForRootMoveThread(level, s);
        if (Abandoned(sd) || StopApplies(b)) return RESULT_NO_MATE;
        int8_t handled = TakeWorkerResult(s, r);
        if (handled != kGoOn) return handled;
    }
}

template <int V, bool L, bool M> int8_t TAttackerLevel<V, L, M>::SearchWithScheduler() {
    TMultithreadingLevel* level = m_pScheduler.get();
    m_bStartFailed = false;
    TChessboard& record = *NextStackRecord(b);
    for (int i = 0; i < m_nCount; ++i) {
        TChessboard* child = nullptr;
        bool skip;
        int8_t r = PrepareMove(i, record, child, skip);
        if (r != kGoOn) return r;
        if (skip) continue;
        // The progress display names the lowest move still being searched.
        const int16_t running = FindFirstRunningSlot(level);
        sd.m_aMoveIndex[p] = uint8_t(running < 0 ? i : running);
        sd.m_aMoveIndex2[p] = uint8_t(i);
        if (m_bSerialRest) {
            if ((r = HandleResult(SearchChild(child), i)) != kGoOn) return r;
            continue;
        }
        bool started = false;
        for (int attempt = 0; attempt < 4 && !started; ++attempt) {
            if (attempt > 0) {
                if (IsStopRequested(level)) return RESULT_NO_MATE;
                P->m_TempRegister.EmptySomeDataWhenRegisterFull(true);
            }
            started = StartRootMoveThread(level, child, i, m_nCount).Valid();
            if (!started && attempt == 0 && IsStopRequested(level)) return RESULT_NO_MATE;
        }
        if (!started) {
            if (level->m_nRunning.load() == 0) {
                if ((r = HandleResult(SearchChild(child), i)) != kGoOn) return r;
                continue;
            }
            --i; // started again once a slot frees
            m_bStartFailed = true;
        } else {
            r = WaitForRootMoveThread(level, i);
            if (i == 0 && P->m_bCoreMarker.load(std::memory_order_relaxed)) {
                m_bSerialRest = true;
                while (r == -2) {
                    if (Abandoned(sd) || StopApplies(b)) return RESULT_NO_MATE;
                    r = WaitForRootMoveThread(level, i);
                }
            }
            if (r != -2) {
                if ((r = TakeWorkerResult(i, r)) != kGoOn) return r;
                continue;
            }
        }
        if ((r = CollectSlots(i + 1 < m_nCount)) != kGoOn) return r;
    }
    return CollectSlots(false);
}

template <int V, bool L, bool M> int8_t TAttackerLevel<V, L, M>::Finish() {
    for (;;) {
        if (Abandoned(sd)) return RESULT_NO_MATE;
        if (P->m_nControl.load(std::memory_order_relaxed) >= 2) {
            TControlReading c = ReadControl(P);
            if (c.value >= 2 && AimsAt(c.target, sd.m_shThreadNo)) return RESULT_NO_MATE;
        }
        const bool store = m_nHandOverAtEntry < 2 && MayStoreOwn();
        const bool quick = b.m_nRelaxStage < 2 && !P->m_bSafeMode.load();
        if (!quick) {
            const uint16_t m = OwnMark();
            if (p < m) {
                PropagateMark();
                LogResult(b, RESULT_REPETITION);
                return RESULT_REPETITION;
            }
            const uint32_t w = b.m_nHeuristics;
            if (store) {
                if (D == 0 && (m == 0 || w == 0)) {
                    StoreNoMate(b);
                    Record(0, 0);
                } else if (w != 0) {
                    StoreDoubtful(b);
                    Record(b.m_nHeuristics, b.m_nSubproblemKey);
                }
            }
            const int8_t result = D == 0 && (w == 0 || m == 0) ? RESULT_NO_MATE : RESULT_DOUBTFUL;
            LogResult(b, result);
            return result;
        }
        int8_t result = RESULT_NO_MATE;
        if (R > 0) {
            ++D;
            PropagateMark();
            result = RESULT_REPETITION;
        } else if (D > 0) {
            result = RESULT_DOUBTFUL;
        }
        if (store) {
            if (D == 0) {
                StoreNoMate(b);
                Record(0, 0);
            } else {
                StoreDoubtful(b);
                Record(b.m_nHeuristics, b.m_nSubproblemKey);
            }
        }
        if (m_bUnblockSwitched && (b.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK)) {
            // The ordering switched the guarded figures on for this node: search
            // the same list once more without them.
            m_bUnblockSwitched = 0;
            b.m_nHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
            RecomputeSubproblemKey(b);
            m_nCount = m_nCountAfterOrdering;
            int8_t r = SearchBatch();
            if (r != kGoOn) return r;
            continue;
        }
        LogResult(b, result);
        return result;
    }
}

} // namespace

} // namespace findmate

namespace findmate {
namespace {

// A level of two plies or more, or a one-ply node that may meet a register:
// the frame of a whole level stays out of the one-ply nodes' way.
template <int Variant, bool LogMoves, bool ReturnMatingMove>
[[gnu::noinline]] int8_t RunAttackerLevel(TChessboard* node, bool probeRegister) {
    if (node->m_nPlies == 1)
        return EnterAttackerLevel<Variant, LogMoves, ReturnMatingMove>(*node, probeRegister);
    TAttackerLevel<Variant, LogMoves, ReturnMatingMove> level(*node, probeRegister);
    const int8_t r = level.Run();
    if constexpr (ReturnMatingMove) {
        // A mate that no move of this node shows (a tablebase answer, the
        // edge-first re-run, the threads, a hand-over) names no move: what an
        // earlier search left in the slot must not pass for this node's key.
        if (r > 0 && !level.NamedItsMate()) node->m_pSearchData->m_MatingMove = TMove{};
    }
    return r;
}

} // namespace
} // namespace findmate

template <int Variant, bool LogMoves, bool ReturnMatingMove>
int8_t FindMateLevel(TChessboard* node, bool probeRegister) {
    if (findmate::IsPlainOnePlyNode<Variant, ReturnMatingMove>(*node)) return findmate::AnswerPlainOnePlyNode(*node);
    return findmate::RunAttackerLevel<Variant, LogMoves, ReturnMatingMove>(node, probeRegister);
}

template int8_t FindMateLevel<0, false>(TChessboard*, bool);
template int8_t FindMateLevel<0, true>(TChessboard*, bool);
template int8_t FindMateLevel<1, false>(TChessboard*, bool);
template int8_t FindMateLevel<1, true>(TChessboard*, bool);
template int8_t FindMateLevel<2, false>(TChessboard*, bool);
template int8_t FindMateLevel<2, true>(TChessboard*, bool);
template int8_t FindMateLevel<0, false, true>(TChessboard*, bool);
template int8_t FindMateLevel<1, false, true>(TChessboard*, bool);
template int8_t FindMateLevel<2, false, true>(TChessboard*, bool);

void InstallFindMateLevels() {
    SetThreadAttackerLevel(0, false, &FindMateLevel<0, false>);
    SetThreadAttackerLevel(0, true, &FindMateLevel<0, true>);
    SetThreadAttackerLevel(1, false, &FindMateLevel<1, false>);
    SetThreadAttackerLevel(1, true, &FindMateLevel<1, true>);
    SetThreadAttackerLevel(2, false, &FindMateLevel<2, false>);
    SetThreadAttackerLevel(2, true, &FindMateLevel<2, true>);
    TWorkerSearches searches;
    searches.m_pfnFindDefenceLevel[0] = &FindDefenceLevel<0, false>;
    searches.m_pfnFindDefenceLevel[1] = &FindDefenceLevel<0, true>;
    searches.m_pfnFindDefenceLevelEdgeFirst[0] = &FindDefenceLevelEdgeFirst<0, false>;
    searches.m_pfnFindDefenceLevelEdgeFirst[1] = &FindDefenceLevelEdgeFirst<0, true>;
    searches.m_pfnTestKingEdgeCutoff = &TestKingEdgeCutoff;
    SetWorkerSearches(searches);
}

namespace {
// Whoever links the search gets its levels in the level threads and the scheduler's workers.
const bool g_bFindMateLevelsInstalled = (InstallFindMateLevels(), true);
} // namespace
