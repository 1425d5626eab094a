// What the threads of both multithreading levels (FindMate and forced mate)
// share: the thread record's common part, its start/finish handshake, and the
// stack size of a search thread.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "chess/notation/move.h"
#include "platform/threads.h"

struct TChessboard;

// Stack of a search thread: max(1 MiB, plies x kStackBytesPerPly), times the
// sanitizer factor. kStackBytesPerPly is the knob to raise once the deepest
// search's frames are measured.
constexpr size_t kStackBytesPerPly = 2048;
constexpr size_t kMinSearchStackBytes = size_t(1) << 20;
size_t SearchThreadStackBytes(uint16_t rootPlies);

// Thread record states.
enum : int8_t {
    LEVEL_THREAD_DONE = 0,     // result published
    LEVEL_THREAD_RUNNING = 1,  // released by the level, confirmed by the thread
    LEVEL_THREAD_WAIT = -1,    // created; waits to be released
    LEVEL_THREAD_QUIT = -2,    // told to end without searching
};

// One thread of a multithreading level. The level keeps its records at fixed
// addresses while the threads run; state, result and depth mark are written
// by atomic exchange, the result and mark before the state.
struct TLevelThreadRecord {
    TChessboard* m_pOwnBoard = nullptr;     // owned, with the thread's cloned search data
    TChessboard* m_pThreadBoard = nullptr;  // the node searched: record plies + 1 of the clone's stack
    std::atomic<int8_t> m_chResult{-2};
    std::atomic<uint16_t> m_shResultValue{0}; // repetition depth mark of the split node
    std::atomic<int8_t> m_chState{LEVEL_THREAD_WAIT};
    uint32_t m_dwThreadId = 0;
    platform::Thread m_hThread;
    uint8_t m_bLogMoves = 0;
    int16_t m_shThreadNo = -1;
    uint8_t m_nDealtMoves = 0;
    TMove* m_pDealtMoves = nullptr;

    TLevelThreadRecord() = default;
    TLevelThreadRecord(const TLevelThreadRecord&) = delete;
    TLevelThreadRecord& operator=(const TLevelThreadRecord&) = delete;
    // Frees the own board and its search data (the thread has ended by then).
    ~TLevelThreadRecord();
};

// The thread side of the handshake, in order:
// spins (yielding) until released; false when told to quit without searching.
bool WaitForLevelRelease(TLevelThreadRecord& record);
// Hands the dealt moves to the next level's search and sets the root board.
void HandOverDealtMoves(TLevelThreadRecord& record);
// When this thread's search raised a stop aimed at itself, withdraws it
// (unless a stop of all threads is in force).
void ReleaseOwnControlRequest(TChessboard& node);
// Publishes the depth mark, the result and then the state 0.
void PublishLevelThreadResult(TLevelThreadRecord& record, int8_t result);

// The whole thread side: waits for the release, hands the moves over, runs
// `search(record)` and publishes its answer. An exception must neither end the
// program nor leave the level waiting for a result that never comes: it
// counts as 0 (no mate). Always returns 1.
template <class TRecord, class Search> uint32_t RunLevelThread(TRecord& record, Search&& search) {
    if (!WaitForLevelRelease(record)) return 1;
    HandOverDealtMoves(record);
    int8_t result = 0;
    try {
        result = search(record);
    } catch (...) {
        result = 0;
    }
    ReleaseOwnControlRequest(*record.m_pThreadBoard);
    PublishLevelThreadResult(record, result);
    return 1;
}
