#include "search/threads/level_scheduler.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "chess/board/attacks.h"
#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "search/threads/level_threads.h"
#include "services/options.h"

platform::CriticalSection g_csScheduler;
std::atomic<uint32_t> g_nSchedulerThreads{0};
std::atomic<uint32_t> g_nSchedulerThreadLimit{
    uint32_t(platform::PhysicalMemoryBytes() / (uint64_t(1) << 20) * 20 / 100)};
std::atomic<ReplaceDisplayedStateFn> g_pfnReplaceDisplayedState{nullptr};

namespace {

std::atomic<SchedulerClockFn> g_pfnClock{nullptr};

std::mutex g_WorkerSearchesMutex;
TWorkerSearches g_WorkerSearches;

TWorkerSearches WorkerSearches() {
    std::lock_guard lock(g_WorkerSearchesMutex);
    return g_WorkerSearches;
}

// Budgets by k = d - S, from k = -8 (index 0) to k = 0 (index 8).
constexpr int kFirstBudget[9] = {83, 55, 35, 25, 21, 17, 11, 5, 3};
constexpr int kFurtherBudget[9] = {21, 13, 8, 5, 3, 2, 1, 0, -1};
constexpr int kBudgetFactor[9] = {2, 2, 2, 2, 2, 2, 3, 7, 10};

// The node's depth within the scheduler levels: 1 at the first, S at the last.
int SchedulerDepth(const TMultithreadingLevel* level) {
    return (int(level->m_nRootPlies) - int(level->m_nPlies)) / 2 - level->m_nLevels + 1;
}

// Row of the budget tables. Scheduler levels above 9 (a problem's own
// setting is not limited) would put k below the tables: the top row serves them.
int BudgetRow(const TMultithreadingLevel* level) {
    int k = SchedulerDepth(level) - level->m_nSchedulerLevels;
    return std::max(k, -8) + 8;
}

bool IsBelowSchedulerLevels(const TMultithreadingLevel* level) {
    return SchedulerDepth(level) > level->m_nSchedulerLevels;
}

void InitLevel(TMultithreadingLevel* level, TChessboard* node, TMultithreadingLevel* parentLevel,
               uint8_t candidates) {
    level->m_pNode = node;
    level->m_pParentLevel = parentLevel;
    level->m_nPlies = node->m_nPlies;
    level->m_nRootPlies = node->m_nRootPlies;
    const TChessProblem* problem = node->m_pProblem;
    level->m_nSchedulerLevels = problem ? problem->m_nSchedulerLevels : 0;
    level->m_nLevels = problem ? problem->m_nMultithreadingLevels : 0;
    int played = int(level->m_nRootPlies) - int(level->m_nPlies);
    int L = level->m_nLevels, S = level->m_nSchedulerLevels;
    level->m_bSchedulerOn = (2 * L - 2 < played && played <= 2 * (L + S) - 2) ? 1 : 0;
    level->m_nCandidates = candidates;
    uint64_t now = SchedulerNow();
    for (int k = 0; k < 8; ++k) level->m_aSuspendTimes[k] = level->m_aResumeTimes[k] = now - 500 - uint64_t(k);
    for (int s = 0; s < kSchedulerSlots; ++s) {
        level->m_abIdle[s] = 1;
        level->m_abSuspended[s] = 0;
        level->m_abFinished[s] = 0;
        level->m_achResult[s] = -2;
        level->m_anDepthMark[s] = 0;
    }
    if (parentLevel) {
        for (;;) {
            try {
                std::scoped_lock lock(parentLevel->m_csChildren);
                parentLevel->m_setChildren.insert(level);
                break;
            } catch (const std::bad_alloc&) {
                platform::YieldThread();
            }
        }
    }
}

struct TWorkerStart {
    TMultithreadingLevel* m_pLevel;
    int m_nSlot;
    uint8_t m_nMoveCount;
};

// The side to move in `child` is in check in a way that counts as a leading check.
bool IsLeadingCheck(const TChessboard& child) {
    bool white = child.WhiteToMove();
    int8_t check = white ? child.m_chWhiteCheck : child.m_chBlackCheck;
    if (check < 0) return false;
    if (check == 64) return true;
    int king = white ? child.WhiteKingSquare() : child.BlackKingSquare();
    return !PieceAttacksSquare(child, child.m_LastMove.to, king);
}

// A skip request (control value 2) aimed at the worker's node level: the slot
// counts as finished with -1, and the saved control value comes back.
void ConsumeSkipRequest(TMultithreadingLevel* level, int slot) {
    TChessboard* start = level->m_apStartNode[slot];
    TChessProblem* p = level->m_pNode->m_pProblem;
    if (!start || !p || p->m_nControl.load() != 2) return;
    TControlLockGuard lock(p);
    int16_t target = p->m_shControlThreadNo.load();
    if (p->m_nControl.load() != 2 || (target != -1 && target != start->m_pSearchData->m_shThreadNo) ||
        p->m_shSkipPlyBound.load() != int16_t(start->m_nPlies | 1))
        return;
    if (!level->m_abFinished[slot].load()) {
        level->m_achResult[slot] = -1;
        level->m_abFinished[slot] = 1;
    }
    p->m_nControl = p->m_nSavedControl;
    p->m_shControlThreadNo = p->m_shSavedControlThreadNo;
}

bool IsLevelHeld(const TMultithreadingLevel* level) {
    return level->m_bSuspended.load() || level->m_pNode->m_pSearchData->m_nSuspendState.load() == 1;
}

// Sleeps while the level stays suspended and its node's thread stays held, at
// most the poll step after which the callers test their stop conditions again;
// a resumption wakes it at once.
void SleepWhileHeld(const TMultithreadingLevel* level) {
    constexpr uint32_t kPollMs = 10;
    const std::atomic<uint8_t>& state = level->m_pNode->m_pSearchData->m_nSuspendState;
    if (const uint8_t held = state.load(); held != 0)
        platform::SleepUntilFlagChanges(state, held, kPollMs);
    else
        platform::SleepUntilFlagChanges(level->m_bSuspended, 1, kPollMs);
}

} // namespace

