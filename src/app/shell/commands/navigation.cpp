#include "app/shell/commands/navigation.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <memory>
#include <thread>

#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/menu_state.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "app/solve/board_checks.h" // Calls up: the window's checks of boards and of the collection.
#include "app/solve/result_texts.h" // Calls up: the count of the move animations running.
#include "app/solve/solve_control.h" // Calls up: solve control asks before quitting while solves run.
#include "chess/board/board.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "globalreg/store/register_list.h"
#include "online/tablebase_cache.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
#include "services/options.h"

namespace shell {

namespace {

bool g_bNavigating = false;
std::string g_sKeptFindText;

// Clears the navigation mark on every way out.
struct TNavigationGuard {
    bool m_bEntered = false;
    TNavigationGuard() {
        std::lock_guard<std::mutex> lock(NavigationLock);
        if (g_bNavigating) return;
        g_bNavigating = m_bEntered = true;
    }
    ~TNavigationGuard() {
        if (!m_bEntered) return;
        std::lock_guard<std::mutex> lock(NavigationLock);
        g_bNavigating = false;
    }
};

const char* NavQuestionCaption() { return PickText("Pytanie", "Question", "Питання"); }

// The questions before the current problem is left: kGoOn, kDiscarded (the
// unsaved new problem was dropped and the last one is current) or kCancelled.
int LeaveCurrentProblem(bool goTo) {
    // An open description or comment box writes into the current problem:
    // it is closed with its text kept before another problem becomes current.
    CloseDescriptionEdit(false);
    CloseCommentEdit(false);
    if (goTo) g_bDetailsTabSelected = false;
    bool noDiscard = false;
    if (IsCurrentProblemSolving() && goTo && bNumberComboOpen.load()) {
        noDiscard = true; // every item highlighted in the number box moves here: no question each time
    } else if (IsCurrentProblemSolving()) {
        const platform::Answer answer = platform::Ui().AskYesNoCancel(
            PickText("Nawigacja pomiędzy problemami", "Navigation between problems", "Навігація між проблемами"),
            PickText("Trwa poszukiwanie mata. Czy chcesz przerwać trwające zadanie?",
                     "Search for mate pending. Do you want to stop this task?",
                     "Пошук мату на розгляді. Ви хочете припинити це завдання?"));
        if (answer == platform::Answer::Cancel) return kCancelled;
        if (answer == platform::Answer::Yes)
            StopSolving();
        else
            noDiscard = true; // the solve goes on: the problem must not be reverted
    }
    if (!noDiscard) {
        SetStatusText(PickText("Usuwanie danych tymczasowych z pamięci...", "Removing temporary data from memory...",
                               "Видалення тимчасових даних з пам'яті..."));
        RepaintNow(); // on screen while the register is emptied
        if (TChessProblem* problem = CurrentProblem()) {
            problem->m_TempRegister.Clear(0);
            problem->ClearObservedPositions();
        }
        if (!IsAnyProblemSolving()) {
            std::lock_guard<std::recursive_mutex> display(DisplayLock);
            UnloadRegisterParts(false);
        }
        SetStatusText(std::string());
        RequestRepaint(); // the text shown while the register was emptied goes, whatever comes next
    }
    if (goTo) bSetupMode = false;
    const int saved = AskToSaveChanges(noDiscard);
    if (saved == kCancelled) return kCancelled;
    // The find's own line comes back only once the move is sure: the problem
    // it moves to is the one it names (also while the solve left goes on).
    if (goTo) SetStatusText(g_sKeptFindText);
    return saved;
}

bool IsProblemInCollection(int32_t id) {
    // The regression test navigates on its own thread.
    std::lock_guard<std::mutex> lock(OpenCollection().m_csLock);
    return id > 0 && OpenCollection().m_mapProblems.count(uint32_t(id)) != 0;
}

// A move being played puts its position on the shown board: the window waits
// for it to stand before another problem is shown, painting and serving the
// animating thread meanwhile. The user's keys and clicks wait with it: typed
// during the move they belong to the problem being reached, and run on the
// problem being left they would start its solve or paste into it. The auto-play
// of the main variant ends first, so that the move starts no further solve of
// the problem left. An animation of this thread (events reached inside one)
// ends only after the wait: it is not waited for.
void StopAutoPlayAndWaitForMoveBeingPlayed() {
    g_bShowMainVariantAfterSolve = 0;
    while (solve::g_nAnimationCounter.load() > solve::OwnAnimationCount()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        platform::Ui().PumpMessagesExceptInput();
    }
}

// A new problem with the two kings on e1 and e8, entered after the last id
// and shown; the history gets it when record is set.
void EnterNewProblem(bool record) {
    auto& problems = OpenCollection().m_mapProblems;
    auto problem = std::make_unique<TChessProblem>();
    problem->m_nId = uint32_t(std::max(solve::GetLastProblemId(), 0) + 1);
    TChessboard* board = problem->GetStartBoard();
    std::memset(board->m_aBoard, 0, sizeof board->m_aBoard);
    board->m_aBoard[4] = 0x41;
    board->m_aBoard[60] = 0x81;
    try {
        SetStartPosition(*board, problem->m_nPlies, true, nullptr);
    } catch (...) {
    }
    const uint32_t id = problem->m_nId;
    {
        std::lock_guard<std::mutex> lock(OpenCollection().m_csLock);
        problems[id] = std::move(problem);
    }
    ClearEditHistory();
    CurrentProblemId = id;
    if (record) PushNavigationHistory(id);
    ShowProblemPosition(problems[id]->GetStartBoard(), false, false);
    bSetupMode = true;
    TakeSavedProblemState(true);
    RequestRepaint();
}

// The problem that became current is shown: its played position, or its
// start board set up anew.
void ShowCurrentProblem(bool clearProgress) {
    TChessProblem* problem = CurrentProblem();
    if (!problem) {
        std::lock_guard<std::recursive_mutex> display(DisplayLock);
        SetShownBoard(nullptr);
        return;
    }
    ShowProblemClock(problem->m_nId); // its own time, not the one of the problem left
    TChessboard* played = problem->m_pCurrentNode;
    if (problem->m_nType == 4 || (played && played != problem->GetStartBoard())) {
        ShowProblemPosition(played ? played : problem->GetStartBoard(), false, false);
        return;
    }
    TChessboard* start = problem->GetStartBoard();
    ShowProblemPosition(start, false, false);
    try {
        SetStartPosition(*start, start->m_nRootPlies, true, nullptr);
    } catch (...) {
    }
    if (ShowMainVariant.load() && RecountPosition(*start, false)) DisplayMainVariant(false, true, false, clearProgress);
}

void BecomeCurrent(uint32_t id, bool record) {
    ClearEditHistory();
    CurrentProblemId = id;
    if (record && id != 0) PushNavigationHistory(id);
    TakeSavedProblemState(false);
}

} // namespace

void GoToProblem(int32_t target, bool byId, bool record, bool clearProgress) {
    // The find's line belongs to this one move only, made or declined.
    struct TKeptTextEnd {
        ~TKeptTextEnd() { g_sKeptFindText.clear(); }
    } keptTextEnd;
    TNavigationGuard guard;
    if (!guard.m_bEntered) return;
    // A number that names no problem (one deleted since it was listed) would
    // leave the window with no problem at all: the current one stays.
    if (byId && !IsProblemInCollection(target)) return;
    const int left = LeaveCurrentProblem(true);
    if (left == kCancelled) return;
    // Dropping the new problem put the last one on the board: a step by
    // direction has its answer there; a chosen problem is still to be reached.
    if (left == kDiscarded && !byId) return;
    if (byId && !IsProblemInCollection(target)) {
        // The dropped new problem was the one asked for.
        SetStatusText(std::string());
        RefreshUI();
        RequestRepaint();
        return;
    }
    StopAutoPlayAndWaitForMoveBeingPlayed();
    if (!byId) {
        // The small boxes belong to the problem left.
        CloseProblemNumberCombo();
        CloseTagCombo();
        CloseVariantNameCombo();
    }
    auto& problems = OpenCollection().m_mapProblems;
    const uint32_t current = CurrentProblemId.load();
    if (byId) {
        if (uint32_t(target) != current) {
            CurrentProblemId = uint32_t(target);
            if (record) PushNavigationHistory(uint32_t(target));
            ClearEditHistory(); // its steps are the last problem's: an undo would put them here
        }
        TakeSavedProblemState(false);
    } else if (target < 0) {
        if (problems.empty()) return;
        auto it = problems.find(current);
        const uint32_t id = (it == problems.end() || it == problems.begin()) ? problems.rbegin()->first
                                                                             : std::prev(it)->first;
        BecomeCurrent(id, record);
    } else {
        auto it = problems.find(current);
        if (it == problems.end()) return; // no current problem: nothing follows it
        auto next = std::next(it);
        if (next != problems.end()) {
            BecomeCurrent(next->first, record);
        } else {
            if (platform::AskYesNo(NavQuestionCaption(),
                                   PickText("To ostatni problem szachowy na tej liście.\nCzy chcesz utworzyć nowy?",
                                            "This is the last problem.\nDo you want to create a new one?",
                                            "Це остання проблема.\nВи хочете створити нову?")))
                EnterNewProblem(record);
            RefreshUI();
            return;
        }
    }
    ShowCurrentProblem(clearProgress);
    RefreshUI();
    RefitEnlargedWindow(); // the enlarged strip's height follows the new problem's length
    RequestRepaint();
}

void KeepFindTextForNavigation(const std::string& text) { g_sKeptFindText = text; }

void NewProblem() {
    TNavigationGuard guard;
    if (!guard.m_bEntered) return;
    if (LeaveCurrentProblem(false) == kCancelled) return;
    StopAutoPlayAndWaitForMoveBeingPlayed();
    const uint64_t resets = TablebaseAnswerResets();
    EnterNewProblem(true);
    RefitEnlargedWindow();
    // Showing it reset the online answers and started its lookup, which reads
    // them: they are emptied no second time under it, only read where that
    // was left out (no lookups wanted, or the problem not taken as a new one).
    bool fileRead = false;
    const bool reset = TablebaseAnswerResets(&fileRead) != resets;
    if (!reset && !IsAnyProblemSolving()) ClearLiChessCache();
    if (TChessProblem* problem = CurrentProblem();
        problem && !(reset && fileRead) && HasTablebaseMaterial(*problem->GetStartBoard()))
        ReadLiChessCacheFile(nullptr, problem->GetStartBoard(), true);
    RefreshUI();
}

void GoBackInHistory() {
    uint32_t id = 0;
    {
        std::lock_guard<std::mutex> nav(NavigationLock);
        if (NavigationPosition <= 0 || NavigationPosition > int(NavigationHistory.size())) return;
        id = NavigationHistory[size_t(--NavigationPosition)];
    }
    GoToProblem(int32_t(id), true, false, true);
}

void GoForwardInHistory() {
    uint32_t id = 0;
    {
        std::lock_guard<std::mutex> nav(NavigationLock);
        if (NavigationPosition < 0 || NavigationPosition + 1 >= int(NavigationHistory.size())) return;
        id = NavigationHistory[size_t(++NavigationPosition)];
    }
    GoToProblem(int32_t(id), true, false, true);
}

bool CanCloseProgram() {
    if (AskToSaveChanges(false) == kCancelled) return false;
    return solve::ConfirmQuitWhileSolving();
}

bool TogglePositionSetup() {
    TChessProblem* problem = CurrentProblem();
    if (!problem) return false;
    TChessboard* start = problem->GetStartBoard();
    const bool switchingOff = bSetupMode.load() && GetShownBoard() == start;
    if (IsCurrentProblemSolving()) {
        platform::ShowMessageBox(PickText("Informacja", "Information", "Інформація"),
                                 PickText("Narzędzie niedostępne podczas analizy pozycji",
                                          "The tool is unavailable when engine is analysing a position",
                                          "Інструмент недоступний, коли двигун аналізує позицію "),
                                 platform::MessageKind::Information);
        return !switchingOff;
    }
    if (switchingOff) {
        bool accepted = true;
        try {
            SetStartPosition(*start, uint16_t(((problem->m_nPlies + 1) & ~1) - 1), true, nullptr);
        } catch (...) {
            accepted = false;
            std::string text;
            try {
                throw;
            } catch (const std::wstring& wide) {
                text = platform::WideToUtf8(wide);
            } catch (const std::string& narrow) {
                text = narrow;
            } catch (const std::exception& error) {
                text = error.what();
            } catch (...) {
            }
            platform::ShowMessageBox(PickText("Błąd", "Error", "Помилка"), text, platform::MessageKind::Warning);
        }
        bSetupMode = false;
        problem->m_ResultRegister.SetProblemIdentity(start->m_aBoard);
        SetStatusText("");
        RefreshUI();
        RequestRepaint();
        LookUpShownPosition(*start); // the accepted position's online answer
        return accepted;
    }
    bSetupMode = true;
    ClearRedoList(-1);
    if (problem->m_nType == 4) {
        TChessboard* played = problem->m_pCurrentNode;
        if (platform::Ui().AskOkCancel(
                PickText("Pytanie", "Question", "Питання"),
                PickText("Czy na pewno chcesz zacząć edytować bieżącą pozycję?\n(zapis dotyczczas wykonanych "
                         "posunięć zostanie w takim przypadku utracony)",
                         "Do you really want to start editting current position?\n(all the moves made so far will "
                         "be lost in such case)",
                         "Ви дійсно хочете почати редагувати поточну позицію?\n(в такому випадку всі зроблені "
                         "кроки буде втрачено)"))) {
            if (played && played != start) std::memcpy(start->m_aBoard, played->m_aBoard, 64);
            try {
                RecountPosition(*start, true);
            } catch (...) {
            }
            ShowProblemPosition(start, false, true);
        }
    } else {
        ShowProblemPosition(start, false, true);
    }
    ShowPositionInfo(*start); // what the men on the board and the precalculated data say
    RefreshUI();
    RequestRepaint();
    return false;
}

void ShowThreadsHelp() {
    platform::ShowMessageBox(
        PickText("Informacja", "Information", "Інформація"),
        PickText(
            "Naciśnij u dołu niebieski przycisk ze szpulką, aby zmniejszyć liczbę wątków lub u góry, aby zwiększyć "
            "liczbę wątków, w których  szukany będzie mat.\n\nLiczba wątków będzie miała kolor pomarańczowy, jeśli "
            "będzie zgodna z ilością procesorów/rdzeni w Twoim komputerze.\nKolor zielony oznaczać będzie, że liczba "
            "wątków jest mniejsza niż liczba rdzeni, więc poszukiwanie mata nie zabierze całej mocy procesora (może "
            "to nieco zakłócać włączony scheduler; wtedy lepiej posłużyć się koligacją procesorów: menu "
            "Priorytet).\n\nOtwórz okno opcji programów, aby móc także dostosować ilość poziomów analizy "
            "wielowątkowej (standardowo takie rozgałęzienie jest wykonywane tylko dla pierwszego ruchu, chyba że "
            "komputer posiada przynajmniej sześciordzeniowy procesor - wtedy wybierane są domyślnie dwa poziomy "
            "wielowątkowej analizy)",
            "Click the button with the thread icon at its bottom to decrease number of engine threads or at its top "
            "in order to increase number of engine threads.\n\nOpen Options dialog box to be able to change also "
            "number of levels of multithreading (by default only various possibilities of the first move are "
            "analyzed in parallel, unless your processor has at least 6 cores - in such case two levels of "
            "multithreading are selected by default)",
            "Натисніть кнопку зі значком потоку внизу, щоб зменшити кількість потоків двигуна, або у верхній "
            "частині, щоб збільшити кількість потоків двигуна.\n\nВідкрийте діалогове вікно параметрів, щоб мати "
            "можливість змінити також кількість рівнів багатопоточності (за замовчуванням Паралельно аналізуються "
            "лише різні можливості першого ходу, якщо ваш процесор не має принаймні 6 ядер - у такому випадку за "
            "замовчуванням вибираються два рівні багатопоточності)"),
        platform::MessageKind::Information);
}

} // namespace shell
