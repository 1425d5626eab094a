#include "app/shell/progress_state.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include "app/shell/text_utilities.h"
#include "app/shell/window_layout.h"
#include "app/shell/window_state.h"
#include "app/solve/result_texts.h" // up: the strip shows the found-so-far text solve control keeps per problem
#include "chess/board/board.h"
#include "chess/board/node_queries.h"
#include "chess/board/search_data.h"
#include "globalreg/store/register_loading.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
#include "problems/root_move_solver.h"
#include "problems/special_heuristics_names.h"
#include "problems/thread_ordinals.h"
#include "search/threads/level_scheduler.h"
#include "services/options.h"

namespace shell {

std::string g_StatusMessage;
bool g_bStatusMessageShown = false;
std::string g_ProblemProgressText;
std::vector<TProgressLine> g_ProgressLines;
uint32_t g_nProgressProblemId = 0;
uint8_t g_nPassNumber = 0;
uint8_t g_nPassLetter = 0;
uint32_t g_nTempRegisterElements = 0;
float g_fProgressPercent = 0;
int64_t g_nNodeCount = 0;
int16_t g_nHoveredLine = -1;
uint8_t g_HoveredLineBoard[64] = {};
bool g_bShowHeuristicNames = false;
std::atomic<int16_t> g_nWatchedThread{-1};
int16_t g_nPauseThreadNo = -1;
int32_t g_aPassFieldRect[4] = {0, 0, 0, 0};
TRootMovesSnapshot g_RootMoves;
std::vector<THeuristicNameField> g_HeuristicNames;

namespace {

std::mutex g_csProgressText;
uint64_t g_nLastProgressReport = 0;
bool g_bAnyProgressReport = false;
// Per problem: thread key -> ordinal shown to the user.
std::map<uint32_t, std::map<const void*, int>> g_ThreadOrdinals;
std::atomic<TSearchState*> g_pPeekedSearchData{nullptr};

std::mutex g_csProblemClock;
std::map<uint32_t, int> g_ProblemSeconds;
std::string g_sClockText;

constexpr uint64_t kReportIntervalMs = 500;

uint64_t PowerOf(uint64_t base, int exponent) {
    uint64_t r = 1;
    for (int i = 0; i < exponent && r < (uint64_t(1) << 40); ++i) r *= base;
    return r;
}

// The moves of the level of a progress line: the list of the node its move
// was played from (its plies left before the move index the per-ply tables),
// taken from the reporting thread's tables while that thread waits in this
// call. A worker of a split holds its own copy of the levels above it, taken
// as it was handed its move, so the watched thread's tables name its place.
void SnapshotLevelMoves(const TSearchData& data, const TProgressLine& line, const TChessProblem& problem) {
    g_RootMoves = TRootMovesSnapshot{};
    const int ply = int(line.m_nPliesBefore);
    if (ply < 0 || ply >= kStackRecords) return;
    // The root's moves on root-move threads are the solver's queue (a worker's
    // index names its place there), with the state of each move.
    if (TRootMoveSolver* solver = GetRootMoveSolver(problem); solver && ply == solver->m_nRootPlies) {
        std::unique_lock<std::mutex> queue(solver->m_csQueue, std::try_to_lock);
        if (!queue.owns_lock()) return; // the next report shows them
        const size_t count = std::min<size_t>(solver->m_RootMoves.size(), 248);
        TRootMovesSnapshot& s = g_RootMoves;
        s.m_Moves.assign(solver->m_RootMoves.begin(), solver->m_RootMoves.begin() + long(count));
        s.m_nDone = data.m_aMoveIndex[ply];
        s.m_nCurrent = data.m_aMoveIndex2[ply];
        s.m_bStatusValid = solver->m_aMoveResult.size() >= count && solver->m_aMoveTaken.size() >= count;
        for (size_t i = 0; s.m_bStatusValid && i < count; ++i) {
            const uint8_t passes = solver->m_aMoveTaken[i];
            s.m_State.push_back(passes != 0 ? 0x80 : 0);
            s.m_Result.push_back(int8_t(solver->m_aMoveResult[i]) == 1 ? 1 : 0); // below 0: still open
            s.m_Depth.push_back(passes);
        }
        return;
    }
    // A level this thread never looped at has nothing to show: a scheduler's
    // worker starts with copies of the levels above it, and the scheduling
    // thread's own tables move on under it, so they are not read from here.
    if (!data.m_apMoveList[ply]) return;
    const int count = std::min<int>(data.m_aMoveCount[ply], 248);
    g_RootMoves.m_Moves.assign(data.m_apMoveList[ply], data.m_apMoveList[ply] + count);
    // The lowest move still open (all before it are done) and the one being analysed.
    g_RootMoves.m_nDone = data.m_aMoveIndex[ply];
    g_RootMoves.m_nCurrent = data.m_aMoveIndex2[ply];
}

} // namespace

std::string RootMoveText(const TMove& move) {
    if (move.from >= 64 || move.to >= 64 || move.from == move.to) return {};
    char kind = 0;
    switch (move.Kind()) {
    case 0: case 2: kind = ' '; break;
    case 1: kind = 'K'; break;
    case 4: kind = 'B'; break;
    case 8: kind = 'R'; break;
    case 12: kind = 'Q'; break;
    case 16: kind = 'N'; break;
    default: return {};
    }
    char text[8];
    std::snprintf(text, sizeof text, "%c%d-%c%d%c", 'a' + (move.from & 7), (move.from >> 3) + 1, 'a' + (move.to & 7),
                  (move.to >> 3) + 1, kind);
    return text;
}

int ProgressLineLabel(const TProgressLine& line, bool remainingMoves) {
    return remainingMoves ? int(line.m_nPliesBefore) : (int(line.m_nDepth) + 2) / 2;
}

uint32_t RootMoveColour(int move, int slot, const TRootMovesSnapshot& moves) {
    const int count = int(moves.m_Moves.size());
    if (moves.m_bStatusValid && move >= 0 && move < count) {
        if (!(moves.m_State[size_t(move)] & 0x80)) return 0x800000;
        if (moves.m_Result[size_t(move)] != 0) return 0x008000;
        uint8_t fewest = 255;
        for (int i = 0; i < count; ++i)
            if (moves.m_State[size_t(i)] & 0x80) fewest = std::min(fewest, moves.m_Depth[size_t(i)]);
        return moves.m_Depth[size_t(move)] == fewest ? 0x000000 : 0x808080;
    }
    const int current = moves.m_nCurrent < count ? moves.m_nCurrent : 0;
    if (slot < moves.m_nDone) return 0x808080;
    if (slot > current) return 0x000000;
    return moves.m_nDone < moves.m_nCurrent ? 0xFF8000 : 0x008000;
}

void SetStatusText(const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(DisplayLock);
    g_StatusMessage = text;
    g_bStatusMessageShown = true;
    g_bShowHeuristicNames = false;
    g_ProgressLines.clear();
}

namespace {
std::string g_sCommandEndStatus; // under DisplayLock
} // namespace

void SetCommandEndStatusText(const std::string& text) {
    {
        std::lock_guard<std::recursive_mutex> lock(DisplayLock);
        SetStatusText(text);
        g_sCommandEndStatus = text;
    }
    RequestRepaint();
}

void ClearCommandEndStatusText() {
    {
        std::lock_guard<std::recursive_mutex> lock(DisplayLock);
        const bool shown = !g_sCommandEndStatus.empty() && g_StatusMessage == g_sCommandEndStatus;
        g_sCommandEndStatus.clear();
        if (!shown) return;
        SetStatusText(std::string());
    }
    RequestRepaint();
}

std::string GetStatusText() {
    std::lock_guard<std::recursive_mutex> lock(DisplayLock);
    return g_StatusMessage;
}

void ShowNextProgressReportAtOnce() {
    std::lock_guard<std::recursive_mutex> lock(DisplayLock);
    g_bAnyProgressReport = false;
}

void ResetEngineProgress() {
    std::lock_guard<std::recursive_mutex> lock(DisplayLock);
    g_ThreadOrdinals.clear();
    g_bAnyProgressReport = false;
    g_nLastProgressReport = 0;
    g_nHoveredLine = -1;
    g_ProgressLines.clear();
    g_RootMoves = TRootMovesSnapshot{};
}

void OnEngineProgress(TChessboard* node, const void* key) {
    std::lock_guard<std::recursive_mutex> display(DisplayLock);
    std::lock_guard<std::mutex> textLock(g_csProgressText);
    TChessProblem* current = CurrentProblem();
    if (!node) {
        if (current) g_ThreadOrdinals[current->m_nId].erase(key);
        return;
    }
    TChessProblem* problem = node->m_pProblem;
    if (!problem || problem != current) return;

    const uint64_t now = platform::TickCount64();
    const bool due = !g_bAnyProgressReport || now - g_nLastProgressReport >= kReportIntervalMs;
    if (g_nWatchedThread == -1 && !due) return;

    // The thread's ordinal as the user sees it.
    const TSearchData* data = node->m_pSearchData;
    // A thread is known by its node stack, which is what a finished thread reports.
    const void* threadKey = data ? static_cast<const void*>(data->m_pStack) : nullptr;
    auto& ordinals = g_ThreadOrdinals[problem->m_nId];
    bool repaintWindow = false;
    int ordinal = 0;
    if (data && node->m_nPlies != node->m_nRootPlies) {
        const int h = data->m_shThreadNo;
        const uint64_t b = data->m_nThreadsPerLevel;
        const int m = problem->m_nMultithreadingLevels;
        const uint64_t f = uint64_t(LevelFanOut(*node));
        const uint64_t k = m <= 2 ? b : b * PowerOf(std::min<uint64_t>(f, 64) + 1, m - 2);
        const int levelOrdinal = (m >= 2 && uint64_t(h) >= k) ? int(h - k + 1) : 0;
        auto it = ordinals.find(threadKey);
        if (it == ordinals.end()) {
            const int knownThreads = int(ordinals.size()) + 1;
            ordinals[threadKey] = m >= 2 ? levelOrdinal : knownThreads;
            repaintWindow = ordinals.size() == 1;
        } else if (m >= 2 && it->second != 0 && it->second != levelOrdinal) {
            ordinals.erase(it);
            repaintWindow = ordinals.size() == 1;
            if (uint64_t(h) >= k) ordinals[threadKey] = levelOrdinal;
        }
        auto found = ordinals.find(threadKey);
        ordinal = found == ordinals.end() ? 0 : found->second;
    }
    if (g_nWatchedThread != -1 && ordinal != g_nWatchedThread) return;
    if (data) g_nPauseThreadNo = data->m_shThreadNo;
    if (!due) return;
    if (node->m_nPlies != node->m_nRootPlies) {
        g_nLastProgressReport = now;
        g_bAnyProgressReport = true;
    }

    // The problem's own progress text: the one the report brings, else what
    // the running solve has found so far ("Solutions found so far: ...").
    g_ProblemProgressText =
        key ? static_cast<const char*>(key) : platform::WideToUtf8(solve::FoundSoFarText(problem->m_nId));
    g_bStatusMessageShown = false;
    g_nProgressProblemId = problem->m_nId;
    CollectCurrentLine(*node);
    g_ProgressLines = g_vCurrentLine;
    g_nActiveHeuristics.store(GetEffectiveHeuristics(*node), std::memory_order_relaxed);
    g_HeuristicNames = HeuristicNameFields(g_nActiveHeuristics.load(std::memory_order_relaxed), node);
    g_nPassNumber = node->m_nRelaxStage;
    g_nPassLetter = data ? data->m_nRelaxationCount : 0;
    g_nTempRegisterElements = problem->m_TempRegister.GetElementsIn();
    g_fProgressPercent = problem->m_fProgressPercent.load(std::memory_order_relaxed);
    g_nNodeCount = int64_t(problem->m_nNodes.load(std::memory_order_relaxed));
    if (data) SetPeekedSearchData(const_cast<TSearchData*>(data));

    if (g_nHoveredLine >= 0) {
        if (size_t(g_nHoveredLine) >= g_ProgressLines.size()) {
            g_nHoveredLine = -1;
        } else {
            std::copy(std::begin(g_ProgressLines[size_t(g_nHoveredLine)].m_aBoard),
                      std::end(g_ProgressLines[size_t(g_nHoveredLine)].m_aBoard), g_HoveredLineBoard);
            if (data) SnapshotLevelMoves(*data, g_ProgressLines[size_t(g_nHoveredLine)], *problem);
        }
    }
    (void)repaintWindow; // the window repaints as a whole either way
    RequestRepaint();
}

bool ProgressOfCurrentProblem() {
    std::lock_guard<std::recursive_mutex> lock(DisplayLock);
    return g_nProgressProblemId != 0 && g_nProgressProblemId == CurrentProblemId.load();
}

void SetPeekedSearchData(TSearchState* data) { g_pPeekedSearchData.store(data); }

TSearchState* RedirectPeekedSearchData(TSearchState* oldData, TSearchState* newData) {
    TSearchState* seen = g_pPeekedSearchData.load();
    if (seen == oldData) seen = g_pPeekedSearchData.exchange(newData);
    return seen;
}

bool HitTestProgressPanel(int x, int y) {
    std::lock_guard<std::recursive_mutex> lock(DisplayLock);
    TRect strip = kProgressStrip;
    if (g_bProgressPanelEnlarged.load()) {
        const TChessboard* shown = GetShownBoard();
        strip.bottom += ProgressStripGrowth(shown ? shown->m_nRootPlies : 0);
    }
    const int16_t oldLine = g_nHoveredLine;
    const bool oldNames = g_bShowHeuristicNames;
    if (!IsPointInRect(strip, x, y)) {
        g_bShowHeuristicNames = false;
        g_nHoveredLine = -1;
        if (oldLine != -1 || oldNames) RequestRepaint();
        return false;
    }
    const int rx = x - strip.left, ry = y - strip.top;
    const TRect pass{g_aPassFieldRect[0], g_aPassFieldRect[1], g_aPassFieldRect[2], g_aPassFieldRect[3]};
    if (IsPointInRect(pass, rx, ry)) {
        g_nHoveredLine = -1;
        if (g_nActiveHeuristics.load() != 0) g_bShowHeuristicNames = true;
        if (oldLine != g_nHoveredLine || oldNames != g_bShowHeuristicNames) RequestRepaint();
        return false;
    }
    g_bShowHeuristicNames = false;
    g_nHoveredLine = -1;
    bool boardChanged = false;
    for (size_t i = 0; i < g_ProgressLines.size(); ++i) {
        const auto& r = g_ProgressLines[i].m_aRect;
        if (IsPointInRect(TRect{r[0], r[1], r[2], r[3]}, rx, ry)) {
            g_nHoveredLine = int16_t(i);
            if (!std::equal(std::begin(g_ProgressLines[i].m_aBoard), std::end(g_ProgressLines[i].m_aBoard),
                            g_HoveredLineBoard)) {
                std::copy(std::begin(g_ProgressLines[i].m_aBoard), std::end(g_ProgressLines[i].m_aBoard),
                          g_HoveredLineBoard);
                boardChanged = true;
            }
            break;
        }
    }
    if (oldLine != g_nHoveredLine || boardChanged || oldNames) RequestRepaint();
    return true;
}

std::string PassFieldText(const TChessProblem* problem) {
    std::string text = "Pass " + std::to_string(g_nPassNumber);
    if (g_nPassNumber < 2 && g_nPassLetter) text += char('a' + g_nPassLetter);
    if (g_nActiveHeuristics.load(std::memory_order_relaxed)) text += " SH(" + FormatHexH() + ")";
    text += " ";
    const uint8_t safe = problem ? problem->m_bSafeMode.load(std::memory_order_relaxed) : 0;
    if (safe != 0 && safe == QuickMode.load()) text += "Safe mode ON ";
    return text;
}

std::string ResourcesFieldText(const TChessProblem* problem) {
    std::string text = TempRegisterEstimateText(g_nTempRegisterElements);
    if (const uint64_t held = GetRegisterMemoryUse()) text += " GR=" + FormatMemorySize(held);
    if (!problem || problem->m_nSchedulerLevels == 0) return text;
    // After the driver changed the worker count, the count before the change
    // is the layout shown when it is the smaller one.
    int rootThreads = problem->m_nBoardThreads;
    if (const uint32_t before = problem->GetRootMoveThreadCount(); before != 0 && int(before) < rootThreads)
        rootThreads = int(before);
    const int finished = problem->m_nFinishedWorkers.load(std::memory_order_relaxed);
    text += " Thrds=" + std::to_string(std::max(0, rootThreads - finished));
    const int perLevel =
        problem->m_nThreads == 0 || problem->m_nThreads >= rootThreads ? rootThreads : problem->m_nThreads;
    for (int level = 1; level < problem->m_nMultithreadingLevels; ++level)
        text += "*" + std::to_string(perLevel);
    if (const uint32_t extra = g_nSchedulerThreads.load(std::memory_order_relaxed))
        text += "+" + std::to_string(extra);
    return text;
}

bool ProgressFiguresShown() { return g_nSchedulerThreads.load(std::memory_order_relaxed) == 0; }

std::vector<THeuristicNameField> HeuristicNameFields(uint32_t word, const TChessboard* node) {
    constexpr uint32_t kBlue = 0x0000FF, kPreliminary = 0xFF4500, kNoVerify = 0xC8C8C8, kPartly = 0xC8C8FF;
    const TSearchData* data = node ? node->m_pSearchData : nullptr;
    const bool forcedMate = (word & SH_FINDFORCEDMATE) != 0;
    const bool preliminary = forcedMate && data && data->m_bFFMPreliminary;
    std::set<uint32_t> bits;
    GetSpecialHeuristicSet(word, bits);
    std::vector<THeuristicNameField> fields;
    for (const uint32_t bit : bits) {
        std::string name = GetSpecialHeuristicName(bit);
        const std::string params = GetSpecialHeuristicParams(bit, node);
        if (!params.empty()) name += "(" + params + ")";
        if (name == "SH_KEEPKINGONTHEEDGE(strict)" || name == "SH_KEEPKINGONTHEEDGE(STRICT)")
            name = "SH_DONTLETKINGMOVE";
        else if (name == "SH_KEEPKINGONTHEEDGE(ALMOST_STRICT)")
            name = "SH_DONTLETKINGMOVE(excptns)";
        uint32_t colour = kBlue;
        if (preliminary) {
            if (bit == SH_FINDFORCEDMATE || bit == SH_KEEPKINGWITHINEXTEDGE) colour = kPreliminary;
        } else if (forcedMate && bit != SH_FINDFORCEDMATE && data) {
            if (data->m_nVerifyHeuristics == 0)
                colour = kNoVerify;
            else if (data->m_nVerifyHeuristics < 0 && !data->m_bFFMCustom)
                colour = kPartly;
        }
        fields.push_back({name, colour});
    }
    return fields;
}

std::string TempRegisterEstimateText(uint32_t elements) {
    const uint64_t megabytes = uint64_t(double(elements) * 96 * 1.36986301369863) >> 20;
    char text[32];
    if (megabytes < 1000)
        std::snprintf(text, sizeof text, "TR=%dMB", int(megabytes));
    else
        std::snprintf(text, sizeof text, "TR=%0.1fGB", megabytes / 1024.0);
    return text;
}

void GeneratorProgressCallback(int16_t moves, double percent, bool boundFlag, int16_t lowerBound) {
    std::string text;
    {
        // The generator fills the problem's temporary register and sends no
        // engine reports: the strip's count is taken here.
        std::lock_guard<std::recursive_mutex> lock(DisplayLock);
        if (const TChessProblem* problem = CurrentProblem())
            g_nTempRegisterElements = problem->m_TempRegister.GetElementsIn();
        text = TempRegisterEstimateText(g_nTempRegisterElements);
    }
    if (const uint64_t held = GetRegisterMemoryUse()) text += " GR=" + FormatMemorySize(held);
    char line[160];
    if (lowerBound < 0)
        std::snprintf(line, sizeof line, " Searching for #%d%s: %0.2f%%", moves, boundFlag ? " (b)" : "", percent);
    else
        std::snprintf(line, sizeof line, " Searching for #%d%s (of at least #%d) : %0.2f%%", moves,
                      boundFlag ? " (b)" : "", lowerBound, percent);
    SetStatusText(text + line);
    RequestRepaint();
    if (EngineThreadCount.load() == 1) platform::Ui().PumpMessages();
}

void SetProblemClockTimer(uint32_t problemId, bool on) {
    if (on)
        platform::Ui().StartTimer(kClockTimerBase + int(problemId), 1000);
    else
        platform::Ui().StopTimer(kClockTimerBase + int(problemId));
}

void ProblemClockTimerProc(uint32_t problemId) {
    int seconds;
    {
        std::lock_guard<std::mutex> lock(g_csProblemClock);
        seconds = ++g_ProblemSeconds[problemId];
    }
    if (problemId == CurrentProblemId.load()) DrawElapsedTime(seconds);
}

bool ResetProblemClock(uint32_t problemId) {
    std::lock_guard<std::mutex> lock(g_csProblemClock);
    g_ProblemSeconds[problemId] = 0;
    return g_bRegressionRunning.load();
}

int ProblemClockSeconds(uint32_t problemId) {
    std::lock_guard<std::mutex> lock(g_csProblemClock);
    auto it = g_ProblemSeconds.find(problemId);
    return it == g_ProblemSeconds.end() ? 0 : it->second;
}

std::string ShowProblemClock(uint32_t problemId) {
    std::string text = FormatElapsedTime(ProblemClockSeconds(problemId));
    std::lock_guard<std::recursive_mutex> lock(DisplayLock);
    g_sClockText = text;
    return text;
}

std::string DrawElapsedTime(int seconds) {
    std::string text = FormatElapsedTime(seconds);
    {
        std::lock_guard<std::recursive_mutex> lock(DisplayLock);
        g_sClockText = text;
    }
    RequestRepaint();
    return text;
}

std::string ClockText() {
    std::lock_guard<std::recursive_mutex> lock(DisplayLock);
    return g_sClockText;
}

} // namespace shell