void SetSchedulerClock(SchedulerClockFn clock) { g_pfnClock.store(clock); }

uint64_t SchedulerNow() {
    SchedulerClockFn clock = g_pfnClock.load();
    return clock ? clock() : platform::TickCount64();
}

void SetWorkerSearches(const TWorkerSearches& searches) {
    std::lock_guard lock(g_WorkerSearchesMutex);
    g_WorkerSearches = searches;
}

TMultithreadingLevel::TMultithreadingLevel(TChessboard* node, TMultithreadingLevel* parentLevel, uint8_t candidates) {
    InitLevel(this, node, parentLevel, candidates);
}

TMultithreadingLevel::TMultithreadingLevel(TChessboard* node, TMultithreadingLevel* parentLevel, uint8_t candidates,
                                           uint8_t customCandidates) {
    InitLevel(this, node, parentLevel, candidates);
    m_nCustomCandidates = customCandidates;
    m_bSchedulerOn = 1;
}

TMultithreadingLevel::~TMultithreadingLevel() {
    m_bStop = 1;
    if (TSearchData* data = m_pNode->m_pSearchData) {
        std::scoped_lock lock(data->m_csLevels);
        auto it = data->m_mapLevels.find(uint16_t(m_nPlies | 1));
        if (it != data->m_mapLevels.end() && it->second == this) data->m_mapLevels.erase(it);
    }
    while (m_bBusy.load()) platform::YieldThread();
    AbandonWorkers(this);
    while (m_nRunning.load() != 0) {
        platform::SleepMs(1);
        AbandonWorkers(this);
    }
    // A worker still leaves the level lock after its count went down: join every thread.
    platform::WaitAll(m_ahThread, platform::kWaitInfinite);
    ReplaceDisplayedStateFn replace = g_pfnReplaceDisplayedState.load();
    for (int s = 0; s < kSchedulerSlots; ++s) {
        m_ahThread[s].Reset();
        if (TChessboard* board = m_apOwnBoard[s]) {
            if (replace && m_apChildNode[s]) replace(board->m_pSearchData, m_apChildNode[s]->m_pSearchData);
            FreeSearchData(*board);
            delete board;
            m_apOwnBoard[s] = nullptr;
        }
    }
    if (m_pParentLevel) {
        std::scoped_lock lock(m_pParentLevel->m_csChildren);
        m_pParentLevel->m_setChildren.erase(this);
    }
}

