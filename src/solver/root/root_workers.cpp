#include "solver/root/root_workers.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/board/texts.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/heuristic_tests/one_colour_play.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mates/register_probes.h"
#include "chess/predicates/move_lists/move_list_services.h"
#include "search/defence/move_list_scoring.h"
#include "globalreg/engine_progress.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "problems/root_move_solver.h"
#include "problems/solving_control.h"
#include "search/findmate/cut_rules.h"
#include "search/findmate/findmate_levels.h"
#include "search/findmate/pinned_rook_tempo.h"
#include "search/heuristics/mobility/single_queen_root.h"
#include "search/heuristics/relaxation_predicates.h"
#include "search/seasnake/first_move_detection.h"
#include "services/moves_log.h"
#include "services/options.h"
#include "solver/driver_utilities.h"
#include "solver/relaxation/relaxation.h"
#include "solver/root/global_root_probe.h"
#include "solver/root/one_colour.h"
#include "solver/root/preanalysis.h"
#include "solver/root/root_driver.h"
#include "solver/root/root_moves.h"
// The forced-mate pass is entered here: its roots sit above the driver.
#include "forcedmate/roots/root_selectors.h"
#include "search/threads/level_threads.h"
#include "solver/root/white_move_screening.h"
#include "solver/threads/watchdog.h"

