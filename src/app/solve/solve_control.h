// Solve control: which solving thread a solve request starts for the current
// problem, the record of the problems being solved, and the user's pause,
// resume, hand-over and stop requests, carried to the engine through the
// problem's control value. The shell's own questions and requests
// (IsCurrentProblemSolving, PauseSolving, StopSolving, StopAllSolves and the
// regression starter, app/shell/commands/solve_services.h) are defined here.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/threads.h"

class TChessProblem;

namespace solve {

// ---------------------------------------------------------------- solving set
// The ids of the problems being solved and of those whose stop was asked for
// and whose thread has not ended yet; one lock guards both.
bool IsProblemSolving(int32_t id, bool markStopPending);
bool IsProblemStopPending(int32_t id);
bool IsAnyProblemInSolvingSet();
size_t SolvingProblemCount();
// Enters or removes the id (removal takes it out of both sets) and refreshes the menus.
void MarkProblemSolving(bool on, int32_t id);
void MarkCurrentProblemSolving(bool on);
// Set after the current problem was marked solving; the painter reads it.
extern std::atomic<uint8_t> g_bCurrentSolving;

// ---------------------------------------------------------------- process-wide state
extern std::atomic<uint8_t> g_bBoardSwitchPending;
extern std::atomic<uint8_t> g_bClearingRegister;
extern std::atomic<uint8_t> g_bClockRunning;
// Set while an analysis thread works on the shown board.
extern std::atomic<uint8_t> g_bBoardLock;
// The normal (1) or thorough (0) search of Black's best defence.
extern std::atomic<uint8_t> g_bQuickSearch;
// Running solves from a played position and best-defence analyses, each
// counted by its thread for its whole run.
extern std::atomic<int64_t> g_nPlayedPositionSolves;
extern std::atomic<int64_t> g_nBestDefenceAnalyses;
// Busy counters: solves running and solves paused as a whole.
extern std::atomic<int32_t> g_nBusyRunning;
extern std::atomic<int32_t> g_nBusyPaused;

// ---------------------------------------------------------------- requests
// The solve command (F5; allSolutions for Shift+F5): picks and starts the
// thread for the current problem. True when a thread was started: a solving
// thread that hands over to the next analysis this way leaves the shared
// state to that one from then on.
bool StartSolvingThread(bool allSolutions);
// Hands the move analysed at a level over (599 = the root level): action 0
// goes on to the next move, 1 swaps it with the next, 2 moves it to the end.
void ReorderFirstLevelMove(uint16_t level, int16_t thread, uint8_t action);
// Before quitting: true when no solve runs or the user says Yes.
bool ConfirmQuitWhileSolving();
// The window paints under the display lock: taking it once waits until a
// paint under way has ended. The solving threads wait so before they take
// the shown board.
void WaitUntilWindowIsNotPainting();
// Busy codes: 1 a solve starts, 0 one ends, -1 one pauses, 2 one resumes.
void UpdateBusyIndicator(int8_t code);
// The window's busy indicator and the problem's one-second clock for the time
// a solving thread searches: Start raises both, Stop lowers what Start raised
// (also what it raised before it failed) and does nothing a second time.
class TSearchClock {
  public:
    explicit TSearchClock(uint32_t problemId) : m_nId(problemId) {}
    // Also begins the problem's pause record afresh: a new solve has not paused yet.
    void Start();
    void Stop();
    // The solve's elapsed milliseconds without the time it spent paused as a whole.
    uint64_t SolvingTimeMs(uint64_t elapsedMs) const;

  private:
    uint32_t m_nId;
    bool m_bBusy = false;
    bool m_bClock = false;
};
// While the user answers a question of a solve (the heuristics dialog, a
// thread count the engine wants) the problem's clock and the busy indicator
// stand still: the question's time is no solving time. The destructor starts
// again what the constructor stopped.
class TQuestionClockPause {
  public:
    explicit TQuestionClockPause(TChessProblem* problem);
    ~TQuestionClockPause();
    TQuestionClockPause(const TQuestionClockPause&) = delete;
    TQuestionClockPause& operator=(const TQuestionClockPause&) = delete;

