#include "app/shell/commands/file_commands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "app/dialogs/find_problems.h" // up: an opened collection empties the find's text
#include "app/shell/commands/open_boxes.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/text_utilities.h"
#include "app/shell/window_layout.h"
#include "app/shell/window_state.h"
#include "app/solve/board_checks.h" // Calls up: the window's checks of boards and of the collection.
#include "chess/board/board.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"
#include "problems/collection_file.h"
#include "problems/problem.h"
#include "problems/text_helpers.h"
#include "services/options.h"

namespace shell {

std::set<std::wstring> CollectionTagSet;

namespace {

std::atomic<TWindowTitleHook> g_pfnWindowTitle{nullptr};

const char* QuestionCaption() { return PickText("Pytanie", "Question", "Питання"); }
const char* InformationCaptionText() { return PickText("Informacja", "Information", "Інформація"); }
const char* ErrorCaption() { return PickText("Błąd", "Error", "Помилка"); }

// What a failed save said beyond the file's name, asked from within its
// catch: why the file could not be written, or the writer's own message (an
// entry it refused before writing anything).
std::string SaveFailureDetail() {
    try {
        throw;
    } catch (const CollectionWriteError& e) {
        std::wstring reason = e.m_sReason;
        while (!reason.empty() && reason.front() == L'\n') reason.erase(0, 1);
        return platform::WideToUtf8(reason);
    } catch (const std::exception& e) {
        return platform::WideToUtf8(ErrorText(e));
    } catch (...) {
        return {};
    }
}

// Names the file: after a Save As the user must know which one failed; the
// reason follows, called from within the save's catch.
void ShowWriteError(const std::string& path) {
    const std::string detail = SaveFailureDetail();
    platform::ShowMessageBox(
        ErrorCaption(),
        PickText("Błąd zapisu do pliku", "Error writing to file", "Помилка запису у файл") +
            std::string(path.empty() ? "" : ":\n") + path + (detail.empty() ? "" : "\n\n" + detail),
        platform::MessageKind::Warning);
}

// Another program's work in the file is replaced only on a Yes.
bool ReplaceFileChangedOutside(const std::string& path) {
    return platform::AskYesNo(
        QuestionCaption(),
        PickText("Plik ", "The file ", "Файл ") + path +
            PickText(" został zmieniony przez inny program od czasu, gdy go tu odczytano.\n"
                     "Czy chcesz go zastąpić problemami z tego okna?\n\n"
                     "(Nie: nic nie zostanie zapisane, zmiany innego programu pozostaną w pliku. "
                     "Aby zachować także swoje, zapisz je do innego pliku: Plik... Zapisz jako.)",
                     " has been changed by another program since it was read here.\n"
                     "Do you want to replace it with the problems of this window?\n\n"
                     "(No writes nothing: the other program's changes stay in the file. "
                     "To keep yours as well, save them to another file: File... Save As.)",
                     " було змінено іншою програмою після того, як його тут прочитано.\n"
                     "Замінити його проблемами з цього вікна?\n\n"
                     "(Ні: нічого не буде записано, зміни іншої програми залишаться у файлі. "
                     "Щоб зберегти і свої, збережіть їх в інший файл: Файл... Зберегти як.)"));
}

void EmptyNavigationHistory() {
    std::lock_guard<std::mutex> nav(NavigationLock);
    NavigationHistory.clear();
    NavigationPosition = -1;
}

// Solves are stopped before another file replaces the collection; false when
// the user wants them to go on.
bool AskToStopSolves() {
    return platform::AskYesNo(QuestionCaption(),
                              PickText("Trwające wątki poszukiwania mata zostaną zatrzymane.\nCzy chcesz kontynuować?",
                                       "All pending threads of mate search will be stopped.\nDo you want to continue?",
                                       "Усі незавершені ланцюжки пошуку мату будуть зупинені.\nПродовжити?"));
}

uint16_t MoveCountOf(const TChessProblem& problem) { return uint16_t((problem.m_nPlies + 1) / 2); }

bool SameStartSquares(TChessProblem& a, TChessProblem& b) {
    return std::memcmp(a.GetStartBoard()->m_aBoard, b.GetStartBoard()->m_aBoard, 64) == 0;
}

// Shows the problem's played position when it has one, else its start board
// set up anew; a game's position is checked either way, and the main variant
// is shown when the option asks for it.
void ShowProblemOnBoard(TChessProblem& problem) {
    TChessboard* start = problem.GetStartBoard();
    TChessboard* played = problem.m_pCurrentNode;
    const bool hasPlayed = played && played != start && played->m_pProblem == &problem;
    ShowProblemPosition(hasPlayed ? played : start, false, false);
    try {
        TChessboard* shown = GetShownBoard();
        if (problem.m_nType == 4)
            CheckPosition(*shown, true);
        else if (!hasPlayed) // a played node keeps its place under the start board
            SetStartPosition(*shown, shown->m_nRootPlies, true, nullptr);
    } catch (...) {
    }
    if (ShowMainVariant.load() && RecountPosition(*start, false)) DisplayMainVariant(false, true, false, true);
}

// Loads another file for the append and remove commands; the error is shown
// and false returned when it cannot be read.
bool LoadOtherCollection(TProblemCollection& other) {
    if (IsAnyProblemSolving()) {
        if (!AskToStopSolves()) return false;
        StopAllSolves();
    }
    if (AskToSaveChanges(false) != kGoOn) return false;
    const std::string path = ShowOpenFileDialog("cp");
    if (path.empty()) return false;
    ClearAllRedoLists();
    EmptyNavigationHistory();
    try {
        LoadProblemFile(path, other, false);
    } catch (...) {
        platform::ShowMessageBox(AnErrorOccurred(), HandledExceptionText(), platform::MessageKind::Warning);
        return false;
    }
    return true;
}

const char* SaveChangesQuestion() {
    return PickText("\n\nCzy zapisać zmiany? (wybierz 'Nie', aby je odrzucić)",
                    "\n\nDo you want to save changes? (select 'No' to reject them)",
                    "\n\nЗберегти зміни? (виберіть «Ні», щоб відхилити їх)");
}

// The summary box: a question with changes to keep, else information.
bool ShowSummary(const std::string& text, bool changed) {
    if (changed) return platform::AskYesNo(QuestionCaption(), text);
    platform::ShowMessageBox(InformationCaptionText(), text, platform::MessageKind::Information);
    return false;
}

} // namespace

void SetWindowTitleHook(TWindowTitleHook hook) { g_pfnWindowTitle.store(hook); }
void SetWindowTitlePath(const std::string& path) {
    TWindowTitleHook hook = g_pfnWindowTitle.load();
    if (!hook) return;
    // The title names the file alike however it was given: the whole path.
    std::error_code error;
    const std::filesystem::path whole = path.empty() ? std::filesystem::path() : std::filesystem::absolute(path, error);
    hook(path.empty() || error ? path : whole.lexically_normal().string());
}

std::string ShowOpenFileDialog(const std::string& extension) {
    return platform::Ui().AskOpenFileName(extension.rfind('.', 0) == 0 ? extension.substr(1) : extension);
}

std::string ShowSaveFileDialog(const std::string& extension) {
    return platform::Ui().AskSaveFileName(extension.rfind('.', 0) == 0 ? extension.substr(1) : extension);
}

void RebuildTagIndex() {
    CollectionTagSet.clear();
    for (const auto& [id, problem] : OpenCollection().m_mapProblems)
        CollectionTagSet.insert(problem->m_mapTags->begin(), problem->m_mapTags->end());
}

namespace {

// Asks whether to save a position that another problem of the file has too;
// true when the user declines.
bool SamePositionDeclined() {
    TChessProblem* problem = CurrentProblem();
    if (!problem) return false;
    const std::wstring same = FindProblemWithSamePosition(OpenCollection(), problem->m_nId);
    return !same.empty() &&
           !platform::AskYesNo(QuestionCaption(),
                               PickText("Identyczna pozycja już istnieje w tym pliku jako następujący problem:\n",
                                        "The same position already exists in this file as the following problem:\n",
                                        "Така сама позиція вже існує в цьому файлі, як і така проблема:\n") +
                                   platform::WideToUtf8(same) +
                                   PickText("\n\nCzy mimo to chcesz zapisać zmiany?",
                                            "\n\nDo you want to save changes anyway?",
                                            "\n\nВи все одно хочете зберегти зміни? "));
}

// Writes the collection to `path` and takes the saved state; the edit boxes
// close unheard, so that none changes the problem just written. Over the
// open file that another program changed since it was read, only on a Yes.
// The collection takes a new path only once it is written there: a failed
// write leaves it, its watch and its title on the file it came from.
TSaveResult WriteOpenCollection(const std::string& path) {
    const bool openFile = path == OpenCollection().m_sPath;
    if (openFile && ProblemFileChangedOnDisk() && !ReplaceFileChangedOutside(path))
        return TSaveResult::Declined;
    try {
        // The writer pauses the watch and takes the new time after writing,
        // so our own save raises no reload question.
        WriteProblemFile(path, OpenCollection());
    } catch (...) {
        ShowWriteError(path);
        return TSaveResult::Failed;
    }
    if (openFile)
        RememberProblemFileOnDisk();
    else
        SetProblemFilePath(path);
    TakeSavedProblemState(false);
    RefreshUI();
    RequestRepaint();
    DropTextEditBoxes();
    return TSaveResult::Saved;
}

// Asks for a path and writes there; askSame asks first about a duplicate
// position (the caller that has asked already passes false). Nothing written
// leaves the collection on its old path.
TSaveResult SaveToChosenPath(bool askSame) {
    const std::string path = ShowSaveFileDialog("cp");
    if (path.empty()) return TSaveResult::Declined;
    // The save dialog does not ask: a file that is there is replaced only on a Yes.
    if (platform::FileExists(path) &&
        !platform::AskYesNo(QuestionCaption(), PickText("Plik ", "The file ", "Файл ") + path +
                                                   PickText(" już istnieje.\nCzy chcesz go zastąpić?",
                                                            " already exists.\nDo you want to replace it?",
                                                            " вже існує.\nЗамінити його?")))
        return TSaveResult::Declined;
    try {
        if (askSame && SamePositionDeclined()) return TSaveResult::Declined;
        const TSaveResult result = WriteOpenCollection(path);
        if (result != TSaveResult::Saved) return result;
        SetWindowTitlePath(path);
        RequestRepaint();
        return TSaveResult::Saved;
    } catch (...) {
        ShowWriteError(path);
        return TSaveResult::Failed;
    }
}

} // namespace

TSaveResult SaveProblemFile() {
    try {
        if (SamePositionDeclined()) return TSaveResult::Declined;
    } catch (...) {
        ShowWriteError(OpenCollection().m_sPath);
        return TSaveResult::Failed;
    }
    if (OpenCollection().m_sPath.empty()) return SaveToChosenPath(false);
    return WriteOpenCollection(OpenCollection().m_sPath);
}

TSaveResult SaveProblemFileAs() { return SaveToChosenPath(true); }

bool RevertProblemChanges() {
    TChessProblem* problem = CurrentProblem();
    if (!problem) return false;
    // An open box would later put its text into the problem put back.
    DropTextEditBoxes();
    if (IsSavedProblemNew()) {
        const uint32_t id = problem->m_nId;
        {
            std::lock_guard<std::mutex> nav(NavigationLock);
            for (size_t i = NavigationHistory.size(); i-- > 0;)
                if (NavigationHistory[i] == id) {
                    NavigationHistory.erase(NavigationHistory.begin() + long(i));
                    if (NavigationPosition >= int(i)) --NavigationPosition;
                }
        }
        ClearRedoList(int(id));
        {
            std::lock_guard<std::recursive_mutex> display(DisplayLock);
            SetShownBoard(nullptr);
            std::lock_guard<std::mutex> lock(OpenCollection().m_csLock);
            OpenCollection().m_mapProblems.erase(id);
            CurrentProblemId = OpenCollection().m_mapProblems.empty()
                                   ? 0
                                   : OpenCollection().m_mapProblems.rbegin()->first;
        }
        TChessProblem* last = CurrentProblem();
        if (!last) return true;
        ShowProblemOnBoard(*last);
        TakeSavedProblemState(false);
        PushNavigationHistory(last->m_nId);
        RefitEnlargedWindow();
        return true;
    }
    // Read the saved entry back and restore what the user can edit.
    TProblemCollection saved;
    try {
        LoadProblemText("UTF-8" + SavedProblemEntryText(), "", saved);
    } catch (...) {
        return false;
    }
    if (saved.m_mapProblems.empty()) return false;
    TChessProblem& old = *saved.m_mapProblems.begin()->second;
    problem->m_nType = old.m_nType;
    problem->m_nPlies = problem->m_nPliesCopy = old.m_nPlies;
    problem->m_sDescription = old.m_sDescription;
    problem->m_mapTags = old.m_mapTags;
    problem->m_mapVariants = old.m_mapVariants;
    problem->m_mapSortIndications = old.m_mapSortIndications;
    // A new position drops the file's keys of the old one: the old position
    // comes back with them, or the next save of the file loses them.
    constexpr uint16_t answerLists = OPT_ANSWER | OPT_EXPECTEDSORTWHITEMOVES | OPT_EXPECTEDSORTWHITEMOVESONLY;
    problem->m_vAnswer = old.m_vAnswer;
    problem->m_vExpectedSortWhiteMoves = old.m_vExpectedSortWhiteMoves;
    problem->m_nOptions = uint16_t((problem->m_nOptions & ~answerLists) | (old.m_nOptions & answerLists));
    TChessboard* start = problem->GetStartBoard();
    std::memcpy(start->m_aBoard, old.GetStartBoard()->m_aBoard, 64);
    if (GetShownBoard() != start) ShowProblemPosition(start, false, false);
    try {
        start->m_nPlies = start->m_nRootPlies = problem->m_nType == 4 ? start->m_nRootPlies : problem->m_nPlies;
        CheckPosition(*start, true);
    } catch (...) {
    }
    return false;
}

int AskToSaveChanges(bool noDiscard) {
    if (!HasUnsavedChanges()) return kGoOn;
    bool save = false;
    // Every way of leaving an edited problem asks, the problem-number box included:
    // nothing is written without the user's Yes.
    if (g_bRegressionRunning.load()) {
        save = false;
    } else {
        const std::string caption = QuestionCaption();
        const std::string text = PickText("Dokonałeś zmian w bieżącym problemie.\nCzy chcesz je zachować?",
                                          "There are changes in the current problem.\nDo you want to save them?",
                                          "У поточній проблемі є зміни.\nЗберегти їх?");
        if (noDiscard) {
            if (!platform::Ui().AskOkCancel(caption, text)) return kCancelled;
            save = true;
        } else {
            const platform::Answer answer = platform::Ui().AskYesNoCancel(caption, text);
            if (answer == platform::Answer::Cancel) return kCancelled;
            save = answer == platform::Answer::Yes;
        }
    }
    if (save) {
        switch (SaveProblemFile()) {
        case TSaveResult::Saved:
            return kGoOn;
        case TSaveResult::Declined:
            return kCancelled; // nothing written: the edits must not be lost
        case TSaveResult::Failed:
            platform::ShowMessageBox(ErrorCaption(),
                                     PickText("Błąd zapisu do pliku", "Error saving to file", "Помилка збереження у файл "),
                                     platform::MessageKind::Warning);
            return kCancelled;
        }
    }
    ClearRedoList(-1);
    const bool removed = RevertProblemChanges();
    RequestRepaint();
    return removed ? kDiscarded : kGoOn;
}

namespace {

// Reads a collection file into `fresh`; false, with the error shown and the
// status text set, when it cannot be read.
bool ReadCollectionForOpening(const std::string& path, TProblemCollection& fresh) {
    try {
        LoadProblemFile(path, fresh, false);
        if (fresh.m_mapProblems.empty()) throw std::string("File cannot be empty.");
        return true;
    } catch (...) {
        const std::string text = WithUnreadableFileReason(HandledExceptionText(), path);
        fresh.m_mapProblems.clear();
        platform::ShowMessageBox(AnErrorOccurred(), text, platform::MessageKind::Warning);
        SetCommandEndStatusText(PickText("Błąd otwarcia pliku", "Error opening file", "Помилка відкриття файлу"));
        return false;
    }
}

} // namespace

// The file is read before anything of the open collection changes: a file
// that cannot be read leaves the open collection, its path and its unsaved
// edits as they were. The save question comes once the file has been read
// (for a new file, before its template is written).
void OpenProblemFile(const std::string& requested, bool newFile) {
    if (IsAnyProblemSolving() || g_bRegressionRunning.load() || g_bRegressionThreadActive.load()) {
        if (!AskToStopSolves()) return;
        g_bRegressionRunning = false;
        StopAllSolves();
        while (IsAnyProblemSolving() || g_bRegressionRunning.load() || g_bRegressionThreadActive.load()) {
            platform::Ui().PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    std::string path = requested;
    if (path.empty()) path = newFile ? ShowSaveFileDialog("cp") : ShowOpenFileDialog("cp");
    if (path.empty()) return;
    if (newFile) {
        // The template may replace a file: the edits are asked about first, so
        // that a Cancel leaves every file as it was.
        if (AskToSaveChanges(false) != kGoOn) return RefreshUI();
        CreateNewProblemFile(path, nullptr, 1);
    }

    const std::string kept = GetStatusText();
    const std::string openPath = OpenCollection().m_sPath;
    SetWindowTitlePath("");
    SetStatusText(PickText("Otwieranie pliku...", "Opening file...", "Відкриття файлу..."));
    RequestRepaint();
    platform::Ui().PumpMessages();
    // Not opened: the title names the collection that stays open.
    auto keepOpenCollection = [&] {
        SetWindowTitlePath(openPath);
        RefreshUI();
    };
    auto fresh = std::make_unique<TProblemCollection>();
    if (!ReadCollectionForOpening(path, *fresh)) return keepOpenCollection();
    SetStatusText(kept);
    const bool sameFile = path == openPath;
    const bool unsaved = HasUnsavedChanges();
    if (AskToSaveChanges(false) != kGoOn) return keepOpenCollection();
    // Saving the open file rewrote what was read: it is read again.
    if (sameFile && unsaved && !HasUnsavedChanges()) {
        fresh = std::make_unique<TProblemCollection>();
        if (!ReadCollectionForOpening(path, *fresh)) return keepOpenCollection();
    }
    ClearAllRedoLists();
    EmptyNavigationHistory();
    ReplaceOpenCollection(*fresh);
    fresh.reset();
    // The find's text was typed for the problems of the file left.
    dialogs::FindDialogCriteria().m_sText.clear();
    CollectionTagSet.clear();
    ClearEditHistory();
    SetProblemFilePath(path);
    RebuildTagIndex();
    CurrentProblemId = OpenCollection().m_mapProblems.begin()->first;
    TakeSavedProblemState(false);
    ShowProblemOnBoard(*CurrentProblem());
    SetWindowTitlePath(path);
    SetStatusText(GetOpenedFileSummary(OpenCollection().m_mapProblems.size()));
    if (OpenCollection().m_bLoadIncomplete)
        platform::ShowMessageBox(AnErrorOccurred(), platform::WideToUtf8(OpenCollection().m_sLoadError),
                                 platform::MessageKind::Warning);
    RequestRepaint();
    RefreshUI();
}

void NewProblemFile() { OpenProblemFile("", true); }

void AppendProblemsFromFile() {
    TProblemCollection other;
    if (!LoadOtherCollection(other)) return;
    const uint32_t current = CurrentProblemId.load();
    auto& problems = OpenCollection().m_mapProblems;
    std::vector<uint32_t> appended;
    std::map<uint32_t, uint16_t> differences; // open file's id -> the other file's move count
    for (auto& [otherId, problem] : other.m_mapProblems) {
        TChessProblem* match = nullptr;
        for (auto& [id, candidate] : problems)
            if (SameStartSquares(*candidate, *problem)) {
                match = candidate.get();
                break;
            }
        if (!match) {
            const uint32_t id = uint32_t(std::max(solve::GetLastProblemId(), 0) + 1);
            problem->m_nId = id;
            std::lock_guard<std::mutex> lock(OpenCollection().m_csLock);
            problems[id] = std::move(problem);
            appended.push_back(id);
        } else if (MoveCountOf(*match) != MoveCountOf(*problem)) {
            differences[match->m_nId] = MoveCountOf(*problem);
        }
    }
    std::string text = PickText("Dołączonych problemów: ", "Appended problems: ", "Додані проблеми: ") +
                       std::to_string(appended.size());
    // The problems left out are named too: a count of 0 alone reads as a failure.
    if (const size_t present = other.m_mapProblems.size() - appended.size(); present > 0)
        text += PickText("\nJuż są w tym pliku (ta sama pozycja początkowa): ",
                         "\nAlready in this file (the same start position): ",
                         "\nУже є в цьому файлі (та сама початкова позиція): ") +
                std::to_string(present);
    if (!differences.empty()) {
        text += PickText("\nPonadto niektóre problemy różnią się w #n:\n",
                         "\nMoreover some problems differ only by stipulation (#n): \n",
                         "\nПричому деякі проблеми відрізняються лише на #n:\n");
        bool firstEntry = true;
        for (const auto& [id, moves] : differences) {
            if (!firstEntry) text += ", ";
            firstEntry = false;
            text += std::to_string(id) + " #" + std::to_string(MoveCountOf(*problems[id])) + " vs. #" +
                    std::to_string(moves);
        }
    }
    if (!appended.empty()) text += SaveChangesQuestion();
    const bool keep = ShowSummary(text, !appended.empty());
    CurrentProblemId = current;
    if (keep) {
        if (SaveProblemFile() == TSaveResult::Saved) return RefreshUI();
    }
    if (!appended.empty() && !keep) {
        std::lock_guard<std::mutex> lock(OpenCollection().m_csLock);
        for (uint32_t id : appended) problems.erase(id);
    }
    RefreshUI();
}

void RemoveProblemsFoundInFile() {
    TProblemCollection other;
    if (!LoadOtherCollection(other)) return;
    const uint32_t current = CurrentProblemId.load();
    auto& problems = OpenCollection().m_mapProblems;
    std::map<uint32_t, std::unique_ptr<TChessProblem>> removed;
    bool currentMatched = false;
    for (auto& [otherId, problem] : other.m_mapProblems) {
        for (auto it = problems.begin(); it != problems.end(); ++it) {
            if (!SameStartSquares(*it->second, *problem)) continue;
            if (it->first == current) {
                currentMatched = true;
            } else {
                std::lock_guard<std::mutex> lock(OpenCollection().m_csLock);
                removed[it->first] = std::move(it->second);
                problems.erase(it);
            }
            break;
        }
    }
    std::string text = PickText("Usuniętych problemów: ", "Removed problems: ", "Вилучені проблеми: ") +
                       std::to_string(removed.size());
    if (currentMatched)
        text += PickText("\nUwaga: bieżący problem nie może zostać usunięty.",
                         "\nWarning: the current problem cannot be removed.",
                         "\nПопередження: поточну проблему неможливо усунути.");
    if (!removed.empty()) text += SaveChangesQuestion();
    const bool keep = ShowSummary(text, !removed.empty());
    CurrentProblemId = current;
    if (keep && SaveProblemFile() == TSaveResult::Saved) return RefreshUI();
    // Not written: the removed problems go back under their ids. The menus are
    // refreshed after the lock is let go: they look up the current problem under it.
    {
        std::lock_guard<std::mutex> lock(OpenCollection().m_csLock);
        for (auto& [id, problem] : removed) problems[id] = std::move(problem);
    }
    RefreshUI();
}

void AppendTagSetFromFile() {
    const std::string path = ShowOpenFileDialog("cp");
    if (path.empty()) return;
    std::string text;
    if (!ReadTextFile(path, text)) {
        platform::ShowMessageBox(InformationCaptionText(),
                                 PickText("Błąd odczytu pliku.", "Error reading file.", "Помилка читання файлу."),
                                 platform::MessageKind::Information);
        return;
    }
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        // A longer line is read in pieces, each taken as a line.
        for (size_t piece = at; piece < end; piece += 65534) lines.push_back(text.substr(piece, std::min<size_t>(65534, end - piece)));
        if (end == at) lines.emplace_back();
        at = end + 1;
    }
    bool utf8 = false;
    if (!lines.empty()) {
        const size_t first = lines[0].find_first_not_of(" \t");
        utf8 = first != std::string::npos && lines[0].compare(first, 5, "UTF-8") == 0;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "//#TAGS") continue;
        for (++i; i < lines.size() && lines[i].rfind("//#", 0) == 0; ++i) {
            const std::string tag = lines[i].substr(3);
            CollectionTagSet.insert(utf8 ? platform::Utf8ToWide(tag) : ToWide(tag));
        }
    }
}

} // namespace shell
