#include "search/findmate/multithreading_level.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "globalreg/engine_progress.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "problems/root_move_solver.h"
#include "problems/solving_control.h"
#include "problems/thread_ordinals.h"
#include "search/threads/forced_mate_thread.h"

bool (*g_pfnFailLevelThreadStart)(int threadIndex) = nullptr;
void (*g_pfnLevelThreadsReleased)() = nullptr;

namespace {

std::atomic<AttackerLevelFn> g_apfnAttackerLevel[3][2];

bool IsStopAimedAt(const TChessProblem* problem, int16_t threadNo) {
    return problem->m_nControl.load() == 3 && problem->m_shControlThreadNo.load() == threadNo;
}

bool IsStopOfAll(const TChessProblem* problem) {
    return problem->m_nControl.load() == 3 && problem->m_shControlThreadNo.load() == -1;
}

// One call of the level: its records, the handles still waited for, and the
// stops that end it.
template <class TRecord> class LevelRun {
  public:
    LevelRun(TChessboard* node) : m_pNode(node), m_Data(*node->m_pSearchData), m_pProblem(node->m_pProblem) {
        m_shOwnNo = m_Data.m_shThreadNo;
    }

    int8_t Run(uint8_t count, TMove* moves, const TRecord& instance, platform::ThreadProc threadProc);

  private:
    int ThreadCount(uint8_t count) const;
    bool StartThread(int t, int16_t threadNo, const TRecord& instance, platform::ThreadProc threadProc);
    int8_t FailStart(int started);
    int8_t MateStop();
    int8_t StopHandDown();
    void WaitForAllThreads();
    void Finish();

    TChessboard* m_pNode;
    TSearchData& m_Data;
    TChessProblem* m_pProblem;
    int16_t m_shOwnNo;
    int m_nThreads = 0;
    std::unique_ptr<TRecord[]> m_pRecords;
    std::vector<TMove> m_vDealt;
    std::vector<uint8_t> m_vDealtCounts;
    std::vector<platform::Thread> m_vHandles; // still waited for
    std::vector<platform::Thread> m_vStarted; // every thread started, for the final waits
    std::vector<int> m_vIndices;              // record of each handle
    std::vector<TChessboard*> m_vStacks;      // the clones' node stacks, for the progress display
};

template <class TRecord> int LevelRun<TRecord>::ThreadCount(uint8_t count) const {
    int n = std::min<int>(count, m_Data.m_nThreadsPerLevel);
    if (const TRootMoveSolver* solver = GetRootMoveSolver(*m_pProblem)) {
        uint32_t cap = solver->m_nPrevThreadCount.load(std::memory_order_relaxed);
        if (cap > 1) n = int(std::min<uint32_t>(uint32_t(n), cap));
    }
    return std::clamp(n, 1, kMaxLevelThreads);
}

template <class TRecord>
int8_t LevelRun<TRecord>::Run(uint8_t count, TMove* moves, const TRecord& instance, platform::ThreadProc threadProc) {
    if (count == 0) return 0;
    if (m_pProblem->m_nControl.load() == 3) {
        int16_t own = m_Data.m_shThreadNo;
        if (m_pProblem->m_nControl.load() > 2) {
            TControlLockGuard lock(m_pProblem);
            int16_t target = m_pProblem->m_shControlThreadNo.load();
            if (m_pProblem->m_nControl.load() > 2 && (target == -1 || target == own)) return 0;
        }
    }
    m_nThreads = ThreadCount(count);
    const int32_t base = GetThreadOrdinal(*m_pNode);
    // Thread numbers are 16-bit: a split whose ordinals would not fit is not made.
    if (!CanNumberSplitThreads(base, m_nThreads)) return LEVEL_START_FAILED;

    try {
        // Sized for every slice: n x ceil(count / n) slots can exceed the count.
        m_vDealt.resize(size_t(m_nThreads) * ((count + m_nThreads - 1) / m_nThreads));
        m_vDealtCounts.assign(size_t(m_nThreads), 0);
        m_pRecords.reset(new TRecord[size_t(m_nThreads)]);
        m_vHandles.reserve(size_t(m_nThreads));
        m_vStarted.reserve(size_t(m_nThreads));
        m_vIndices.reserve(size_t(m_nThreads));
        m_vStacks.reserve(size_t(m_nThreads));
    } catch (const std::bad_alloc&) {
        // Records that cannot be had are a split that cannot be had, for the
        // forced-mate levels too: the caller searches the moves on its own thread.
        return LEVEL_START_FAILED;
    }
    uint8_t m = DealMovesRoundRobin(count, uint8_t(m_nThreads), moves, m_vDealt.data(), m_vDealtCounts.data());

    for (int t = 0; t < m_nThreads; ++t) {
        TRecord& rec = m_pRecords[t];
        rec.m_nDealtMoves = m_vDealtCounts[t];
        rec.m_pDealtMoves = m_vDealt.data() + size_t(t) * m;
        if (!StartThread(t, int16_t(base + t), instance, threadProc)) return FailStart(t);
    }

    for (int t = 0; t < m_nThreads; ++t) m_pRecords[t].m_chState.exchange(LEVEL_THREAD_RUNNING);
    if (g_pfnLevelThreadsReleased) g_pfnLevelThreadsReleased();
    int8_t result = 0;
    uint16_t mark = 0;
    while (!m_vHandles.empty()) {
        if (platform::WaitAll(m_vHandles, 0)) break;
        int p = platform::WaitAny(m_vHandles, 1);
        if (p < 0) {
            if (IsStopAimedAt(m_pProblem, m_shOwnNo)) return StopHandDown();
            continue;
        }
        TRecord& finished = m_pRecords[m_vIndices[size_t(p)]];
        int8_t answer = finished.m_chResult.load();
        if (answer != 1) {
            // A sibling's mate that finished at the same moment counts.
            for (int t = 0; t < m_nThreads; ++t)
                if (m_pRecords[t].m_chState.load() == LEVEL_THREAD_DONE && m_pRecords[t].m_chResult.load() == 1)
                    answer = 1;
        }
        if (answer == -3) mark = std::max(mark, finished.m_shResultValue.load());
        if (answer == 1) return MateStop();
        result = std::min(result, answer);
        m_vHandles.erase(m_vHandles.begin() + p);
        m_vIndices.erase(m_vIndices.begin() + p);
    }
    WaitForAllThreads();
    // Threads that ended together, before their handles were taken one by
    // one, are all read here: a mate among them is the level's answer.
    bool mate = false;
    for (int t = 0; t < m_nThreads; ++t) {
        int8_t answer = m_pRecords[t].m_chResult.load();
        if (answer == 1) mate = true;
        result = std::min(result, answer);
        if (answer == -3) mark = std::max(mark, m_pRecords[t].m_shResultValue.load());
    }
    Finish();
    if (mate) return 1;
    if (result == -3) m_Data.m_aDepthMark[m_pNode->m_nPlies] = mark;
    return result;
}

template <class TRecord>
bool LevelRun<TRecord>::StartThread(int t, int16_t threadNo, const TRecord& instance, platform::ThreadProc threadProc) {
    TRecord& rec = m_pRecords[t];
    try {
        auto* board = new TChessboard{};
        InitNewBoardFields(*board);
        board->m_pSearchData = nullptr;
        rec.m_pOwnBoard = board;
        TSearchData* clone = m_Data.Clone(board);
        if (m_Data.m_pOwnerNode) std::memcpy(static_cast<void*>(board), m_Data.m_pOwnerNode, sizeof(TChessboard));
        clone->m_pParentState = &m_Data;
        clone->m_pParentStack = m_Data.m_pStack;
        clone->m_shThreadNo = threadNo;
        board->m_pSearchData = clone;
        rec.m_shThreadNo = threadNo;
        if (m_pNode->m_nPlies < kStackRecords - 1) {
            for (int i = m_pNode->m_nPlies + 1; i < kStackRecords; ++i) {
                m_Data.m_aMoveCount[i] = 0;
                m_Data.m_apMoveList[i] = nullptr;
            }
        }
        rec.m_pThreadBoard = &clone->m_pStack[m_pNode->m_nPlies + 1];
        rec.TakeInstanceValues(instance);
        m_vStacks.push_back(clone->m_pStack);
    } catch (const std::exception&) {
        return false; // "Cannot allocate memory" from the clone, or an allocation failure
    }
    // Starting a thread allocates too: running out of memory there is a thread
    // that could not be had, and the started ones must be cancelled before the
    // records they wait on go.
    try {
        if (g_pfnFailLevelThreadStart && g_pfnFailLevelThreadStart(t)) return false;
        rec.m_hThread = platform::Thread::Start(threadProc, &rec, SearchThreadStackBytes(m_pNode->m_nRootPlies),
                                                m_pProblem->m_nThreadPriority);
    } catch (const std::exception&) {
        return false;
    }
    if (!rec.m_hThread) return false;
    rec.m_dwThreadId = rec.m_hThread.Id();
    // Both lists have room for every thread: appending allocates nothing.
    m_vHandles.push_back(rec.m_hThread);
    m_vStarted.push_back(rec.m_hThread);
    m_vIndices.push_back(t);
    return true;
}

// The threads started before `started` are told to quit and waited for.
template <class TRecord> int8_t LevelRun<TRecord>::FailStart(int started) {
    for (int t = 0; t < started; ++t) m_pRecords[t].m_chState.exchange(LEVEL_THREAD_QUIT);
    WaitForAllThreads();
    return LEVEL_START_FAILED;
}

// A thread proved a mate: the running siblings are stopped one after another.
// Senders take turns through the control pair alone: a stop pending for another
// single thread is left to be withdrawn by its sender before ours is sent, except
// a stop aimed at this level's own thread, which is obeyed at once (its sender
// withdraws it only after this thread has ended).
template <class TRecord> int8_t LevelRun<TRecord>::MateStop() {
    TChessProblem* p = m_pProblem;
    for (int k = 0; k < m_nThreads; ++k) {
        TRecord& sibling = m_pRecords[k];
        if (sibling.m_chState.load() <= 0) continue;
        const int16_t no = sibling.m_shThreadNo;
        bool stopOfAll = false;
        for (;;) {
            while (p->m_nControl.load() == 3 && p->m_shControlThreadNo.load() != -1 &&
                   p->m_shControlThreadNo.load() != no) {
                if (IsStopAimedAt(p, m_shOwnNo)) return StopHandDown();
                platform::YieldThread(); // another sender's stop is still pending
            }
            if (IsStopOfAll(p)) {
                stopOfAll = true;
                break;
            }
            if (!p->RaiseSolvingState(3, no)) continue;
            bool resend = false;
            while (sibling.m_chState.load() > 0 && !sibling.m_hThread.Done()) {
                if (p->m_shControlThreadNo.load() != no && sibling.m_chState.load() > 0) {
                    resend = true; // passed further down, or replaced: send again once it names the sibling
                    break;
                }
                platform::YieldThread();
            }
            if (resend) continue;
            {
                TControlLockGuard lock(p);
                if (!IsStopOfAll(p)) p->m_nControl = 0;
            }
            break;
        }
        if (stopOfAll) break;
    }
    WaitForAllThreads();
    Finish();
    return 1;
}

// A stop aimed at this level's own thread is passed down to each of its
// threads in turn, then handed back to this thread.
template <class TRecord> int8_t LevelRun<TRecord>::StopHandDown() {
    TChessProblem* p = m_pProblem;
    int16_t last = m_shOwnNo;
    bool stopOfAll = false;
    for (int k = 0; k < m_nThreads && !stopOfAll; ++k) {
        TRecord& rec = m_pRecords[k];
        if (rec.m_chState.load() <= 0) continue;
        for (;;) {
            // A stop aimed at this level's own thread, sent anew, is passed down
            // too: waiting for it to go away would never end.
            for (;;) {
                if (p->m_nControl.load() != 3) break;
                int16_t target = p->m_shControlThreadNo.load();
                if (target == -1 || target == last || target == m_shOwnNo) break;
                platform::YieldThread();
            }
            if (IsStopOfAll(p)) {
                stopOfAll = true;
                break;
            }
            bool retry = false;
            {
                TControlLockGuard lock(p);
                if (p->m_nControl.load() >= 3 && p->m_shControlThreadNo.load() == -1) {
                    retry = true;
                } else {
                    p->m_shControlThreadNo = rec.m_shThreadNo;
                    p->m_nControl = 3;
                }
            }
            if (retry) continue;
            last = rec.m_shThreadNo;
            while (rec.m_chState.load() > 0 && !rec.m_hThread.Done()) {
                if (p->m_shControlThreadNo.load() != rec.m_shThreadNo && rec.m_chState.load() > 0) {
                    retry = true;
                    break;
                }
                platform::YieldThread();
            }
            if (!retry) break;
        }
    }
    {
        TControlLockGuard lock(p);
        if (p->m_shControlThreadNo.load() != -1) p->m_shControlThreadNo = m_shOwnNo;
    }
    WaitForAllThreads();
    Finish();
    return 0;
}

// Allocates nothing: it is the wait that keeps the records alive for their
// threads, and it must not fail on the way out.
template <class TRecord> void LevelRun<TRecord>::WaitForAllThreads() {
    platform::WaitAll(m_vStarted, platform::kWaitInfinite);
}

// The window forgets the threads' lines. The callback is looked up for each
// thread: it may be taken away meanwhile (the window closing, a precalculation
// starting), and a removed one is not called again.
template <class TRecord> void LevelRun<TRecord>::Finish() {
    for (TChessboard* stack : m_vStacks)
        if (EngineProgressCallback progress = GetEngineProgressCallback()) progress(nullptr, stack);
}

} // namespace

