// The level scheduler: at a White-to-move node of the scheduler levels the
// attacker level starts one worker thread per White move, in its sorted
// order, but lets only one worker of the node search at a time. Each worker
// gets a time budget; one that runs out is suspended, its estimate grows, and
// the scheduler starts the next move or resumes the suspended worker that
// looks cheapest. So a long refutation of the first move does not hide a
// quick mate by the third.
#pragma once
#include <atomic>
#include <cstdint>
#include <set>

#include "platform/threads.h"

struct TChessboard;
struct TSearchData;
struct TSearchState;
class TChessProblem;

constexpr int kSchedulerSlots = 248;

// The scheduler object of one attacker node. A slot is the index of a White
// move in the node's sorted list; a slot runs when it is neither idle nor finished.
struct TMultithreadingLevel {
    platform::CriticalSection m_csLevel{4000}; // a worker's finish, the slot choice, a slot's suspension
    TChessboard* m_pNode = nullptr;
    TMultithreadingLevel* m_pParentLevel = nullptr;
    std::set<TMultithreadingLevel*> m_setChildren;
    platform::CriticalSection m_csChildren;
    uint16_t m_nPlies = 0;
    uint16_t m_nRootPlies = 0;
    std::atomic<uint8_t> m_nMoveCount{0};
    std::atomic<uint8_t> m_nRunning{0};
    std::atomic<uint8_t> m_nMateSlot{0}; // slot + 1 of a worker that answered 1
    uint8_t m_nSchedulerLevels = 0;      // S
    uint8_t m_nCustomCandidates = 0;
    uint8_t m_nLevels = 0;               // L, the multithreading levels
    uint8_t m_bSchedulerOn = 0;
    std::atomic<uint8_t> m_bStop{0};
    std::atomic<uint8_t> m_bSuspended{0};
    std::atomic<uint8_t> m_bBusy{0};
    uint8_t m_nLeadingChecks = 0;
    uint8_t m_nCandidates = 0;
    uint64_t m_aSuspendTimes[9] = {}; // ticks of the whole level's latest suspensions, newest first
    uint64_t m_aResumeTimes[9] = {};
    std::set<uint8_t> m_setWaiting;   // slots waited for and not collected yet
    TChessboard* m_apOwnBoard[kSchedulerSlots] = {};
    platform::Thread m_ahThread[kSchedulerSlots];
    std::atomic<uint8_t> m_abIdle[kSchedulerSlots];
    std::atomic<uint8_t> m_abSuspended[kSchedulerSlots];
    std::atomic<uint8_t> m_abFinished[kSchedulerSlots];
    uint8_t m_abSuspendedBefore[kSchedulerSlots] = {};
    TChessboard* m_apStartNode[kSchedulerSlots] = {};
    TChessboard* m_apChildNode[kSchedulerSlots] = {};
    std::atomic<int8_t> m_achResult[kSchedulerSlots];
    uint32_t m_anEstimate[kSchedulerSlots] = {};
    std::atomic<uint16_t> m_anDepthMark[kSchedulerSlots];

    TMultithreadingLevel(TChessboard* node, TMultithreadingLevel* parentLevel, uint8_t candidates);
    // Below the scheduler levels (custom scheduler): always on.
    TMultithreadingLevel(TChessboard* node, TMultithreadingLevel* parentLevel, uint8_t candidates,
                         uint8_t customCandidates);
    // Abandons and joins every worker, frees their boards and leaves the parent.
    ~TMultithreadingLevel();
    TMultithreadingLevel(const TMultithreadingLevel&) = delete;
    TMultithreadingLevel& operator=(const TMultithreadingLevel&) = delete;

    bool IsRunning(int slot) const { return !m_abIdle[slot].load() && !m_abFinished[slot].load(); }
    // Another slot than `slot` runs and is not suspended (slot -1: any slot).
    bool IsAnotherSlotGoing(int slot) const {
        for (int s = 0; s < kSchedulerSlots; ++s)
            if (s != slot && IsRunning(s) && !m_abSuspended[s].load()) return true;
        return false;
    }
};

// ---------------------------------------------------------------- process-wide
extern platform::CriticalSection g_csScheduler;
extern std::atomic<uint32_t> g_nSchedulerThreads;     // running workers of all levels
extern std::atomic<uint32_t> g_nSchedulerThreadLimit; // physical memory in MiB x 20 / 100
// Installed by the window side: moves the progress display from the first
// search state to the second when it shows the first (null clears it).
using ReplaceDisplayedStateFn = void (*)(TSearchState* oldState, TSearchState* newState);
extern std::atomic<ReplaceDisplayedStateFn> g_pfnReplaceDisplayedState;

