#include "app/shell/window_state.h"

#include <thread>

#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/open_boxes.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/progress_state.h"
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "platform/prompt.h"
#include "problems/problem.h"
#include "services/options.h"

namespace shell {

std::recursive_mutex DisplayLock;

namespace {
std::atomic<TChessboard*> g_pShownBoardState{nullptr};
std::atomic<TRepaintHook> g_pfnWindowRepaint{nullptr};
std::atomic<TRepaintHook> g_pfnWindowRepaintNow{nullptr};
} // namespace

TProblemCollection& OpenCollection() {
    static TProblemCollection collection;
    return collection;
}

std::atomic<uint32_t> CurrentProblemId{0};

TChessProblem* CurrentProblem() {
    const uint32_t id = CurrentProblemId.load();
    if (id == 0) return nullptr;
    // Solving threads and the regression test ask too, while the window may be
    // entering a problem under the collection's lock.
    TProblemCollection& collection = OpenCollection();
    std::lock_guard<std::mutex> lock(collection.m_csLock);
    auto it = collection.m_mapProblems.find(id);
    return it == collection.m_mapProblems.end() ? nullptr : it->second.get();
}

TChessboard* GetShownBoard() { return g_pShownBoardState.load(std::memory_order_acquire); }
void SetShownBoard(TChessboard* board) { g_pShownBoardState.store(board, std::memory_order_release); }

// The shown board is let go under the display lock: an online answer or a
// paint on another thread reads it under that lock, and must find it or none,
// never a board of a problem freed meanwhile.
void ReplaceOpenCollection(TProblemCollection& fresh) {
    std::lock_guard<std::recursive_mutex> display(DisplayLock);
    std::lock_guard<std::mutex> lock(OpenCollection().m_csLock);
    SetShownBoard(nullptr);
    OpenCollection().m_mapProblems.swap(fresh.m_mapProblems);
    OpenCollection().m_bLoadIncomplete = fresh.m_bLoadIncomplete;
    OpenCollection().m_sLoadError = fresh.m_sLoadError;
}

std::atomic<bool> bSetupMode{false};
std::atomic<bool> g_bBoardFlipped{false};
std::atomic<bool> g_bProgressPanelEnlarged{false};
std::atomic<int> g_nFrameExtra{0};
std::atomic<bool> g_bReplacingShownBoard{false};
std::atomic<bool> g_bRemainingMovesNumbering{false};
std::atomic<bool> g_bStartupDone{false};
std::atomic<bool> g_bPaintedOnce{false};
std::atomic<bool> g_bFirstPaintDone{false};
std::atomic<bool> g_bRegressionRunning{false};
std::set<std::wstring> ThemeNameLookup[3];
std::vector<uint32_t> NavigationHistory;
int NavigationPosition = -1;
std::mutex NavigationLock;

std::atomic<bool> g_bScalingDetected{false};
std::atomic<bool> g_bScalingWarningShown{false};

void CheckScalingWarning() {
    if (!g_bScalingDetected.load() || g_bScalingWarningShown.load() || ScalingWarningDismissed.load()) return;
    g_bScalingWarningShown = true;
    const bool again = platform::AskYesNo(
        PickText("Informacja", "Information", "Інформація"),
        PickText("Wygląda na to, że włączone jest niestandardowe skalowanie ekranu (czyli niestandardowe powiększenie "
                 "elementów na względnie małym wyświetlaczu dużej rozdzielczości, ażeby były one lepiej "
                 "widoczne).\n\nNiestandardowe skalowanie może czasami powodować problemy w użyciu tego programu. W "
                 "takim przypadku zaleca się przełączenie na standardowe skalowanie lub całkowite wyłączenie "
                 "skalowania (redukcja do 100%) w ustawieniach ekranu.\n\nWybierz 'Nie', aby zapobiec ponownemu "
                 "wyświetleniu się tego komunikatu.",
                 "It looks like non-standard display scaling is on (it is a non-standard enlargement of displayed "
                 "elements on relatively small monitors with high resolution to make them more visible).\n\n"
                 "Non-standard scaling can occassionally cause display problems in this program. If you experience "
                 "such problems, it is recommended to switch to standard scaling or set scaling off (reduce to 100%) "
                 "in display settings.\n\nSelect 'No' to prevent displaying this message again.",
                 "Схоже, увімкнено нестандартне масштабування відображення (це нестандартне збільшення "
                 "відображуваних елементів на відносно невеликих моніторах із високою роздільною здатністю, щоб "
                 "зробити їх більш видимими).\n\nНестандартне масштабування може іноді викликати проблеми з "
                 "відображенням у цій програмі . Якщо у вас виникають такі проблеми, рекомендується перейти до "
                 "стандартного масштабування або вимкнути масштабування (зменшити до 100%) у налаштуваннях "
                 "дисплея.\n\nВиберіть «Ні», щоб запобігти повторному відображенню цього повідомлення."));
    if (!again) {
        ScalingWarningDismissed = 1;
        WriteOptionsKey(GetStartDirectory() + "/options.ini", "ScalingWarningDismissed", "1");
    }
}

void SetRepaintHook(TRepaintHook hook) { g_pfnWindowRepaint.store(hook); }
void SetRepaintNowHook(TRepaintHook hook) { g_pfnWindowRepaintNow.store(hook); }
void RepaintNow() {
    if (TRepaintHook hook = g_pfnWindowRepaintNow.load())
        hook();
    else
        RequestRepaint();
}
void RequestRepaint() {
    if (TRepaintHook hook = g_pfnWindowRepaint.load()) hook();
}

void ResetWindowState() {
    std::lock_guard<std::recursive_mutex> lock(DisplayLock);
    ResetPointerState();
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
    g_bScalingDetected = false;
    g_bScalingWarningShown = false;
    g_bPaintedOnce = false;
    g_bFirstPaintDone = false;
    for (auto& names : ThemeNameLookup) names.clear();
    ClearAllRedoLists();
    ResetOpenBoxes();
    CollectionTagSet.clear();
    g_bShowMainVariantAfterSolve = 0;
    AnimationState = 0;
    g_bRegressionRunning = false;
    g_nProgressProblemId = 0;
    std::lock_guard<std::mutex> nav(NavigationLock);
    NavigationHistory.clear();
    NavigationPosition = -1;
}

} // namespace shell