bool IsThreadStopRequested(const TSearchData& data, TChessProblem* p) {
    if (data.m_nSuspendState.load() >= 2) return true;
    if (!p || p->m_nControl.load() < 2) return false;
    TControlLockGuard lock(p);
    uint8_t control = p->m_nControl.load();
    int16_t target = p->m_shControlThreadNo.load();
    return control >= 2 && (target == -1 || target == data.m_shThreadNo) &&
           (control > 2 || int(p->m_nPlies) < int(p->m_shSkipPlyBound.load()));
}

bool IsStopRequested(TMultithreadingLevel* level) {
    return level->m_bStop.load() || IsThreadStopRequested(*level->m_pNode->m_pSearchData, level->m_pNode->m_pProblem);
}

bool IsSlotStopRequested(TMultithreadingLevel* level, int slot) {
    TChessProblem* p = level->m_pNode->m_pProblem;
    if (TChessboard* start = level->m_apStartNode[slot])
        if (IsThreadStopRequested(*start->m_pSearchData, p)) return true;
    return IsThreadStopRequested(*level->m_pNode->m_pSearchData, p);
}

int32_t LowerPriorityOneStep(int32_t priority) {
    switch (priority) {
    case platform::kPriorityTimeCritical: return platform::kPriorityHighest;
    case platform::kPriorityHighest: return platform::kPriorityAboveNormal;
    case platform::kPriorityAboveNormal: return platform::kPriorityNormal;
    case platform::kPriorityNormal: return platform::kPriorityBelowNormal;
    case platform::kPriorityBelowNormal: return platform::kPriorityLowest;
    case platform::kPriorityLowest: return platform::kPriorityIdle;
    default: return priority;
    }
}

bool IsOnMainLine(const TMultithreadingLevel* level) {
    for (const TMultithreadingLevel* a = level->m_pParentLevel; a; a = a->m_pParentLevel) {
        int count = a->m_nMoveCount.load();
        for (int s = 0; s < count; ++s) {
            if (!a->IsRunning(s)) continue;
            if (!a->m_abSuspended[s].load()) break;
            return false;
        }
    }
    return true;
}

