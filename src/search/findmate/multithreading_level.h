// The multithreading level of the FindMate search: near the root, the
// attacker level hands its sorted White moves to this level, which deals them
// round-robin over up to 64 threads, lets each thread run the attacker level
// on its own copy of the node restricted to its moves, and combines the
// threads' results. The first thread that proves a mate ends the level: its
// siblings are stopped through the problem's control value.
#pragma once
#include <cstdint>

#include "chess/notation/move.h"
#include "platform/threads.h"
#include "search/threads/level_threads.h"

struct TChessboard;

constexpr int kMaxLevelThreads = 64;
// Result of a level whose threads could not be set up.
constexpr int8_t LEVEL_START_FAILED = -128;

// The record of one thread of the FindMate multithreading level.
struct TFindMateThreadParams : TLevelThreadRecord {
    int32_t m_nVariant = 0; // attacker-level variant: 0 solving, 1 and 2 best-defence analysis

    void TakeInstanceValues(const TFindMateThreadParams& instance) {
        m_bLogMoves = instance.m_bLogMoves;
        m_nVariant = instance.m_nVariant;
    }
};

// The attacker level a level thread runs: (node, probe the register at entry).
using AttackerLevelFn = int8_t (*)(TChessboard* node, bool probeRegister);
// Installs the attacker level of a variant (0-2) with the moves log off or on.
// The search installs its levels (variants 0 to 2, both moves-log forms) when
// it is linked in (InstallFindMateLevels). A thread whose variant has no level
// answers 0 without searching; tests install small fakes.
void SetThreadAttackerLevel(int variant, bool logMoves, AttackerLevelFn level);
AttackerLevelFn GetThreadAttackerLevel(int variant, bool logMoves);

// Splits the White-to-move node (never the root) over threads. Returns 1 when
// a thread proved a mate, else the minimum of 0 and the threads' results (on
// -3 the largest depth mark goes to m_aDepthMark[m_nPlies]); 0 on a stop aimed
// at this thread; LEVEL_START_FAILED when the threads could not be set up.
// One instance per attacker-level variant and moves-log setting.
template <int Variant, bool LogMoves> int8_t FindMateMultithreadingLevel(TChessboard* node, uint8_t count, TMove* moves);

// Thread procedure of the level's threads; always returns 1.
uint32_t FindMateMultithreadingLevelThreadProc(void* record);

// The level itself, for any thread record type (the forced-mate spawners use
// it with their own records): `instance` supplies the values every record of
// this level gets, `threadProc` runs each record.
template <class TRecord>
int8_t RunMultithreadingLevel(TChessboard* node, uint8_t count, TMove* moves, const TRecord& instance,
                              platform::ThreadProc threadProc);

// Deals `count` moves over `threads` threads round-robin: thread t gets moves
// t, t + n, t + 2n, ... in order, as one slice beginning at slot t x m of
// `dealt`, which must hold threads x m moves. Returns m = ceil(count / threads).
uint8_t DealMovesRoundRobin(uint8_t count, uint8_t threads, const TMove* moves, TMove* dealt, uint8_t* dealtCounts);

// Test hook: when set and it answers true for a thread index, creating that
// thread counts as failed.
extern bool (*g_pfnFailLevelThreadStart)(int threadIndex);
// Test hook: when set, called once the level has released its threads and
// before it first looks whether they have ended.
extern void (*g_pfnLevelThreadsReleased)();
