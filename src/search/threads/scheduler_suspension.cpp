// Suspension, resumption and abandon of the scheduler's workers and of whole
// levels, and how much of a wait for a worker counts as active time.
#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "platform/system.h"
#include "platform/threads.h"
#include "search/threads/level_scheduler.h"

namespace {

// The level the worker's own search built just below the level that started
// it: the entry before the worker's inherited entry in its level map.
TMultithreadingLevel* NearestDeeperLevel(TMultithreadingLevel* level, TSearchData& worker) {
    int attempts = 0;
    while (!worker.m_csLevels.try_lock()) {
        if (level->m_bStop.load()) return nullptr;
        if (++attempts > 4000) platform::YieldThread();
    }
    TMultithreadingLevel* nested = nullptr;
    auto it = worker.m_mapLevels.find(uint16_t(level->m_nPlies | 1));
    if (it != worker.m_mapLevels.end() && it != worker.m_mapLevels.begin()) nested = std::prev(it)->second;
    worker.m_csLevels.unlock();
    return nested;
}

// Identity of the child set: its size and the sum of its members.
std::pair<size_t, uintptr_t> ChildSetMark(const TMultithreadingLevel* level) {
    uintptr_t sum = 0;
    for (TMultithreadingLevel* child : level->m_setChildren) sum += reinterpret_cast<uintptr_t>(child);
    return {level->m_setChildren.size(), sum};
}

void SuspendChildLevels(TMultithreadingLevel* level, TMultithreadingLevel* except) {
    std::vector<TMultithreadingLevel*> done;
    std::unique_lock lock(level->m_csChildren);
    bool restart = true;
    while (restart) {
        restart = false;
        for (TMultithreadingLevel* child : level->m_setChildren) {
            if (child == except || std::find(done.begin(), done.end(), child) != done.end()) continue;
            done.push_back(child);
            auto mark = ChildSetMark(level);
            lock.unlock();
            SuspendLevel(child, true);
            lock.lock();
            if (ChildSetMark(level) != mark) {
                restart = true;
                break;
            }
        }
    }
}

// Holds (1) or releases (0) a worker. An abandon (2 or more) is never lowered:
// AbandonWorkers does not take the scheduler's locks, so a suspension or
// resumption already past its stop test may still reach the worker, which
// would then search on, or sleep while its level waits for it to end.
void SetWorkerHold(std::atomic<uint8_t>& state, uint8_t hold) {
    uint8_t now = state.load();
    while (now < 2 && !state.compare_exchange_weak(now, hold)) {
    }
}

void ShiftHistory(uint64_t (&times)[9], uint64_t now) {
    for (int k = 8; k > 0; --k) times[k] = times[k - 1];
    times[0] = now;
}

} // namespace

bool SetSlotSuspended(TMultithreadingLevel* level, int slot, bool suspend, bool fromLevel) {
    std::unique_lock scheduler(g_csScheduler);
    if (level->m_abFinished[slot].load()) return false;
    while (level->m_bBusy.load() && !fromLevel) platform::YieldThread();
    std::scoped_lock levelLock(level->m_csLevel);
    if (level->m_abFinished[slot].load()) return false;
    TChessboard* start = level->m_apStartNode[slot];
    if (!start) return false;
    TSearchData& worker = *start->m_pSearchData;
    bool resumed = false;
    if (fromLevel && suspend) {
        level->m_abSuspendedBefore[slot] = level->m_abSuspended[slot].load();
        if (level->m_bStop.load()) return false;
        level->m_abSuspended[slot] = 1;
        SetWorkerHold(worker.m_nSuspendState, 1);
    } else if (fromLevel) {
        level->m_abSuspended[slot] = (level->m_abSuspendedBefore[slot] || level->IsAnotherSlotGoing(slot)) ? 1 : 0;
        if (level->m_bStop.load()) return false;
        bool held = level->m_abSuspended[slot].load() && !level->m_abFinished[slot].load();
        SetWorkerHold(worker.m_nSuspendState, held ? 1 : 0);
        resumed = !held;
    } else {
        if (level->m_bStop.load()) return false;
        if (suspend) {
            level->m_abSuspended[slot] = 1;
            SetWorkerHold(worker.m_nSuspendState, 1);
        } else if (!level->IsAnotherSlotGoing(slot)) {
            level->m_abSuspended[slot] = 0;
            SetWorkerHold(worker.m_nSuspendState, 0);
            resumed = true;
        }
    }
    // A resumed worker sleeping in its search wakes now, not at its next poll.
    platform::NotifyFlagChanged(worker.m_nSuspendState);
    // The change reaches the levels the worker's own search built below.
    TMultithreadingLevel* nested = NearestDeeperLevel(level, worker);
    if (nested) SuspendLevel(nested, suspend);
    if (suspend) SuspendChildLevels(level, nested);
    return resumed;
}