platform::Thread StartRootMoveThread(TMultithreadingLevel* level, TChessboard* child, int slot, uint8_t moveCount) {
    if (g_nSchedulerThreads.load() >= g_nSchedulerThreadLimit.load()) return platform::Thread();
    TSearchData& nodeData = *level->m_pNode->m_pSearchData;
    TChessProblem* problem = level->m_pNode->m_pProblem;
    std::unique_lock lock(g_csScheduler);
    for (;;) {
        if (level->m_bStop.load()) return platform::Thread();
        if (level->m_bBusy.load()) {
            lock.unlock();
            platform::SleepMs(1);
            lock.lock();
            continue;
        }
        if (nodeData.m_nSuspendState.load() != 0 || level->m_bSuspended.load()) {
            if (level->m_bStop.load() || nodeData.m_nSuspendState.load() >= 2 ||
                IsThreadStopRequested(nodeData, problem))
                return platform::Thread();
            lock.unlock();
            SleepWhileHeld(level);
            lock.lock();
            continue;
        }
        break;
    }

    if (slot == level->m_nLeadingChecks && IsLeadingCheck(*child)) ++level->m_nLeadingChecks;

    TSearchData& source = *child->m_pSearchData;
    auto* board = new (std::nothrow) TChessboard{};
    if (!board) return platform::Thread();
    TSearchData* clone = nullptr;
    try {
        InitNewBoardFields(*board);
        clone = source.Clone(board);
    } catch (const std::exception&) {
        delete board;
        return platform::Thread();
    }
    if (source.m_pOwnerNode) std::memcpy(static_cast<void*>(board), source.m_pOwnerNode, sizeof(TChessboard));
    clone->m_nSchedulerLevel = level->m_nPlies;
    clone->m_bFirstSlotClone = slot == 0 ? 1 : 0;
    clone->m_pParentState = &source;
    clone->m_pParentStack = source.m_pStack;
    board->m_pSearchData = clone;
    if (source.m_pOwnerNode && source.m_pOwnerNode->m_nPlies < kStackRecords - 1) {
        for (int i = source.m_pOwnerNode->m_nPlies + 1; i < kStackRecords; ++i) {
            source.m_aMoveCount[i] = 0;
            source.m_apMoveList[i] = nullptr;
        }
    }

    if (TChessboard* old = level->m_apOwnBoard[slot]) { // left by an earlier failed start
        FreeSearchData(*old);
        delete old;
    }
    level->m_apOwnBoard[slot] = board;
    level->m_apStartNode[slot] = &clone->m_pStack[child->m_nPlies + 1];
    level->m_apChildNode[slot] = child;
    if (level->m_bStop.load()) return platform::Thread();

    ++level->m_nRunning;
    ++g_nSchedulerThreads;
    auto* start = new (std::nothrow) TWorkerStart{level, slot, moveCount};
    level->m_nMoveCount = moveCount;
    platform::Thread thread;
    if (start) {
        int32_t priority = problem ? problem->m_nThreadPriority : platform::kPriorityNormal;
        if (!(slot == 0 && IsOnMainLine(level))) priority = LowerPriorityOneStep(LowerPriorityOneStep(priority));
        thread = platform::Thread::Start(RootMoveThreadProc, start, SearchThreadStackBytes(child->m_nRootPlies),
                                         priority);
    }
    if (thread) {
        level->m_ahThread[slot] = thread;
        level->m_abIdle[slot] = 0;
    } else {
        delete start;
        --level->m_nRunning;
        --g_nSchedulerThreads;
    }
    return thread;
}

uint32_t RootMoveThreadProc(void* arg) {
    auto* start = static_cast<TWorkerStart*>(arg);
    TMultithreadingLevel* level = start->m_pLevel;
    int slot = start->m_nSlot;
    level->m_nMoveCount = start->m_nMoveCount;
    delete start;

    TChessboard* node = level->m_apStartNode[slot];
    TSearchData& data = *node->m_pSearchData;
    TChessboard* root = node;
    while (root->m_pPrev) root = root->m_pPrev;
    data.m_pRootBoard = root;

    TWorkerSearches searches = WorkerSearches();
    int log = LogMoves.load() ? 1 : 0;
    bool strictEdge = (node->m_nHeuristics & SH_KEEPKINGONTHEEDGE) && data.m_bEdgeStrict;
    bool edgeFirst = node->m_nPlies >= 17 && node->m_nRootPlies - node->m_nPlies <= 9 && !strictEdge &&
                     (node->m_nFlags114 & F114_EDGE_MASK) == 0 && searches.m_pfnTestKingEdgeCutoff &&
                     searches.m_pfnTestKingEdgeCutoff(node);
    WorkerDefenceLevelFn search =
        edgeFirst ? searches.m_pfnFindDefenceLevelEdgeFirst[log] : searches.m_pfnFindDefenceLevel[log];
    int8_t result = 0;
    // An exception escaping a thread would end the program: it counts as no mate.
    try {
        if (search) result = search(node);
    } catch (...) {
        result = 0;
    }

    level->m_achResult[slot] = result;
    if (result == 1) level->m_nMateSlot = uint8_t(slot + 1);
    std::scoped_lock lock(level->m_csLevel);
    level->m_anDepthMark[slot].exchange(data.m_aDepthMark[node->m_nPlies]);
    level->m_abFinished[slot] = 1;
    if (ReplaceDisplayedStateFn replace = g_pfnReplaceDisplayedState.load()) {
        TSearchData* childData = level->m_apChildNode[slot]->m_pSearchData;
        replace(&data, childData->m_nSchedulerLevel != 0 ? nullptr : childData);
    }
    ResetSearchDataPlyTables(data);
    platform::YieldThread();
    --level->m_nRunning;
    --g_nSchedulerThreads;
    if (data.m_bOwnsControlRequest) level->m_pNode->m_pSearchData->m_bOwnsControlRequest = 1;
    return 0;
}