uint8_t DealMovesRoundRobin(uint8_t count, uint8_t threads, const TMove* moves, TMove* dealt, uint8_t* dealtCounts) {
    uint8_t m = uint8_t((count + threads - 1) / threads);
    for (int t = 0; t < threads; ++t) dealtCounts[t] = 0;
    for (int i = 0; i < count; ++i) {
        int t = i % threads;
        dealt[t * m + i / threads] = moves[i];
        ++dealtCounts[t];
    }
    return m;
}

void SetThreadAttackerLevel(int variant, bool logMoves, AttackerLevelFn level) {
    if (variant >= 0 && variant < 3) g_apfnAttackerLevel[variant][logMoves ? 1 : 0].store(level);
}

AttackerLevelFn GetThreadAttackerLevel(int variant, bool logMoves) {
    if (variant < 0 || variant >= 3) return nullptr;
    return g_apfnAttackerLevel[variant][logMoves ? 1 : 0].load();
}

template <class TRecord>
int8_t RunMultithreadingLevel(TChessboard* node, uint8_t count, TMove* moves, const TRecord& instance,
                              platform::ThreadProc threadProc) {
    LevelRun<TRecord> run(node);
    return run.Run(count, moves, instance, threadProc);
}

template int8_t RunMultithreadingLevel<TFindMateThreadParams>(TChessboard*, uint8_t, TMove*,
                                                              const TFindMateThreadParams&, platform::ThreadProc);