namespace {

constexpr int kMaxWorkers = 64;
constexpr uint8_t kNoResult = 254; // -2 as a signed result: open, not searched yet

std::atomic<TWorkerThreadStarter> g_pfnWorkerThreadStarter{nullptr};
// Guards the count of finished workers of every problem.
std::mutex g_csFinishedWorkers;

platform::Thread StartWorkerThread(platform::ThreadProc proc, void* arg, size_t stackBytes,
                                   int32_t priority) {
    TWorkerThreadStarter starter = g_pfnWorkerThreadStarter.load(std::memory_order_relaxed);
    return starter ? starter(proc, arg, stackBytes, priority)
                   : platform::Thread::Start(proc, arg, stackBytes, priority);
}

std::string MoveText(const TChessboard& node, const TMove& move) {
    const uint8_t piece = move.from < 64 ? node.m_aBoard[move.from] : 0;
    const bool capture = move.to < 64 && node.m_aBoard[move.to] != EMPTY;
    return MoveToString(move, piece, capture);
}

bool AimsAt(int16_t target, int16_t threadNo) {
    return target == -1 || target == threadNo;
}

// Solve modes 2 and 6 look for every key move; 1 and 5 stop at the first.
bool AllSolutions(const TChessProblem& p) {
    return (p.m_nSolveMode & 2) != 0;
}

int8_t& Result(std::vector<uint8_t>& results, size_t i) {
    return reinterpret_cast<int8_t&>(results[i]);
}

// ------------------------------------------------------------------ the worker

// Closes the moves-log file the worker's search data opened itself.
struct TWorkerLogClose {
    TSearchData& m_Data;
    ~TWorkerLogClose() {
        if (m_Data.m_pMovesLog && m_Data.m_bOwnsMovesLog) {
            std::fclose(m_Data.m_pMovesLog);
            m_Data.m_pMovesLog = nullptr;
            m_Data.m_bOwnsMovesLog = false;
        }
    }
};

template <bool LogMoves> class TWorkerLoop {
  public:
    explicit TWorkerLoop(TRootMoveWorker& worker)
        : m_Worker(worker), m_Node(*worker.m_pBoard), m_Data(*m_Node.m_pSearchData),
          m_Solver(*worker.m_pSolver), m_Problem(*m_Node.m_pProblem), m_LogClose{m_Data} {}

    uint8_t Run();

  private:
    enum class TPick : uint8_t { Taken, None };
    enum class TControl : uint8_t { Go, Stop };

    TPick Pick(TRootMoveDeal& deal);
    bool CatchUp(size_t index, uint8_t movePasses);
    TControl CheckControl();
    void Release(size_t index);
    void Settle(size_t index);
    void SettleWithResult(size_t index, int8_t result);
    void LeaveOpen(size_t index);
    void LeaveOpenAfterSkip(size_t index);
    bool Key(size_t index, const TMove& move);
    void Reported();
    uint8_t End() {
        m_Worker.m_nOutcome = m_bKeyFound ? 1 : 2;
        return m_bKeyFound ? 1 : 0;
    }
    bool Pass2() const { return m_Node.m_nRelaxStage >= 2; }
    void TakeDoubtfulReference() {
        if (m_Node.m_nHeuristics)
            m_Problem.m_TempRegister.AddDoubtfulReference(m_Node.m_nHeuristics, m_Node.m_nSubproblemKey);
    }
    void ReleaseDoubtful() {
        if (m_Node.m_nHeuristics)
            m_Problem.m_TempRegister.RemoveDoubtful(m_Node.m_nHeuristics, m_Node.m_nSubproblemKey);
    }

    TRootMoveWorker& m_Worker;
    TChessboard& m_Node;
    TSearchData& m_Data;
    TRootMoveSolver& m_Solver;
    TChessProblem& m_Problem;
    TWorkerLogClose m_LogClose;
    uint32_t m_nStartWord = 0;
    uint8_t m_nPassesDone = 0; // passes this worker has gone through
    bool m_bKeyFound = false;
    bool m_bWithdrawTwoOnOneMove = false;
    uint64_t m_nSearchStart = 0; // tick of the latest pick
};

// The open move furthest behind in passes (not behind this worker); the pass
// it is dealt comes with it.
template <bool LogMoves>
typename TWorkerLoop<LogMoves>::TPick TWorkerLoop<LogMoves>::Pick(TRootMoveDeal& deal) {
    const bool twoOnOneMove =
        LetAnalyzeTheSameMoveInTwoThreads.load(std::memory_order_relaxed) != 0 && !m_bWithdrawTwoOnOneMove;
    m_bWithdrawTwoOnOneMove = false;
    // Only a search for every key runs each pass to its end; the first-key
    // modes keep the pre-analysis's order, the likeliest keys first.
    if (!DealRootMove(m_Solver, m_nPassesDone, twoOnOneMove, Pass2(), AllSolutions(m_Problem), deal))
        return TPick::None;
    m_nSearchStart = platform::TickCount64();
    return TPick::Taken;
}

// The end of this worker's search of a move (under the queue lock): the move
// is no longer busy with it, and the time the search took is kept for the
// move's next pass.
template <bool LogMoves> void TWorkerLoop<LogMoves>::Release(size_t index) {
    --m_Solver.m_aMoveBusy[index];
    const uint64_t spent = platform::TickCount64() - m_nSearchStart;
    m_Solver.m_aMoveCost[index] = uint32_t(std::min<uint64_t>(spent, UINT32_MAX));
}

// Relaxes this worker's heuristics up to the pass of the move; false when the
// move was given back (nothing left to relax while another worker is on it).
template <bool LogMoves> bool TWorkerLoop<LogMoves>::CatchUp(size_t index, uint8_t movePasses) {
    TChessProblem& p = m_Problem;
    while (m_nPassesDone < movePasses) {
        ReleaseDoubtful();
        ++m_nPassesDone;
        if (m_Data.m_bLetRelaxHeuristics && (m_nStartWord & SH_SEASNAKE)) {
            // Under the sea snake the first pass with the full heuristics ends on every move first.
            for (;;) {
                if (GetMinCompletedPasses(m_Solver) != 0) break;
                const uint8_t value = p.m_nControl.load(std::memory_order_relaxed);
                const int16_t target = p.m_shControlThreadNo.load(std::memory_order_relaxed);
                if (value >= 2 && AimsAt(target, m_Data.m_shThreadNo) &&
                    (value >= 3 || m_Node.m_nPlies < p.m_shSkipPlyBound.load(std::memory_order_relaxed)))
                    break;
                platform::SleepMs(100);
            }
        }
        if (p.m_bStopRelaxing.load(std::memory_order_relaxed)) continue;
        const int8_t relaxed = TryRelaxSpecialHeuristics(&m_Node);
        if (relaxed != 0) {
            if (relaxed < 0) p.RecordRelaxedHeuristicSetting(m_Node.m_nHeuristics, m_Node.m_nSubproblemKey);
            m_Data.m_nPassHeuristics = m_Node.m_nHeuristics;
            m_Node.m_nRelaxStage = 1;
            TakeDoubtfulReference();
            continue;
        }
        m_Node.m_nRelaxStage = 2;
        bool shared;
        {
            std::lock_guard lock(m_Solver.m_csQueue);
            shared = m_Solver.m_aMoveBusy[index] > 1;
            if (shared) {
                --m_Solver.m_aMoveTaken[index];
                --m_Solver.m_aMoveBusy[index];
            }
        }
        if (shared) {
            m_bWithdrawTwoOnOneMove = true;
            return false;
        }
    }
    return true;
}

// The control value aimed at this worker between two moves.
template <bool LogMoves> typename TWorkerLoop<LogMoves>::TControl TWorkerLoop<LogMoves>::CheckControl() {
    TChessProblem* p = &m_Problem;
    const int16_t self = m_Data.m_shThreadNo;
    const uint8_t value = p->m_nControl.load(std::memory_order_relaxed);
    if (value == 0 || !AimsAt(p->m_shControlThreadNo.load(std::memory_order_relaxed), self))
        return TControl::Go;
    auto stopApplies = [&] {
        TControlLockGuard lock(p);
        return p->m_nControl.load(std::memory_order_relaxed) >= 3 &&
               AimsAt(p->m_shControlThreadNo.load(std::memory_order_relaxed), self);
    };
    if (value == 2) {
        if (p->m_shControlThreadNo.load(std::memory_order_relaxed) == -1) platform::SleepMs(500);
        {
            TControlLockGuard lock(p);
            // Between two first moves nothing is being analysed: the request is used up.
            if (p->m_nControl.load(std::memory_order_relaxed) == 2 &&
                AimsAt(p->m_shControlThreadNo.load(std::memory_order_relaxed), self)) {
                p->m_nControl.store(p->m_nSavedControl, std::memory_order_relaxed);
                p->m_shControlThreadNo.store(p->m_shSavedControlThreadNo, std::memory_order_relaxed);
            }
        }
        // Wait for the abandonment below to be confirmed; only the level
        // scheduler writes the suspend state, so a root worker waits a
        // bounded time (50 polls of 10 ms) and only while a skip or pause is
        // still aimed at it.
        for (int polls = 0; polls < 50; ++polls) {
            if (stopApplies()) return TControl::Stop;
            if (m_Data.m_nSuspendState.load(std::memory_order_relaxed) >= 2) break;
            const uint8_t now = p->m_nControl.load(std::memory_order_relaxed);
            if (now == 0 || !AimsAt(p->m_shControlThreadNo.load(std::memory_order_relaxed), self)) break;
            platform::SleepMs(10);
        }
        return stopApplies() ? TControl::Stop : TControl::Go;
    }
    if (stopApplies()) return TControl::Stop;
    while (p->m_nControl.load(std::memory_order_relaxed) == 1 &&
           AimsAt(p->m_shControlThreadNo.load(std::memory_order_relaxed), self))
        platform::SleepMs(100);
    return stopApplies() ? TControl::Stop : TControl::Go;
}

// An unfinished move: open again (-1), or left open in the pass without heuristics.
template <bool LogMoves> void TWorkerLoop<LogMoves>::Settle(size_t index) {
    {
        std::lock_guard lock(m_Solver.m_csQueue);
        int8_t& result = Result(m_Solver.m_aMoveResult, index);
        if (result < 0) result = RootMoveResultAfterSearch(-1, Pass2());
        Release(index);
    }
    m_Problem.UpdateProgressPercent();
}

// The search's answer; a negative one in the pass without heuristics leaves the move open.
template <bool LogMoves> void TWorkerLoop<LogMoves>::SettleWithResult(size_t index, int8_t answer) {
    std::lock_guard lock(m_Solver.m_csQueue);
    int8_t& result = Result(m_Solver.m_aMoveResult, index);
    if (result < 0) result = RootMoveResultAfterSearch(answer, Pass2());
    Release(index);
}

// A search cut short (a stop or skip order, an abandon): the move stays open,
// also in the pass without heuristics, for a later pick.
template <bool LogMoves> void TWorkerLoop<LogMoves>::LeaveOpen(size_t index) {
    std::lock_guard lock(m_Solver.m_csQueue);
    Release(index);
}

// A search that a skip request crossed proves nothing either way: the move is
// open for a later pass, also after the pass without heuristics.
template <bool LogMoves> void TWorkerLoop<LogMoves>::LeaveOpenAfterSkip(size_t index) {
    {
        std::lock_guard lock(m_Solver.m_csQueue);
        int8_t& result = Result(m_Solver.m_aMoveResult, index);
        if (result < 0) result = kRootLeftOpen;
        Release(index);
    }
    m_Problem.UpdateProgressPercent();
}

// A key move; true when the worker ends (the first-solution modes).
template <bool LogMoves> bool TWorkerLoop<LogMoves>::Key(size_t index, const TMove& move) {
    TMoveList& keys = m_Worker.m_KeyMoves;
    if (keys.m_bUnique)
        AddMoveIfMissing(keys, move);
    else
        keys.push_back(move);
    {
        std::lock_guard lock(m_Solver.m_csQueue);
        int8_t& result = Result(m_Solver.m_aMoveResult, index);
        if (result < 0) result = 1;
        Release(index);
    }
    m_bKeyFound = true;
    m_Problem.UpdateDeepestPosition(&m_Node);
    if (!AllSolutions(m_Problem)) {
        m_Worker.m_nOutcome = 1;
        return true;
    }
    if (m_Problem.m_bStopRelaxOnFirstSolution) m_Problem.m_bStopRelaxing.store(1, std::memory_order_relaxed);
    if (m_Problem.m_pfnOnFoundSoFar) {
        const std::string text = MoveText(m_Node, move);
        m_Problem.m_pfnOnFoundSoFar(move.AsU32(), text.c_str(), m_Problem.m_nId,
                                    m_Problem.m_sDescription.c_str());
    }
    m_Problem.AddKeyMove(move);
    return false;
}

template <bool LogMoves> void TWorkerLoop<LogMoves>::Reported() {
    if (EngineProgressCallback progress = GetEngineProgressCallback()) progress(&m_Solver, nullptr);
    m_Data.m_nLastProgressTick = platform::TickCount64();
    m_Problem.UpdateProgressPercent();
}

template <bool LogMoves> uint8_t TWorkerLoop<LogMoves>::Run() {
    TChessboard& node = m_Node;
    TSearchData& sd = m_Data;
    TChessProblem& p = m_Problem;
    if (node.m_nPlies == node.m_nRootPlies) sd.m_pRootBoard = &node;
    m_Worker.m_nOutcome = 0;
    // The register the flag names stays loaded while this worker searches.
    const TGlobalRegisterUse rootRegister = ProbeRootInGlobalRegister(&node, TRootProbeForm::Driver);

    sd.m_nPassHeuristics = m_nStartWord = node.m_nHeuristics;
    if ((m_nStartWord & SH_SINGLEQUEENMATE) && !(node.m_nFlags112 & F112_GLOBAL_REGISTER)) {
        // The pass releases each target's doubtful results as it ends; the
        // start word's stay referenced for the passes that follow.
        TakeDoubtfulReference();
        TMoveList found;
        if (TrySingleQueenMateRoot(&node, found)) {
            for (const TMove& m : found)
                AddMoveIfMissing(m_Worker.m_KeyMoves, m);
            m_Worker.m_nOutcome = 1;
            if (AllSolutions(p)) {
                if (p.m_bStopRelaxOnFirstSolution) p.m_bStopRelaxing.store(1, std::memory_order_relaxed);
                if (p.m_pfnOnFoundSoFar)
                    for (const TMove& m : m_Worker.m_KeyMoves) {
                        const std::string text = MoveText(node, m);
                        p.m_pfnOnFoundSoFar(m.AsU32(), text.c_str(), p.m_nId, p.m_sDescription.c_str());
                    }
            }
            return 1;
        }
        node.m_nHeuristics &= ~SH_SINGLEQUEENMATE;
        node.m_nSubproblemKey = GetSubproblemKey(node);
    }
    TakeDoubtfulReference();

    const uint16_t plies = node.m_nPlies;
    for (;;) {
        TRootMoveDeal deal;
        if (Pick(deal) == TPick::None) return End();
        const size_t index = deal.m_nIndex;
        if (!CatchUp(index, deal.m_nPasses)) continue;
        if (Pass2() && !sd.m_bAllowPass2) {
            std::lock_guard lock(m_Solver.m_csQueue);
            --m_Solver.m_aMoveBusy[index];
            return End();
        }
        if (CheckControl() == TControl::Stop) {
            std::lock_guard lock(m_Solver.m_csQueue);
            --m_Solver.m_aMoveBusy[index];
            return End();
        }
        const TMove move = m_Solver.m_RootMoves[index];
        // A skip that crosses this move's search leaves its answer unproved.
        const uint32_t skipEpoch = SkipEpochAtStart(&p);
        if ((node.m_nHeuristics & SH_FINDFORCEDMATE) && plies > 1) {
            sd.m_dwFirstMoveToAnalyse = sd.m_dwCurrentRootMove = move;
            sd.m_aMoveIndex[plies] = sd.m_aMoveIndex2[plies] = uint8_t(index);
            const uint32_t word = node.m_nHeuristics, key = node.m_nSubproblemKey;
            TrySwitchEdgeToSurroundedHeuristic(node);
            const int mate = LogMoves ? RunFindForcedMateLogged(&node) : RunFindForcedMate(&node);
            node.m_nHeuristics = word;
            node.m_nSubproblemKey = key;
            if (SkippedSince(&p, skipEpoch)) {
                LeaveOpenAfterSkip(index);
            } else if (mate == 1) {
                if (Key(index, move)) return 1;
                Reported();
            } else {
                Settle(index);
            }
            continue;
        }
        if ((node.m_nHeuristics & SH_ZUGZWANG) && !p.FindSelectedFirstMove(move) &&
            !p.HasWildcardFirstMove()) {
            Settle(index);
            continue;
        }
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = move;
        if (!MakeWhiteMove(child, played)) {
            SettleWithResult(index, 0); // a refused first move is no key
            p.UpdateProgressPercent();
            continue;
        }
        sd.m_dwCurrentRootMove = move;
        sd.m_aMoveIndex[plies] = sd.m_aMoveIndex2[plies] = uint8_t(index);
        if constexpr (LogMoves) LogMoveLine(child, move, true);
        if (const uint32_t reason =
                node.m_nRelaxStage == 1 && (node.m_nHeuristics & findmate::kCutRuleHeuristics)
                    ? ScreenWhiteMoveByHeuristics(&node, &child)
                    : 0) {
            if constexpr (LogMoves) {
                node.m_pSearchData->m_nDoubtfulReason = int32_t(reason);
                LogMoveResult(child, 255);
            }
            Settle(index);
            continue;
        }
        if (child.m_nHeuristics & SH_SEASNAKE) {
            ClearAutoHeuristicsBeforeSolving(&child);
            if (!IsSeaSnakeActivationMove(&child, move.AsU32())) {
                Settle(index);
                continue;
            }
        }
        const int8_t answer = FindDefenceLevel<0, LogMoves>(&child);
        if (SkippedSince(&p, skipEpoch)) {
            LeaveOpenAfterSkip(index);
        } else if (answer == 1) {
            if (Key(index, move)) return 1;
        } else if (answer == 0 && IsRootSearchCutShort(node)) {
            LeaveOpen(index);
        } else {
            SettleWithResult(index, answer);
        }
        Reported();
    }
}

// ------------------------------------------------------------------ the solver

// Black has exactly one legal move after a White pass, made by a black rook or
// queen, and the black king no flight square.
bool OnlyHeavyBlackMoveAfterPass(TChessboard& root) {
    TChessboard& child = ChildOnNextRecord(root);
    MakeWhiteNullMove(child);
    int legal = 0;
    uint8_t mover = 0;
    for (int s = 0; s < 64 && legal <= 1; ++s) {
        if (!IsBlackPiece(child.m_aBoard[s])) continue;
        TMove moves[64];
        uint8_t n = GenerateBlackPieceMoves(child, s, moves);
        n = n ? FilterLegalBlackMoves(child, moves, n) : 0;
        legal += n;
        if (n) mover = child.m_aBoard[s];
    }
    return legal == 1 && (mover & 0x88) == 0x88 &&
           !BlackKingHasFlightSquare(root, root.m_chBlackKingFile, root.m_chBlackKingRank);
}

template <bool WithWindow, bool LogMoves> class TRootMoveSolverRun {
  public:
    TRootMoveSolverRun(TRootMoveSolver* root, TMoveList* keys)
        : m_Root(*root), m_Problem(*root->m_pProblem), m_Data(*root->m_pSearchData), m_Keys(*keys) {}
    ~TRootMoveSolverRun() { FreeWorkers(); }

    int8_t Run(uint16_t plies, bool allowThreadRequest);

  private:
    void ReportKnownKeys();
    int8_t SettleKnownKeys();
    int8_t ThreadRequest(uint16_t plies);
    void StartWorkers();
    void StopAll() { StoreSolvingState(&m_Problem, 3, -1); }
    bool TimeLimitPassed() const;
    void WaitFirstKey();
    int8_t WaitAllKeys();
    void WriteProgressLine();
    void FreeWorkers();

    TRootMoveSolver& m_Root;
    TChessProblem& m_Problem;
    TSearchData& m_Data;
    TMoveList& m_Keys;
    TMove m_aList[kRootGenerationRoom];
    // The root's ply entry names m_aList while the run searches, and what it
    // named before comes back when the run ends.
    std::optional<TPlyMovesLoan> m_Published;
    void PublishRootList() {
        if (!m_Published) m_Published.emplace(m_Data, m_Root.m_nPlies);
        m_Published->Publish(m_nCount, m_aList);
    }
    uint8_t m_nCount = 0;
    uint64_t m_nStart = 0;
    std::vector<platform::Thread> m_Threads;
};

template <bool WithWindow, bool LogMoves> void TRootMoveSolverRun<WithWindow, LogMoves>::ReportKnownKeys() {
    if (!m_Problem.m_pfnOnFoundSoFar) return;
    for (const TMove& key : m_Keys) {
        const std::string text = MoveText(m_Root, key);
        m_Problem.AddKeyMove(key);
        m_Problem.m_pfnOnFoundSoFar(key.AsU32(), text.c_str(), m_Problem.m_nId, nullptr);
    }
}

// Keys settled before the threads: 1 when the solve ends with them, else -1
// after the known keys left the list.
template <bool WithWindow, bool LogMoves> int8_t TRootMoveSolverRun<WithWindow, LogMoves>::SettleKnownKeys() {
    if (!AllSolutions(m_Problem) || StopRuleHolds(m_Problem, m_Keys.size())) return 1;
    m_nCount = RemoveFoundKeyMoves(m_nCount, m_aList, m_Keys);
    return -1;
}

template <bool WithWindow, bool LogMoves>
int8_t TRootMoveSolverRun<WithWindow, LogMoves>::ThreadRequest(uint16_t plies) {
    TChessProblem& p = m_Problem;
    const int n = m_Root.m_shThreadCount;
    const int m = m_nCount;
    const int cores = std::max<int>(1, m_Root.m_shProcessorCount);
    const int marked = CountFlaggedScoredMoves(m_Root, m_nCount, m_aList);
    const int threatening = CountMovesPassingTest(&m_Root, m_nCount, m_aList);
    const int estimate = threatening > marked ? marked + 2 * (threatening - marked) / 3 : marked;
    (void)plies;
    int proposed = 0;
    if (n < m && m <= 2 * n && 2 * cores > n)
        proposed = std::min({m, 2 * cores, 127});
    else if (estimate > n)
        proposed = std::min({estimate, std::min(255, (OnlyHeavyBlackMoveAfterPass(m_Root) ? 3 : 2) * n), 127});
    else if (estimate == 0 && m > 8 * n)
        proposed = std::min(n + n / 2, 127);
    if (proposed == 0) return 0;
    p.m_bThreadCountAdjusted.store(1, std::memory_order_relaxed);
    NoteThreadRequest(m_Data, m, marked, threatening, proposed);
    return int8_t(-proposed);
}

template <bool WithWindow, bool LogMoves>
bool TRootMoveSolverRun<WithWindow, LogMoves>::TimeLimitPassed() const {
    const uint32_t limit = g_nSolveTimeLimit.load(std::memory_order_relaxed);
    if (limit == kNoSolveTimeLimit) return false;
    const uint64_t elapsed = platform::TickCount64() - m_nStart;
    const bool pausedForAll = m_Problem.m_nControl.load(std::memory_order_relaxed) == 1 &&
                              m_Problem.m_shControlThreadNo.load(std::memory_order_relaxed) == -1;
    return elapsed > uint64_t(limit) * 1000 + g_qwHeuristicsDialogMs.load(std::memory_order_relaxed) &&
           !pausedForAll;
}

template <bool WithWindow, bool LogMoves> void TRootMoveSolverRun<WithWindow, LogMoves>::WriteProgressLine() {
    // Without a window the watchdog beside the driver writes this line each second.
    if constexpr (WithWindow) {
        const int seconds = g_nProgressSeconds.fetch_add(1, std::memory_order_relaxed) + 1;
        std::fprintf(stderr, "%d%s... %d sec(s)...     \r", int(m_Problem.m_nId),
                     g_bProgressMirrored.load(std::memory_order_relaxed) ? "(m)" : "", seconds);
        std::fflush(stderr);
    }
}

template <bool WithWindow, bool LogMoves> void TRootMoveSolverRun<WithWindow, LogMoves>::StartWorkers() {
    TRootMoveSolver& root = m_Root;
    const int n = root.m_shThreadCount;
    m_Problem.m_nFinishedWorkers.store(0, std::memory_order_relaxed);
    root.m_Workers.assign(size_t(n), nullptr);
    m_Threads.reserve(size_t(n));
    const size_t stack = SearchThreadStackBytes(root.m_nRootPlies);
    for (int i = 0; i < n; ++i) {
        auto* worker = new TRootMoveWorker(&root, uint8_t(i));
        root.m_Workers[size_t(i)] = worker;
        TSearchData& wd = *worker->m_pBoard->m_pSearchData;
        wd.m_shThreadNo = int16_t(i);
        wd.m_nThreadsPerLevel = uint8_t(n);
        wd.m_aMoveCount[root.m_nPlies] = m_nCount;
        wd.m_apMoveList[root.m_nPlies] = m_aList;
        worker->m_pBoard->m_pProblem = &m_Problem;
        platform::Thread thread =
            StartWorkerThread(SolvingThreadProc, worker, stack, m_Problem.m_nThreadPriority);
        if (!thread.Valid()) {
            // Every worker already running must end before the workers are freed.
            StopAll();
            platform::WaitAll(m_Threads, platform::kWaitInfinite);
            throw ChessException(PickText("Nie można uruchomić wątku roboczego.",
                                          "Cannot start a worker thread.",
                                          "Не вдається запустити робочий потік."));
        }
        m_Threads.push_back(thread);
    }
}

template <bool WithWindow, bool LogMoves> void TRootMoveSolverRun<WithWindow, LogMoves>::WaitFirstKey() {
    const uint32_t timeout =
        (!WithWindow || g_nSolveTimeLimit.load(std::memory_order_relaxed) != kNoSolveTimeLimit)
            ? 1000
            : platform::kWaitInfinite;
    std::vector<platform::Thread> live = m_Threads;
    std::vector<size_t> index(live.size());
    for (size_t i = 0; i < index.size(); ++i)
        index[i] = i;
    while (!live.empty()) {
        const int done = platform::WaitAny(live, timeout);
        if (done < 0) {
            WriteProgressLine();
            if (TimeLimitPassed()) {
                m_Root.m_bTimeLimitHit = 1;
                break;
            }
            continue;
        }
        const TRootMoveWorker* worker = m_Root.m_Workers[index[size_t(done)]];
        live.erase(live.begin() + done);
        index.erase(index.begin() + done);
        if (worker->m_nOutcome == 1) break;
    }
    StopAll();
    // Outcomes are read only after the threads have ended; of the workers that
    // found a key, the first in index order contributes its first key.
    platform::WaitAll(m_Threads, platform::kWaitInfinite);
    for (const TRootMoveWorker* worker : m_Root.m_Workers) {
        if (worker->m_nOutcome != 1 || worker->m_KeyMoves.empty()) continue;
        for (;;) {
            try {
                m_Keys.push_back(worker->m_KeyMoves[0]);
                break;
            } catch (const std::bad_alloc&) {
                g_nAllocationFailures.fetch_add(1, std::memory_order_relaxed);
            }
        }
        break;
    }
}

template <bool WithWindow, bool LogMoves> int8_t TRootMoveSolverRun<WithWindow, LogMoves>::WaitAllKeys() {
    const uint32_t timeout =
        (!WithWindow || g_nSolveTimeLimit.load(std::memory_order_relaxed) != kNoSolveTimeLimit)
            ? 1000
            : platform::kWaitInfinite;
    while (!platform::WaitAll(m_Threads, timeout)) {
        WriteProgressLine();
        if (TimeLimitPassed()) {
            m_Root.m_bTimeLimitHit = 1;
            StopAll();
            platform::WaitAll(m_Threads, platform::kWaitInfinite);
            break;
        }
    }
    return MergeWorkerKeyMoves(m_Root.m_Workers.data(), m_Root.m_Workers.size(), m_Keys);
}

template <bool WithWindow, bool LogMoves> void TRootMoveSolverRun<WithWindow, LogMoves>::FreeWorkers() {
    // A worker is freed only after its thread has ended.
    if (!m_Threads.empty()) platform::WaitAll(m_Threads, platform::kWaitInfinite);
    for (TRootMoveWorker*& worker : m_Root.m_Workers) {
        delete worker;
        worker = nullptr;
    }
    m_Root.m_Workers.clear();
    m_Threads.clear();
}

template <bool WithWindow, bool LogMoves>
int8_t TRootMoveSolverRun<WithWindow, LogMoves>::Run(uint16_t plies, bool allowThreadRequest) {
    TRootMoveSolver& root = m_Root;
    TChessProblem& p = m_Problem;
    TSearchData& sd = m_Data;
    const bool clearOption = ClearRegisterOnStartSolving.load(std::memory_order_relaxed) != 0;

    // Preparation.
    StoreSolvingState(&p, 0, -1);
    root.m_bTimeLimitHit = 0;
    if (root.m_nPlies == root.m_nRootPlies) {
        if (!p.m_bFromPlayedPosition) ResetSearchData(sd, true);
        sd.m_pRootBoard = &root;
    }
    if (clearOption) p.m_TempRegister.Clear(0, false);
    p.m_TempRegister.SetCapacity(TemporaryRegisterCapacity(root.m_nRootPlies), true);
    p.m_vKeyMoves.clear();
    p.PreloadPositionsIntoTempRegister(&root);
    sd.m_bKeyFigureSwap = 0;
    m_nStart = platform::TickCount64();
    root.m_nPlies = plies;
    m_nCount = GenerateRootMoves(root, m_aList);
    root.m_nRelaxStage = 1;
    // A short solve has no pre-analysis to ask for the heuristics: it asks here.
    if (plies <= 5 && root.m_nPlies == root.m_nRootPlies && !AskForRootHeuristics(&root, m_nCount, m_aList))
        m_nCount = 0;

    if (plies > 3) {
        int known = 0;
        if (plies <= 5)
            m_nCount = uint8_t(SortWhiteMovesByReplies(root, m_nCount, m_aList));
        else
            m_nCount = uint8_t(PreanalyseRootMoves(&root, m_nCount, m_aList, &known));
        const THeuristicRelaxations steps = CountHeuristicRelaxations(&root);
        p.m_nProgressMoves.store(uint64_t(steps.m_nSteps - steps.m_nMarked) + (sd.m_bAllowPass2 ? 1 : 0) +
                                     (root.m_nHeuristics ? 1 : 0),
                                 std::memory_order_relaxed);
        if (known > 0) {
            for (int i = 0; i < known && i < m_nCount; ++i)
                AddMoveIfMissing(m_Keys, m_aList[i]);
            if (!AllSolutions(p) || StopRuleHolds(p, m_Keys.size())) return 1;
            ReportKnownKeys();
            m_nCount = RemoveFoundKeyMoves(m_nCount, m_aList, m_Keys);
        }
        if ((root.m_nHeuristics & p.m_nRequiredHeuristics) != p.m_nRequiredHeuristics)
            return ROOT_REQUIRED_HEURISTICS_MISSING;
        if (plies > 13 && allowThreadRequest && !sd.m_bEdgeKingFewPieces &&
            !p.m_bThreadCountAdjusted.load(std::memory_order_relaxed))
            if (const int8_t request = ThreadRequest(plies); request < 0) return request;

        p.m_nPassStartTick.store(platform::TickCount64(), std::memory_order_relaxed);
        if (p.m_nMultithreadingLevels > 1 && root.m_nRelaxStage < 2 &&
            !p.m_bSafeMode.load(std::memory_order_relaxed) && IsLoneQueenAgainstOneBlackRook(root))
            p.m_nMultithreadingLevels = 1;
        SwitchToPreliminaryEdgeHeuristics(root);
        PublishRootList();
        const TChessboard saved = root;

        if (TestOneColourPlay(&root)) {
            ApplyOneColourPlay(&root);
            const int8_t reduced =
                LogMoves ? FindMateFirstPly(&root, plies, &m_Keys, 0, false, clearOption, false, false, 1)
                         : StartSolving(&root, plies, &m_Keys, 0, false, clearOption, false, false, 1);
            static_cast<TChessboard&>(root) = saved;
            PublishRootList();
            if (reduced == 1 && SettleKnownKeys() == 1) return 1;
        }
        if (root.m_nPlies > 20) {
            sd.m_dwTempoKeyMove = TMove{};
            // A proof whose key move is not known is no key.
            if (TryPinnedRookTempo<0>(&root, &sd.m_dwTempoKeyMove) &&
                sd.m_dwTempoKeyMove.from != sd.m_dwTempoKeyMove.to) {
                AddMoveIfMissing(m_Keys, sd.m_dwTempoKeyMove);
                if (!AllSolutions(p)) return 1;
                m_nCount = RemoveFoundKeyMoves(m_nCount, m_aList, m_Keys);
            }
            if (EngineProgressCallback progress = GetEngineProgressCallback()) progress(nullptr, sd.m_pStack);
        }
    }

    // The workers.
    p.m_fProgressPercent.exchange(0.0f, std::memory_order_relaxed);
    if (EngineProgressCallback progress = GetEngineProgressCallback()) progress(&root, nullptr);
    sd.m_nLastProgressTick = platform::TickCount64();
    if (m_nCount == 0 || p.m_nControl.load(std::memory_order_relaxed) >= 3) return 0;
    if (root.m_shThreadCount > kMaxWorkers) root.m_shThreadCount = kMaxWorkers;
    if (root.m_shThreadCount < 1) root.m_shThreadCount = 1;
    if (root.m_shThreadCount == 1) p.m_nMultithreadingLevels = 1;

    try {
        // Nothing reads the queue before the workers start; the lock only keeps observers safe.
        std::lock_guard lock(root.m_csQueue);
        root.m_RootMoves.clear();
        root.m_aMoveResult.clear();
        root.m_aMoveBusy.clear();
        root.m_aMoveTaken.clear();
        root.m_aMoveCost.clear();
        root.m_RootMoves.m_vMoves.reserve(m_nCount);
        for (uint8_t i = 0; i < m_nCount; ++i) {
            if (root.m_RootMoves.m_bUnique && MoveVectorContains(root.m_RootMoves.m_vMoves, m_aList[i].from, m_aList[i].to, m_aList[i].promo)) continue;
            root.AddRootMove(m_aList[i]);
        }
        m_Threads.reserve(size_t(root.m_shThreadCount));
    } catch (const std::bad_alloc&) {
        throw ChessException("Out of memory.");
    }
    sd.m_pRootResults = &root.m_aMoveResult;
    sd.m_pRootBusy = &root.m_aMoveBusy;
    sd.m_pRootPasses = &root.m_aMoveTaken;
    root.m_nMoveCount = root.m_RootMoves.size();
    root.m_nNextMove = 0;
    p.m_nProgressFactor =
        uint8_t(std::min<size_t>(root.m_nMoveCount, 255)); // the root-move count of the progress

    StartWorkers();
    int8_t result = 0;
    if (AllSolutions(p))
        result = WaitAllKeys();
    else
        WaitFirstKey();
    FreeWorkers();
    if (AllSolutions(p) || m_Keys.empty()) {
        std::lock_guard lock(root.m_csQueue);
        for (size_t i = 0; i < root.m_aMoveResult.size(); ++i)
            if (Result(root.m_aMoveResult, i) == kRootLeftOpen)
                p.m_bFirstMoveLeftOpen.store(1, std::memory_order_relaxed);
    }
    if (p.m_pfnOnFoundSoFar) p.m_pfnOnFoundSoFar(m_aList[0].AsU32(), nullptr, p.m_nId, nullptr);
    return result;
}

} // namespace