int GetFirstTimeBudget(const TMultithreadingLevel* level) {
    return IsBelowSchedulerLevels(level) ? 6 : kFirstBudget[BudgetRow(level)];
}

int GetSlotTimeBudget(TMultithreadingLevel* level, int slot) {
    int first, further, factor;
    if (IsBelowSchedulerLevels(level)) {
        first = 6;
        further = (slot < level->m_nCustomCandidates || level->m_nRunning.load() <= 1) ? 2 : -1;
        factor = 1;
    } else {
        int row = BudgetRow(level);
        first = kFirstBudget[row];
        further = kFurtherBudget[row];
        factor = kBudgetFactor[row];
    }
    bool runningBelow = false;
    for (int s = 0; s < slot && !runningBelow; ++s) runningBelow = level->IsRunning(s);
    if (level->m_nRunning.load() == 1 || slot == 0 || !runningBelow) return first;
    if (slot >= level->m_nLeadingChecks && slot >= level->m_nCandidates) return further;
    if (further > 0) return factor * further;
    return further == 0 ? 2 : 1;
}

uint32_t SlotWaitMs(int budget) {
    if (budget > 0) return uint32_t(budget) * 1000;
    return budget == 0 ? 300 : 100;
}

int8_t WaitForRootMoveThread(TMultithreadingLevel* level, int slot) {
    if (level->m_abFinished[slot].load()) return level->m_achResult[slot].load();
    for (;;) {
        try {
            std::scoped_lock lock(level->m_csLevel);
            level->m_setWaiting.insert(uint8_t(slot));
            break;
        } catch (const std::bad_alloc&) {
            platform::SleepMs(1);
        }
    }
    TSearchData* worker = level->m_apStartNode[slot] ? level->m_apStartNode[slot]->m_pSearchData : nullptr;
    bool finished = false; // go straight to collecting the result
    int budget = 0;
    for (;;) {
        while (IsLevelHeld(level)) {
            if (IsSlotStopRequested(level, slot)) break;
            SleepWhileHeld(level);
        }
        budget = GetSlotTimeBudget(level, slot);
        if (!level->m_abSuspended[slot].load()) break;
        if (level->IsAnotherSlotGoing(-1)) SuspendRunningSlots(level);
        std::scoped_lock lock(g_csScheduler);
        if (IsLevelHeld(level) && !IsSlotStopRequested(level, slot)) continue;
        SetSlotSuspended(level, slot, false, false);
        break;
    }

    uint32_t ms = SlotWaitMs(budget);
    uint64_t start = SchedulerNow();
    bool done = level->m_ahThread[slot].Wait(ms);
    while (!done && !finished && level->m_achResult[slot].load() == -2) {
        bool held = worker && worker->m_nSuspendState.load() != 0;
        uint32_t active = GetActiveWaitTime(level, start, ms, held);
        bool stop = false;
        while (level->m_bSuspended.load()) {
            if (IsSlotStopRequested(level, slot)) {
                stop = true;
                break;
            }
            platform::SleepUntilFlagChanges(level->m_bSuspended, 1, 10);
        }
        if (stop) break;
        if (active + 30 >= ms) {
            SetSlotSuspended(level, slot, true, false);
            level->m_anEstimate[slot] += budget > 0 ? 10 * uint32_t(budget) : budget == 0 ? 3 : 1;
            if (level->m_achResult[slot].load() != -2) break;
            if (level->IsAnotherSlotGoing(-1)) SuspendRunningSlots(level);
            ConsumeSkipRequest(level, slot);
            return -2;
        }
        ms -= active;
        while (level->m_bSuspended.load()) {
            if (IsSlotStopRequested(level, slot)) {
                stop = true;
                break;
            }
            platform::SleepUntilFlagChanges(level->m_bSuspended, 1, 10);
            if (level->m_achResult[slot].load() != -2) {
                finished = true;
                break;
            }
        }
        if (stop) break;
        start = SchedulerNow();
        if (!finished) done = level->m_ahThread[slot].Wait(ms);
    }

    while (!level->m_abFinished[slot].load()) platform::YieldThread();
    if (level->IsAnotherSlotGoing(-1)) SuspendRunningSlots(level);
    ConsumeSkipRequest(level, slot);
    {
        std::scoped_lock lock(level->m_csLevel);
        level->m_setWaiting.erase(uint8_t(slot));
    }
    return level->m_achResult[slot].load();
}