template int8_t RunMultithreadingLevel<TFindForcedMateThreadParams>(TChessboard*, uint8_t, TMove*,
                                                                    const TFindForcedMateThreadParams&,
                                                                    platform::ThreadProc);

template <int Variant, bool LogMoves> int8_t FindMateMultithreadingLevel(TChessboard* node, uint8_t count, TMove* moves) {
    TFindMateThreadParams instance;
    instance.m_nVariant = Variant;
    instance.m_bLogMoves = LogMoves ? 1 : 0;
    return RunMultithreadingLevel(node, count, moves, instance, FindMateMultithreadingLevelThreadProc);
}

template int8_t FindMateMultithreadingLevel<0, false>(TChessboard*, uint8_t, TMove*);
template int8_t FindMateMultithreadingLevel<0, true>(TChessboard*, uint8_t, TMove*);
template int8_t FindMateMultithreadingLevel<1, true>(TChessboard*, uint8_t, TMove*);
template int8_t FindMateMultithreadingLevel<1, false>(TChessboard*, uint8_t, TMove*);
template int8_t FindMateMultithreadingLevel<2, true>(TChessboard*, uint8_t, TMove*);
template int8_t FindMateMultithreadingLevel<2, false>(TChessboard*, uint8_t, TMove*);

uint32_t FindMateMultithreadingLevelThreadProc(void* arg) {
    return RunLevelThread(*static_cast<TFindMateThreadParams*>(arg), [](TFindMateThreadParams& rec) -> int8_t {
        AttackerLevelFn level = GetThreadAttackerLevel(rec.m_nVariant, rec.m_bLogMoves != 0);
        return level ? level(rec.m_pThreadBoard, true) : 0;
    });
}