template <bool WithWindow, bool LogMoves>
int8_t SolveRootMovesInThreads(TRootMoveSolver* root, uint16_t plies, TMoveList* keys,
                               bool allowThreadRequest) {
    TMoveList own;
    TRootMoveSolverRun<WithWindow, LogMoves> run(root, keys ? keys : &own);
    return run.Run(plies, allowThreadRequest);
}

template int8_t SolveRootMovesInThreads<false, false>(TRootMoveSolver*, uint16_t, TMoveList*, bool);
template int8_t SolveRootMovesInThreads<false, true>(TRootMoveSolver*, uint16_t, TMoveList*, bool);
template int8_t SolveRootMovesInThreads<true, false>(TRootMoveSolver*, uint16_t, TMoveList*, bool);
template int8_t SolveRootMovesInThreads<true, true>(TRootMoveSolver*, uint16_t, TMoveList*, bool);

int8_t RunRootMoveSolver(TRootMoveSolver* root, uint16_t plies, TMoveList* keys, bool allowThreadRequest,
                         bool withWindow, bool logMoves) {
    using TMember = int8_t (*)(TRootMoveSolver*, uint16_t, TMoveList*, bool);
    static constexpr TMember kMembers[2][2] = {
        {SolveRootMovesInThreads<false, false>, SolveRootMovesInThreads<false, true>},
        {SolveRootMovesInThreads<true, false>, SolveRootMovesInThreads<true, true>}};
    return kMembers[withWindow][logMoves](root, plies, keys, allowThreadRequest);
}

