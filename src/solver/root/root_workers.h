// Root-move parallel solving: the root driver of a problem solved with two or
// more threads. It prepares the root, generates and pre-analyses White's
// first moves, settles what can be settled before any thread starts, then
// hands the first moves to up to 64 worker threads through a queue and waits
// for them: until the first key in the first-solution modes, until all are
// done in the all-solutions modes.
//
// Each worker takes one open first move at a time, the one furthest behind
// in passes, brings its own heuristics to that pass by relaxing them as many
// times, searches the move and reports the outcome into the queue.
#pragma once
#include <cstddef>
#include <cstdint>

#include "chess/board/square_lists.h"
#include "platform/threads.h"

struct TRootMoveSolver;
struct TRootMoveWorker;

// Results beside 1 (a key move settled, or found by a worker in the
// all-solutions mode) and 0 (none; also after a stop): 127 when the root's
// heuristics lack a required bit, -k (k 1..127) a request for k threads.
//
// root: the problem's solver; plies: the problem's plies; keys: receives the
// key moves; allowThreadRequest: the first call of a solve whose problem does
// not fix its thread count. WithWindow: the solve was started from the window
// (the wait wakes each second only with a time limit); LogMoves: the moves
// log is on.
template <bool WithWindow, bool LogMoves>
int8_t SolveRootMovesInThreads(TRootMoveSolver* root, uint16_t plies, TMoveList* keys,
                               bool allowThreadRequest);

extern template int8_t SolveRootMovesInThreads<false, false>(TRootMoveSolver*, uint16_t, TMoveList*, bool);
extern template int8_t SolveRootMovesInThreads<false, true>(TRootMoveSolver*, uint16_t, TMoveList*, bool);
extern template int8_t SolveRootMovesInThreads<true, false>(TRootMoveSolver*, uint16_t, TMoveList*, bool);
extern template int8_t SolveRootMovesInThreads<true, true>(TRootMoveSolver*, uint16_t, TMoveList*, bool);

// The member of the solve's window and moves-log settings.
int8_t RunRootMoveSolver(TRootMoveSolver* root, uint16_t plies, TMoveList* keys, bool allowThreadRequest,
                         bool withWindow, bool logMoves);

// White has one queen and no other officer, and of Black's officers only one
// rook is left beside those the root's blocked-figure search counted out (per
// kind): the solve then runs on one multithreading level.
bool IsLoneQueenAgainstOneBlackRook(const TChessboard& root);

// A granted thread request on a solver that already runs threads: the old
// count becomes the per-level cap m_nPrevThreadCount, k the worker count.
void ApplyThreadRequest(TRootMoveSolver& solver, int threads);

// The thread procedure of a worker (the argument is its TRootMoveWorker);
// always 1. The worker's outcome is in the record when the thread has ended.
uint32_t SolvingThreadProc(void* worker);

// A first move dealt to a worker: its index in the queue and the passes the
// move had gone through when the worker took it (the pass the worker runs).
struct TRootMoveDeal {
    size_t m_nIndex = 0;
    uint8_t m_nPasses = 0;
};
// A worker's pick, under the queue lock: of the open first moves with at
// least `passesDone` passes (and no busy worker unless `twoOnOneMove`), one
// with no pass yet at once, else the one RootMoveGoesFirst puts first; in
// the pass without heuristics (`pass2`) not a move a skip left open. The
// move's pass and busy counts grow by one. False when no move is left.
bool DealRootMove(TRootMoveSolver& queue, uint8_t passesDone, bool twoOnOneMove, bool pass2, bool wholePass,
                  TRootMoveDeal& deal);

// Whether open first move a is taken before b (indices of the solver's queue,
// read under its lock): the one furthest behind in passes. When every move's
// pass runs to its end (wholePass: the all-keys modes), of two equally far
// behind the one whose latest search took longer, free or with a worker on it
// (a second worker then starts its next pass): the long searches of a pass,
// and the next passes of a move whose every pass is long, start early, and a
// pass ends on short ones, with few threads left waiting for its last move.
// Else the earlier in the list.
bool RootMoveGoesFirst(const TRootMoveSolver& queue, size_t a, size_t b, bool wholePass);

// The smallest pass count among the open first moves, less the workers busy
// on each; 255 when none is open.
uint8_t GetMinCompletedPasses(TRootMoveSolver& solver);

// The result a first move keeps after a search answered `answer` (1 key, 0
// none, negative unsettled): an unsettled move stays open (-1) under the
// special heuristics for a later pass; in the pass without them, which has
// none after it, it is left open for good (kRootLeftOpen): a doubtful or
// repetition answer refutes nothing, so the solve then reads as cut short.
int8_t RootMoveResultAfterSearch(int8_t answer, bool passWithoutHeuristics);

// Appends the workers' key moves to `keys`, in worker order, each move once
// (from, to, promotion kind); 1 when some worker found a key, else 0.
int8_t MergeWorkerKeyMoves(TRootMoveWorker* const* workers, size_t count, TMoveList& keys);

// How worker threads are started (platform::Thread::Start unless a test
// installs another to see a failed start handled); null restores it.
using TWorkerThreadStarter = platform::Thread (*)(platform::ThreadProc proc, void* arg, size_t stackBytes,
                                                  int32_t priority);
void SetWorkerThreadStarter(TWorkerThreadStarter starter);
