// What the progress strip shows and how running work reports to it: the
// status message, the snapshot of the engine's last reported line, the
// pointer over the strip, the per-problem clocks and the generator's
// progress. Workers write the snapshot under DisplayLock and ask for a
// repaint; they never call the window themselves.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/driver_utilities.h"

struct TChessboard;
struct TChessProblem;
struct TSearchState;

namespace shell {

// One move of the reported line, with the place the strip drew it.
using TProgressLine = TCurrentLineItem;

// The snapshot; read and written under DisplayLock.
extern std::string g_StatusMessage;
extern bool g_bStatusMessageShown;
extern std::string g_ProblemProgressText;
extern std::vector<TProgressLine> g_ProgressLines;
// The problem whose solve made the progress figures and lines (0: none yet).
extern uint32_t g_nProgressProblemId;
// The strip's figures and lines are those of the current problem's solve:
// before any report, and over another problem, the strip shows none.
bool ProgressOfCurrentProblem();
extern uint8_t g_nPassNumber;
extern uint8_t g_nPassLetter;
extern uint32_t g_nTempRegisterElements;
extern float g_fProgressPercent;
extern int64_t g_nNodeCount;
extern int16_t g_nHoveredLine;
extern uint8_t g_HoveredLineBoard[64];
extern bool g_bShowHeuristicNames;
// The thread line the user watches (-1 none): the solving threads clear it
// while the engine's reports read it.
extern std::atomic<int16_t> g_nWatchedThread;
// The thread number a single-thread pause applies to.
extern int16_t g_nPauseThreadNo;
// The rectangle of the pass field, relative to the strip.
extern int32_t g_aPassFieldRect[4];

// The moves of the hovered line's level as the last report left them: the
// list (at most 248), how many were done and the one being analysed; at the
// root of a solve on root-move threads also each move's state (bit 7: taken
// up by a worker), result (non-zero: a key) and depth (the passes taken).
struct TRootMovesSnapshot {
    std::vector<TMove> m_Moves;
    uint8_t m_nDone = 0;
    uint8_t m_nCurrent = 0;
    bool m_bStatusValid = false;
    std::vector<uint8_t> m_State, m_Result, m_Depth;
};
extern TRootMovesSnapshot g_RootMoves;
// A move of the list as "e2-e4 " (the last letter the promotion, a blank
// for none); empty for a move that cannot be shown.
std::string RootMoveText(const TMove& move);
// The number before a progress line's move (the lines of even index): its
// move number, or, while the numbering box is ticked, the plies left before it.
int ProgressLineLabel(const TProgressLine& line, bool remainingMoves);
// The colour (0xRRGGBB) of move i of the list, drawn in slot j: with the
// moves' states, not taken up dark red, a key green, those of the fewest
// passes black, the others grey; without them by the slot, done grey,
// waiting black, the one being analysed green (orange while earlier ones are
// still open).
uint32_t RootMoveColour(int move, int slot, const TRootMovesSnapshot& moves);

// The status message the strip shows alone (UTF-8); hides the heuristic
// names and the progress lines. It does not repaint.
void SetStatusText(const std::string& text);
// A status text that says how a command ended ("Error opening file"), shown
// at once; the next command dispatched takes it away unless another text
// replaced it meanwhile.
void SetCommandEndStatusText(const std::string& text);
void ClearCommandEndStatusText();
// The status message, read under DisplayLock.
std::string GetStatusText();

// The engine's progress callback: with a node, `key` is the problem's
// progress text or null (the problem's found-so-far text is shown then);
// with none, the node stack of a finished thread.
void OnEngineProgress(TChessboard* node, const void* key);
// The next progress report is shown however soon it comes.
void ShowNextProgressReportAtOnce();
// Forgets the thread maps and the time of the last report.
void ResetEngineProgress();

// The search state the strip last showed, and its replacement when the
// level scheduler swaps a worker's state; returns the value seen.
void SetPeekedSearchData(TSearchState* data);
TSearchState* RedirectPeekedSearchData(TSearchState* oldData, TSearchState* newData);

// The pointer moved to (x, y) of the window: hovers a progress line or the
// pass field; true when the point lies in the strip outside the pass field.
bool HitTestProgressPanel(int x, int y);

// The pass field of the strip: "Pass 1a SH(40h) ", then "Safe mode ON "
// when the problem solves in safe mode while quick mode is the setting.
std::string PassFieldText(const TChessProblem* problem);
// The resources field: the temporary register's estimate, the loaded global
// registers and, while the problem's scheduler runs, its threads
// ("Thrds=" running root threads, "*" per-level count for each further
// multithreading level, "+" the scheduler's extra threads).
std::string ResourcesFieldText(const TChessProblem* problem);
// Whether the strip ends with the percentage done and the node count: only
// while the level scheduler runs no worker threads, since the problem's
// figures do not follow the work handed to those.
bool ProgressFiguresShown();

// One active heuristic as the strip names it, with its colour (0xRRGGBB).
struct THeuristicNameField {
    std::string m_sText;
    uint32_t m_nColour;
};
// The named heuristics of the flag word in ascending bit order, their
// parameters read from the node and coloured by the node's forced-mate
// settings: the forced-mate search and what it relaxes stand out.
std::vector<THeuristicNameField> HeuristicNameFields(uint32_t word, const TChessboard* node);
// The names of the last reported node; read and written under DisplayLock.
extern std::vector<THeuristicNameField> g_HeuristicNames;

// The global-register generator's progress: the status text and a repaint.
void GeneratorProgressCallback(int16_t moves, double percent, bool boundFlag, int16_t lowerBound);
// The temporary register's memory estimate as the strip writes it ("TR=...").
std::string TempRegisterEstimateText(uint32_t elements);

// Per-problem clocks, seconds since the solve started.
constexpr int kClockTimerBase = 1 << 20; // window timer id = base + problem id
void SetProblemClockTimer(uint32_t problemId, bool on);
// One tick of a problem's clock (the timer's procedure).
void ProblemClockTimerProc(uint32_t problemId);
// Sets the problem's seconds to 0; returns whether a regression test runs.
bool ResetProblemClock(uint32_t problemId);
// The seconds counted for the problem (0 when none).
int ProblemClockSeconds(uint32_t problemId);
// The problem's own clock becomes the clock text (the one the tool row
// shows), which it returns; called when another problem becomes current.
std::string ShowProblemClock(uint32_t problemId);
// Makes the time the clock text ("1:01:01") and asks for a repaint; the text.
std::string DrawElapsedTime(int seconds);
// The clock text the tool row shows while the current problem is solved.
std::string ClockText();

} // namespace shell
