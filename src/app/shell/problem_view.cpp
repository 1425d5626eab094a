#include "app/shell/problem_view.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "app/shell/commands/solve_services.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/board/position_id.h"
#include "globalreg/engine_progress.h"
#include "online/tablebase_cache.h"
#include "problems/entry_writer.h"
#include "problems/problem.h"
#include "services/options.h"

namespace shell {

namespace {
std::string g_sSavedProblemEntry;
bool g_bProblemIsNew = false;
bool g_bSavedStateStale = false;
// The problem whose online answers the cache holds.
std::atomic<const TChessProblem*> g_pTablebaseProblem{nullptr};
// How often a newly shown problem had the answers in memory reset, and
// whether the last reset read its cache file.
uint64_t g_nTablebaseResets = 0;
bool g_bTablebaseFileRead = false;

std::string CurrentEntryText(bool& ok) {
    ok = false;
    TChessProblem* problem = CurrentProblem();
    if (!problem) return {};
    try {
        std::string text = ProblemEntryText(*problem, true);
        ok = true;
        return text;
    } catch (const std::exception&) {
        return {};
    }
}
} // namespace

void TakeSavedProblemState(bool isNew) {
    bool ok = false;
    g_sSavedProblemEntry = CurrentEntryText(ok);
    g_bProblemIsNew = isNew;
    g_bSavedStateStale = false;
}

// The whole entry as a save would write it is compared, not a list of chosen
// fields: an edit to the answer, the expected moves, the options or a comment
// must raise the save question too, or a discard would lose it unasked.
bool HasUnsavedChanges() {
    if (!CurrentProblem()) return false;
    if (g_bProblemIsNew || g_bSavedStateStale) return true;
    bool ok = false;
    const std::string now = CurrentEntryText(ok);
    // An entry that cannot be written any more has certainly changed.
    return !ok || now != g_sSavedProblemEntry;
}

void UpdateSavedProblemEntry() {
    bool ok = false;
    std::string text = CurrentEntryText(ok);
    if (ok) g_sSavedProblemEntry = std::move(text);
}

const std::string& SavedProblemEntryText() { return g_sSavedProblemEntry; }
bool IsSavedProblemNew() { return g_bProblemIsNew; }

void MarkSavedStateStale() { g_bSavedStateStale = true; }

int PushNavigationHistory(uint32_t id) {
    std::lock_guard<std::mutex> lock(NavigationLock);
    const size_t keep = size_t(NavigationPosition + 1);
    NavigationHistory.resize(keep, 0);
    NavigationHistory.push_back(id);
    NavigationPosition = int(NavigationHistory.size()) - 1;
    return NavigationPosition;
}

std::string GetStipulationText(const TChessProblem& problem) {
    switch (problem.m_nType) {
    case 1:
        return "#" + std::to_string((problem.m_nPlies + 1) / 2);
    case 2:
        return "s#" + std::to_string(problem.m_nPlies / 2);
    case 4:
        return {};
    default:
        throw std::string("Only mate problems (type=1) supported currently.");
    }
}

void OnTablebaseAnswer(const char* positionText, uint8_t found) {
    if (!positionText || found == 0) return;
    std::string fen;
    {
        std::lock_guard<std::recursive_mutex> lock(DisplayLock);
        const TChessboard* shown = GetShownBoard();
        if (!shown) return;
        char buffer[kFenBufferSize];
        fen = ToFEN(*shown, buffer, false);
    }
    // Only the shown board needs the display lock; the lookup thread holds it
    // no longer than that.
    std::string answer = positionText;
    for (std::string* text : {&fen, &answer})
        for (char& c : *text)
            if (c == ' ') c = '_';
    // The last field (the move number) is left out of the comparison.
    const size_t cut = answer.rfind('_');
    if (cut != std::string::npos) answer.resize(cut);
    if (fen.compare(0, answer.size(), answer) == 0) RequestRepaint();
}

namespace {
// A variant being played or the number box moving through the problems
// shows passing positions: they neither reset the online answers nor ask for them.
bool ShowingPassingPositions() { return VariantDisplayCount.load() > 0 || bNumberComboOpen.load(); }
} // namespace

void LookUpShownPosition(const TChessboard& board) {
    if (!ShowingPassingPositions()) StartLiChessLookupThread(&board, &OnTablebaseAnswer);
}

bool HasTablebaseMaterial(const TChessboard& board) {
    int men = 2; // the kings are not counted
    for (uint8_t n : board.m_aPieceCounts)
        men += n;
    return men <= 7;
}

void OnProblemSolveFinished(TChessProblem* problem, uint8_t /*threads*/) {
    if (!problem || problem != CurrentProblem()) return;
    {
        std::lock_guard<std::recursive_mutex> lock(DisplayLock);
        SetShownBoard(problem->GetStartBoard());
    }
    SetEngineProgressCallback(&OnEngineProgress);
}

uint64_t TablebaseAnswerResets(bool* fileRead) {
    if (fileRead) *fileRead = g_bTablebaseFileRead;
    return g_nTablebaseResets;
}

void ShowProblemPosition(TChessboard* board, bool clearReplacing, bool noLookup) {
    TChessProblem* problem = board ? board->m_pProblem : nullptr;
    const bool passing = ShowingPassingPositions();
    const bool fresh = problem != g_pTablebaseProblem.load() && !passing;
    if (problem) {
        auto& reg = problem->m_ResultRegister;
        // A register that never took a position has no files to read.
        const TChessboardRegisterItem none{};
        const bool hasIdentity = std::memcmp(&reg.m_IdentityBoard, &none, sizeof none) != 0;
        if (!reg.m_bNoFiles && !reg.m_bTemporary && hasIdentity) {
            reg.m_sPositionsFile = GetCspdbFileName(reg.m_Identity);
            reg.m_sResultFile = GetCpdbFileName(reg.m_Identity);
            reg.LoadFromFile();
            reg.LoadResultFile();
        }
        problem->m_bResultFilesPending.store(0, std::memory_order_relaxed);
    }
    {
        std::lock_guard<std::recursive_mutex> lock(DisplayLock);
        SetShownBoard(board);
        // A solve showing its problem's board as the user moves to another
        // leaves that other problem's played position alone.
        if (TChessProblem* current = CurrentProblem(); current && (!problem || problem == current)) {
            current->m_pCurrentNode = board;
            // A solve that rebuilds the problem's root hands the window's
            // progress back through this (it set the console's for itself);
            // written once, as a solve of the problem may be reading it.
            if (current->m_pfnOnBoardRebuilt != &OnProblemSolveFinished)
                current->m_pfnOnBoardRebuilt = &OnProblemSolveFinished;
        }
    }
    if (fresh && problem) {
        // The online answers of a new problem: the cache is kept only while solves use it.
        g_pTablebaseProblem = problem;
        if (problem->m_bIdle.load() != 0) {
            if (!IsAnyProblemSolving()) ClearLiChessCache();
            const TChessboard* start = problem->GetStartBoard();
            g_bTablebaseFileRead = LichessLevels.load() >= 0 && HasTablebaseMaterial(*start);
            if (g_bTablebaseFileRead) ReadLiChessCacheFile(nullptr, start, true);
            ++g_nTablebaseResets;
        }
    }
    if (clearReplacing) g_bReplacingShownBoard = false;
    RefreshUI();
    if (!noLookup && board) LookUpShownPosition(*board);
}

} // namespace shell