bool SuspendLevel(TMultithreadingLevel* level, bool suspend) {
    std::scoped_lock scheduler(g_csScheduler);
    if (suspend == (level->m_bSuspended.load() != 0)) return false;
    level->m_bBusy = 1;
    if (suspend) level->m_bSuspended = 1;
    bool resumed = false;
    for (int s = 0; s < kSchedulerSlots; ++s) {
        if (!level->IsRunning(s)) continue;
        if (SetSlotSuspended(level, s, suspend, true)) {
            resumed = true; // a resumption restarts one worker only
            break;
        }
    }
    for (int s = 0; s < kSchedulerSlots; ++s)
        if (level->m_abIdle[s].load() && level->m_apStartNode[s]) {
            std::atomic<uint8_t>& hold = level->m_apStartNode[s]->m_pSearchData->m_nSuspendState;
            SetWorkerHold(hold, suspend ? 1 : 0);
            platform::NotifyFlagChanged(hold);
        }
    if (suspend) {
        ShiftHistory(level->m_aSuspendTimes, SchedulerNow());
    } else {
        ShiftHistory(level->m_aResumeTimes, SchedulerNow());
        level->m_bSuspended = 0;
    }
    level->m_bBusy = 0;
    platform::NotifyFlagChanged(level->m_bSuspended);
    return resumed;
}

void SuspendRunningSlots(TMultithreadingLevel* level) {
    std::scoped_lock scheduler(g_csScheduler);
    int count = level->m_nMoveCount.load();
    for (int s = 0; s < count; ++s)
        if (level->IsRunning(s) && !level->m_abSuspended[s].load()) SetSlotSuspended(level, s, true, false);
}

uint32_t GetActiveWaitTime(TMultithreadingLevel* level, uint64_t start, uint32_t waitMs, bool workerHeld) {
    uint64_t S[8], R[8];
    {
        std::scoped_lock scheduler(g_csScheduler);
        for (int k = 0; k < 8; ++k) {
            S[k] = level->m_aSuspendTimes[k];
            R[k] = level->m_aResumeTimes[k];
        }
    }
    uint64_t now = SchedulerNow();
    if (R[0] <= start) {
        if (S[0] < R[0]) return waitMs; // the level ran throughout
        if (S[0] == R[0]) return workerHeld ? 0 : waitMs;
        return S[0] > start ? uint32_t(S[0] - start) : 0;
    }
    bool runningNow = R[0] > S[0] || (R[0] == S[0] && !workerHeld);
    // The running intervals, newest first.
    struct Interval {
        uint64_t begin, end;
    };
    Interval intervals[9];
    int n = 0;
    if (runningNow) {
        intervals[n++] = {R[0], now};
        for (int k = 1; k < 8; ++k) intervals[n++] = {R[k], S[k - 1]};
        intervals[n++] = {start, S[7]};
    } else {
        for (int k = 0; k < 8; ++k) intervals[n++] = {R[k], S[k]};
    }
    uint64_t active = 0;
    for (int i = 0; i < n; ++i) {
        uint64_t begin = intervals[i].begin, end = intervals[i].end;
        bool last = begin <= start;
        if (last) begin = start;
        if (end > begin) active += end - begin;
        if (last) break;
    }
    return uint32_t(std::min<uint64_t>(active, UINT32_MAX));
}

void AbandonWorkers(TMultithreadingLevel* level) {
    level->m_bStop = 1;
    for (int s = 0; s < kSchedulerSlots; ++s) {
        TChessboard* start = level->m_apStartNode[s];
        if (!level->IsRunning(s) || !start) continue;
        TSearchData& worker = *start->m_pSearchData;
        ++worker.m_nAbandonCount;
        worker.m_nSuspendState = 2;
        platform::NotifyFlagChanged(worker.m_nSuspendState);
        std::scoped_lock lock(worker.m_csLevels);
        auto own = worker.m_mapLevels.find(uint16_t(level->m_nPlies | 1));
        if (own == worker.m_mapLevels.end()) continue;
        // The levels the worker's search built below, nearest first.
        for (auto it = std::make_reverse_iterator(own); it != worker.m_mapLevels.rend(); ++it)
            AbandonWorkers(it->second);
        worker.m_mapLevels.erase(own);
    }
    for (int s = 0; s < kSchedulerSlots; ++s) {
        TChessboard* start = level->m_apStartNode[s];
        if (!level->IsRunning(s)) continue;
        if (start) {
            ++start->m_pSearchData->m_nAbandonCount;
            start->m_pSearchData->m_nSuspendState = 2;
            platform::NotifyFlagChanged(start->m_pSearchData->m_nSuspendState);
        }
        level->m_ahThread[s].Wait(platform::kWaitInfinite);
    }
}