  private:
    TChessProblem* m_pProblem;
    bool m_bClock;
    bool m_bBusy;
};

// The time a solve spends paused as a whole is no solving time: each problem
// keeps the pauses of its solve, opened when the whole solve pauses and
// closed when it resumes, turns into a pause of one thread, or is stopped.
void NoteSolvePaused(uint32_t id, bool paused);
// The milliseconds the problem's solve has been paused since its clock
// started, a pause still open counted up to now.
uint64_t SolvePausedMs(uint32_t id);
// The clock the pause record reads, in milliseconds (nullptr: the tick count).
using TPauseClock = uint64_t (*)();
void SetPauseClock(TPauseClock clock);
// A long run of the window thread itself (the generation of a register) over
// the current problem: it counts as a solve (the solving set, the busy
// indicator, the clock) from construction to destruction, so the stop and
// pause commands reach it through the problem's control value. Its stop does
// not wait for it: the run sits below the stop command on the same thread.
class TWindowThreadRun {
  public:
    explicit TWindowThreadRun(TChessProblem& problem);
    ~TWindowThreadRun();
    TWindowThreadRun(const TWindowThreadRun&) = delete;
    TWindowThreadRun& operator=(const TWindowThreadRun&) = delete;

  private:
    int32_t m_nId;
    TSearchClock m_Clock;
};
// Whether the problem's solve is such a window-thread run.
bool IsWindowThreadRun(int32_t id);
// The window's icons follow the busy state: the normal pair, the paused
// pair, the busy big icon (the small one stays), or busy frame `frame` (0-7)
// as the small icon. The hook may be called on any thread.
enum class TBusyIcon : uint8_t { Normal, Paused, Busy, Frame };
using TBusyIconHook = void (*)(TBusyIcon icon, int frame);
void SetBusyIconHook(TBusyIconHook hook);
// Timer 1 (every 100 ms while a solve runs): the next of the eight busy frames.
void BusyIconTimerProc();

// Stack of a solving thread for a ply count: 2,048 bytes a ply, at least 1 MiB
// (times the sanitizer factor).
size_t SolveThreadStackBytes(uint32_t plies);
// The same for a full solve or a game: an even ply count counts as the odd one below.
size_t FullSolveStackBytes(uint32_t plies);

// How solving threads are created (tests replace it); null restores the default.
using TSolveThreadStarter = platform::Thread (*)(platform::ThreadProc proc, void* arg, size_t stackBytes,
                                                 int32_t priority);
void SetSolveThreadStarter(TSolveThreadStarter starter);
// Starts a solving thread and keeps its handle; false (after the error box)
// when it could not be created.
bool StartSolveThread(platform::ThreadProc proc, void* arg, size_t stackBytes, int32_t priority, int32_t problemId);
// Waits until every solving thread started here has ended (tests, shutdown).
void WaitForSolveThreads();

// Marks the calling thread as a solving thread while the scope lives: the
// boxes solve control shows for it are posted to the window, so that a
// thread that asks for the next analysis never waits on a box.
class TSolvingThreadScope {
  public:
    TSolvingThreadScope();
    ~TSolvingThreadScope();
    TSolvingThreadScope(const TSolvingThreadScope&) = delete;
    TSolvingThreadScope& operator=(const TSolvingThreadScope&) = delete;

  private:
    bool m_bWasSolvingThread;
};
bool IsSolvingThread();

// Binds the solve commands of the window and installs the threat finder of
// replayed moves; call after shell::RegisterWindowCommands.
void InstallSolveControl();

// Texts.
std::string AlreadySolvingText();
std::string InformationCaption();

} // namespace solve