bool IsLoneQueenAgainstOneBlackRook(const TChessboard& root) {
    const uint8_t* n = root.m_aPieceCounts;
    if (n[CNT_WQ] != 1 || n[CNT_WR] || n[CNT_WB] || n[CNT_WN] || !root.m_pSearchData) return false;
    // The per-kind counts the blocked-figure search stores at the root (one
    // count per kind, whatever its record of squares holds): Black's rooks are
    // one more than the stored rook count, and its officers one more than the
    // stored counts together.
    const TSearchData& sd = *root.m_pSearchData;
    const int stored = sd.m_nInactiveQueens + sd.m_nInactiveRooks + sd.m_nInactiveBishops + sd.m_nInactiveKnights;
    return n[CNT_BR] == sd.m_nInactiveRooks + 1 && n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] == stored + 1;
}

void ApplyThreadRequest(TRootMoveSolver& solver, int threads) {
    solver.m_nPrevThreadCount.store(uint32_t(std::max<int>(solver.m_shThreadCount, 0)), std::memory_order_relaxed);
    solver.m_shThreadCount = int16_t(std::clamp(threads, 1, 255));
}

uint32_t SolvingThreadProc(void* arg) {
    auto& worker = *static_cast<TRootMoveWorker*>(arg);
    TChessboard& node = *worker.m_pBoard;
    TSearchData& sd = *node.m_pSearchData;
    TChessProblem& p = *node.m_pProblem;
    try {
        if (LogMoves.load(std::memory_order_relaxed))
            TWorkerLoop<true>(worker).Run();
        else
            TWorkerLoop<false>(worker).Run();
    } catch (...) {
        // Nothing escapes a worker thread: it ends as one that found no key.
        if (worker.m_nOutcome == 0) worker.m_nOutcome = 2;
    }
    ResetSearchDataPlyTables(sd);
    {
        std::lock_guard lock(g_csFinishedWorkers);
        p.NoteFinishedWorker();
    }
    if (sd.m_bOwnsControlRequest) {
        TControlLockGuard lock(&p);
        const bool stopAll = p.m_nControl.load(std::memory_order_relaxed) == 3 &&
                             p.m_shControlThreadNo.load(std::memory_order_relaxed) == -1;
        if (!stopAll) p.m_nControl.store(0, std::memory_order_relaxed);
        sd.m_bOwnsControlRequest = 0;
    }
    platform::SleepMs(0);
    return 1;
}

