#include "app/shell/window_state.h"

#include "chess/board/board.h"
#include "problems/problem.h"

namespace shell {

std::recursive_mutex DisplayLock;

namespace {
std::atomic<TChessboard*> g_pShownBoardState{nullptr};
std::atomic<TRepaintHook> g_pfnWindowRepaint{nullptr};
} // namespace

TProblemCollection& OpenCollection() {
    static TProblemCollection collection;
    return collection;
}

std::atomic<uint32_t> CurrentProblemId{0};

TChessProblem* CurrentProblem() {
    const uint32_t id = CurrentProblemId.load();
    if (id == 0) return nullptr;
    auto& problems = OpenCollection().m_mapProblems;
    auto it = problems.find(id);
    return it == problems.end() ? nullptr : it->second.get();
}

TChessboard* GetShownBoard() { return g_pShownBoardState.load(std::memory_order_acquire); }
void SetShownBoard(TChessboard* board) { g_pShownBoardState.store(board, std::memory_order_release); }

std::atomic<bool> bSetupMode{false};
std::atomic<bool> g_bBoardFlipped{false};
std::atomic<bool> g_bProgressPanelEnlarged{false};
std::atomic<int> g_nFrameExtra{0};
std::atomic<bool> g_bReplacingShownBoard{false};
std::atomic<bool> g_bRemainingMovesNumbering{false};
std::atomic<bool> g_bStartupDone{false};
std::atomic<bool> g_bPaintedOnce{false};
std::atomic<bool> g_bFirstPaintDone{false};
std::atomic<int> g_nRunningSolves{0};
std::atomic<bool> g_bRegressionRunning{false};
std::atomic<bool> bSecondInstance{false};
std::set<std::wstring> ThemeNameLookup[3];
std::vector<uint32_t> NavigationHistory;
int NavigationPosition = -1;
std::mutex NavigationLock;

void SetRepaintHook(TRepaintHook hook) { g_pfnWindowRepaint.store(hook); }
void RequestRepaint() {
    if (TRepaintHook hook = g_pfnWindowRepaint.load()) hook();
}

void ResetWindowState() {
    std::lock_guard<std::recursive_mutex> lock(DisplayLock);
    SetShownBoard(nullptr);
    CurrentProblemId = 0;
    OpenCollection().m_mapProblems.clear();
    OpenCollection().m_sPath.clear();
    bSetupMode = false;
    g_bBoardFlipped = false;
    g_bProgressPanelEnlarged = false;
    g_nFrameExtra = 0;
    g_bReplacingShownBoard = false;
    g_bRemainingMovesNumbering = false;
    g_bStartupDone = false;
    g_bPaintedOnce = false;
    g_bFirstPaintDone = false;
    for (auto& names : ThemeNameLookup) names.clear();
    std::lock_guard<std::mutex> nav(NavigationLock);
    NavigationHistory.clear();
    NavigationPosition = -1;
}

} // namespace shell