// The millisecond clock of the time budgets; tests install their own.
using SchedulerClockFn = uint64_t (*)();
void SetSchedulerClock(SchedulerClockFn clock); // null: the system tick count
uint64_t SchedulerNow();

// The searches a worker runs on the position after its move (Black to move).
using WorkerDefenceLevelFn = int8_t (*)(TChessboard* node);
struct TWorkerSearches {
    WorkerDefenceLevelFn m_pfnFindDefenceLevel[2] = {};          // moves log off, on
    WorkerDefenceLevelFn m_pfnFindDefenceLevelEdgeFirst[2] = {}; // moves log off, on
    bool (*m_pfnTestKingEdgeCutoff)(TChessboard* node) = nullptr;
};
// The search installs its defender levels here when it is linked in
// (InstallFindMateLevels); a worker without one answers 0 without searching.
// Tests install fakes.
void SetWorkerSearches(const TWorkerSearches& searches);

// ---------------------------------------------------------------- the scheduler
// Starts the worker of `slot` on `child` (the position after the slot's move,
// in the attacker's own stack); an invalid handle when no worker could start.
platform::Thread StartRootMoveThread(TMultithreadingLevel* level, TChessboard* child, int slot, uint8_t moveCount);
// The slot's result, or -2 when its time budget ran out (the slot is then suspended).
int8_t WaitForRootMoveThread(TMultithreadingLevel* level, int slot);
// The slot to wait for next, or -1 (with allowNewMove: start the next move).
int16_t PickNextRootMove(TMultithreadingLevel* level, bool allowNewMove);
// A worker's result as the attacker node takes it (`slot` names its move):
// once some slot of the level has mated, every other result is that slot's
// mate (1, `slot` then naming the mating move); a repetition (below -2)
// raises `depthMark` to the slot's own mark and reads -3; others stand.
int8_t TakeSlotResult(TMultithreadingLevel* level, int& slot, int8_t result, uint16_t& depthMark);
// The lowest running slot; -1 when no worker runs.
int16_t FindFirstRunningSlot(TMultithreadingLevel* level);
bool IsStopRequested(TMultithreadingLevel* level);
bool IsSlotStopRequested(TMultithreadingLevel* level, int slot);
// Whether a stop is requested for the thread of a search data: its own
// abandon, or the problem's stop (or skip) aimed at its ordinal or at all.
bool IsThreadStopRequested(const TSearchData& data, TChessProblem* problem);

// The slot's time budget in seconds (0 and negative values are special), and
// the wait it allows in milliseconds.
int GetSlotTimeBudget(TMultithreadingLevel* level, int slot);
uint32_t SlotWaitMs(int budget);
// The first budget of the level's depth (6 below the scheduler levels).
int GetFirstTimeBudget(const TMultithreadingLevel* level);

// Every ancestor level runs a slot with no slot of its own suspended before it.
bool IsOnMainLine(const TMultithreadingLevel* level);
// One step down the thread priorities (idle stays idle, unknown values stay).
int32_t LowerPriorityOneStep(int32_t priority);

// Thread procedure of a worker; the argument is its start record.
uint32_t RootMoveThreadProc(void* startRecord);

// ---------------------------------------------------------------- suspension
// Suspends (suspend true) or resumes one slot's worker; fromLevel when called
// by SuspendLevel. True when the slot was resumed.
bool SetSlotSuspended(TMultithreadingLevel* level, int slot, bool suspend, bool fromLevel);
// Suspends or resumes a whole level; true when a slot was resumed.
bool SuspendLevel(TMultithreadingLevel* level, bool suspend);
// Suspends every running slot that is not suspended.
void SuspendRunningSlots(TMultithreadingLevel* level);
// The part of a wait begun at `start` with the time-out waitMs during which
// the level was not suspended; workerHeld: the worker's suspend state is set.
uint32_t GetActiveWaitTime(TMultithreadingLevel* level, uint64_t start, uint32_t waitMs, bool workerHeld);
// Stops every running worker of the level and of the levels below it and joins them.
void AbandonWorkers(TMultithreadingLevel* level);