bool DealRootMove(TRootMoveSolver& queue, uint8_t passesDone, bool twoOnOneMove, bool pass2, bool wholePass,
                  TRootMoveDeal& deal) {
    std::lock_guard lock(queue.m_csQueue);
    size_t best = SIZE_MAX;
    for (size_t i = 0; i < queue.m_RootMoves.size(); ++i) {
        const int8_t result = Result(queue.m_aMoveResult, i);
        if (result >= 0 || queue.m_aMoveTaken[i] < passesDone) continue;
        // A worker in the pass without heuristics has no later pass for a skipped move.
        if (result == kRootLeftOpen && pass2) continue;
        if (!twoOnOneMove && queue.m_aMoveBusy[i] != 0) continue;
        if (queue.m_aMoveTaken[i] == 0) {
            best = i;
            break;
        }
        if (best == SIZE_MAX || RootMoveGoesFirst(queue, i, best, wholePass)) best = i;
    }
    if (best == SIZE_MAX) return false;
    // Read in the same lock as the count grows: a worker that takes the move
    // after this one is dealt the next pass, and this one keeps its own.
    deal.m_nIndex = best;
    deal.m_nPasses = queue.m_aMoveTaken[best]++;
    ++queue.m_aMoveBusy[best];
    return true;
}

bool RootMoveGoesFirst(const TRootMoveSolver& q, size_t a, size_t b, bool wholePass) {
    if (q.m_aMoveTaken[a] != q.m_aMoveTaken[b]) return q.m_aMoveTaken[a] < q.m_aMoveTaken[b];
    return wholePass && q.m_aMoveCost[a] > q.m_aMoveCost[b];
}