int16_t PickNextRootMove(TMultithreadingLevel* level, bool allowNewMove) {
    {
        std::scoped_lock lock(level->m_csLevel);
        for (uint8_t slot : level->m_setWaiting) {
            if (level->m_abFinished[slot].load()) {
                level->m_setWaiting.erase(slot);
                return slot;
            }
        }
    }
    if (allowNewMove && level->m_bSchedulerOn) {
        bool any = false;
        uint32_t cheapest = UINT32_MAX;
        for (int s = 0; s < kSchedulerSlots; ++s) {
            if (!level->IsRunning(s)) continue;
            any = true;
            cheapest = std::min(cheapest, level->m_anEstimate[s]);
        }
        if (!any) return -1;
        // Every running worker is expensive: the next move is started instead.
        if (cheapest >= 10 * uint32_t(GetFirstTimeBudget(level))) return -1;
    }
    std::scoped_lock lock(level->m_csLevel);
    int running = 0, only = -1;
    for (int s = 0; s < kSchedulerSlots; ++s)
        if (level->IsRunning(s)) {
            ++running;
            only = s;
        }
    if (running <= 1) return int16_t(only);
    int choice = -1;
    uint64_t best = 0;
    for (int s = 0; s < kSchedulerSlots; ++s) {
        if (!level->IsRunning(s)) continue;
        if (choice < 0) {
            choice = s;
            best = level->m_anEstimate[s];
            continue;
        }
        uint64_t v = level->m_anEstimate[s];
        uint64_t weight = (s < level->m_nLeadingChecks || s < level->m_nCandidates) ? s - choice + 2 : s - choice + 4;
        if (!(best > v * weight)) break;
        choice = s;
        best = v;
    }
    return int16_t(choice);
}

int8_t TakeSlotResult(TMultithreadingLevel* level, int& slot, int8_t result, uint16_t& depthMark) {
    if (const uint8_t mated = level->m_nMateSlot.load(); mated != 0) {
        slot = mated - 1;
        return 1;
    }
    if (result >= -2) return result;
    depthMark = std::max(depthMark, level->m_anDepthMark[slot].load());
    return -3; // a repetition
}

int16_t FindFirstRunningSlot(TMultithreadingLevel* level) {
    if (level->m_nRunning.load() == 0) return -1;
    for (int s = 0; s < kSchedulerSlots; ++s)
        if (level->IsRunning(s)) return int16_t(s);
    return -1;
}