uint8_t GetMinCompletedPasses(TRootMoveSolver& solver) {
    std::lock_guard lock(solver.m_csQueue);
    uint8_t least = 255;
    for (size_t i = 0; i < solver.m_RootMoves.size(); ++i) {
        if (Result(solver.m_aMoveResult, i) >= 0) continue;
        const uint8_t passes = solver.m_aMoveTaken[i];
        if (passes < least) least = uint8_t(passes - solver.m_aMoveBusy[i]);
    }
    return least;
}

int8_t RootMoveResultAfterSearch(int8_t answer, bool passWithoutHeuristics) {
    if (answer >= 0) return answer;
    return passWithoutHeuristics ? kRootLeftOpen : -1;
}

int8_t MergeWorkerKeyMoves(TRootMoveWorker* const* workers, size_t count, TMoveList& keys) {
    int8_t result = 0;
    std::set<std::tuple<uint8_t, uint8_t, uint8_t>> merged;
    for (size_t w = 0; w < count; ++w)
        for (const TMove& key : workers[w]->m_KeyMoves) {
            result = 1;
            if (!merged.insert({key.from, key.to, key.Kind()}).second) continue;
            if (keys.m_bUnique)
                AddMoveIfMissing(keys, key);
            else
                keys.push_back(key);
        }
    return result;
}

void SetWorkerThreadStarter(TWorkerThreadStarter starter) {
    g_pfnWorkerThreadStarter.store(starter, std::memory_order_relaxed);
}
