#include "app/shell/problem_file.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "app/dialogs/find_problems.h" // an opened collection empties the find results
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/text_utilities.h"
#include "app/shell/window_layout.h"
#include "app/shell/window_state.h"
#include "chess/board/texts.h"
#include "platform/file_watch.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"
#include "problems/collection_file.h"
#include "problems/problem.h"
#include "services/options.h"

namespace shell {

namespace {

// The folder watch; its thread tells the window of a change at once.
platform::TFileChangeWatcher g_FolderWatch;
std::atomic<TProblemFileChangeHook> g_pfnFileChangeHook{nullptr};
uint64_t g_nWatchedTime = 0;
std::string g_sWatchedFolder = ".";
std::string g_sWatchedFileName;

// A file as it stands on disk; `m_bExists` false when there is none.
struct TFileOnDisk {
    bool m_bExists = false;
    uint64_t m_nTime = 0, m_nSize = 0, m_nInode = 0, m_nDevice = 0;
    bool operator==(const TFileOnDisk&) const = default;
};
TFileOnDisk g_KnownOnDisk;

// The file the collection reader opens for the path (in the comment
// compatibility mode the one with the 'x').
TFileOnDisk ProblemFileOnDisk(const std::string& path) {
    TFileOnDisk file;
    if (path.empty()) return file;
    const std::string read = CommentCompatibilityMode.load() ? SetCompatibilitySuffix(path, true) : path;
    struct stat info {};
    if (::stat(read.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return file;
    file.m_bExists = true;
    file.m_nTime = uint64_t(info.st_mtim.tv_sec) * 1000000000ull + uint64_t(info.st_mtim.tv_nsec);
    file.m_nSize = uint64_t(info.st_size);
    file.m_nInode = uint64_t(info.st_ino);
    file.m_nDevice = uint64_t(info.st_dev);
    return file;
}

void CloseFolderWatch() { g_FolderWatch.Stop(); }

void OnFolderWatchEvent() {
    if (TProblemFileChangeHook hook = g_pfnFileChangeHook.load()) hook();
}

// True when the file was reported since the last look.
bool FolderWatchSignalled() { return g_FolderWatch.TakeChange(); }

const char* InformationCaption() { return PickText("Informacja", "Information", "Інформація"); }

} // namespace

uint64_t GetFileLastWriteTime(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    return uint64_t(info.st_mtim.tv_sec) * 1000000000ull + uint64_t(info.st_mtim.tv_nsec);
}

std::string UnreadableFileReason(const std::string& path) {
    if (!platform::PathExists(path))
        return PickText("Nie ma takiego pliku.", "There is no such file.", "Такого файлу немає.");
    if (platform::DirectoryExists(path))
        return PickText("To jest folder, a nie plik.", "It is a folder, not a file.", "Це тека, а не файл.");
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fclose(file);
        return {};
    }
    return errno == EACCES ? PickText("Brak uprawnień do odczytu pliku.", "There is no permission to read it.",
                                      "Немає дозволу на читання файлу.")
                           : std::strerror(errno);
}

std::string WithUnreadableFileReason(const std::string& error, const std::string& requested) {
    // The file the reader opens: in the comment compatibility mode the one with the 'x'.
    const std::string path =
        CommentCompatibilityMode.load() ? SetCompatibilitySuffix(requested, true) : requested;
    const std::string reason = UnreadableFileReason(path);
    return reason.empty() ? error : error + "\n" + reason;
}

void SetProblemFilePath(const std::string& path) {
    dialogs::FindResults().Clear(); // the matches belong to the collection that was open
    shell::CloseProblemFileWatch();
    OpenCollection().m_sPath = path;
    WatchProblemFile();
    RememberProblemFileOnDisk();
}

void RememberProblemFileOnDisk() {
    g_KnownOnDisk = ProblemFileOnDisk(OpenCollection().m_sPath);
}

bool ProblemFileChangedOnDisk() {
    // A file that is gone holds no one's work: writing it again loses nothing.
    const TFileOnDisk now = ProblemFileOnDisk(OpenCollection().m_sPath);
    return now.m_bExists && !(now == g_KnownOnDisk);
}

void WatchProblemFile() {
    const std::string& path = OpenCollection().m_sPath;
    g_nWatchedTime = GetFileLastWriteTime(path);
    const size_t slash = path.find_last_of("/\\");
    g_sWatchedFolder = slash == std::string::npos ? "." : path.substr(0, slash);
    if (g_sWatchedFolder.empty()) g_sWatchedFolder = "/";
    g_sWatchedFileName = slash == std::string::npos ? path : path.substr(slash + 1);
    g_FolderWatch.Start(g_sWatchedFolder, g_sWatchedFileName, &OnFolderWatchEvent);
}

void CloseProblemFileWatch() { CloseFolderWatch(); }

void SetProblemFileChangeHook(TProblemFileChangeHook hook) { g_pfnFileChangeHook.store(hook); }

uint64_t WatchedFileTime() { return g_nWatchedTime; }
std::string WatchedFolder() { return g_sWatchedFolder; }
std::string WatchedFileName() { return g_sWatchedFileName; }

void InstallProblemFileWatchHooks() {
    SetProblemFileWatchHooks(&shell::CloseProblemFileWatch, &shell::WatchProblemFile);
}

void ReloadProblemFile() {
    SetStatusText(PickText("Otwieranie pliku...", "Opening file...", "Відкриття файлу..."));
    RequestRepaint();
    const std::string path = OpenCollection().m_sPath;
    // Whatever the reading gives, the last search (its matches, the place
    // among them and its criteria) was made on the old text: it goes whole.
    dialogs::FindResults() = dialogs::TFindResults{};
    // The file is read into a collection of its own that replaces the open one
    // only when whole, so a failed read leaves the open problems, their watch,
    // navigation and taken-back moves as they were.
    TProblemCollection fresh;
    try {
        std::string text;
        // A file with nothing but its header holds no problem: not a text to parse.
        if (ReadTextFile(path, text)) {
            size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
            start = text.find_first_not_of(" \t\r\n", start);
            if (start != std::string::npos && text.compare(start, 5, "UTF-8") == 0)
                start = text.find_first_not_of(" \t\r\n", start + 5);
            if (start == std::string::npos) throw std::string("File cannot be empty.");
        }
        LoadProblemFile(path, fresh, false);
        if (fresh.m_mapProblems.empty()) throw std::string("File cannot be empty.");
    } catch (...) {
        std::string text;
        try {
            throw;
        } catch (const std::string& narrow) {
            text = narrow;
        } catch (const std::wstring& wide) {
            text = platform::WideToUtf8(wide);
        } catch (const std::exception& error) {
            text = error.what();
        }
        // The old problems stay and count as unsaved, so that the next
        // outside change warns instead of offering a reload.
        WatchProblemFile();
        MarkSavedStateStale();
        platform::ShowMessageBox(AnErrorOccurred(), text, platform::MessageKind::Warning);
        SetStatusText("");
        RequestRepaint();
        return;
    }
    ReplaceOpenCollection(fresh);
    {
        std::lock_guard<std::mutex> nav(NavigationLock);
        NavigationHistory.clear();
        NavigationPosition = -1;
    }
    ClearAllRedoLists();
    RebuildTagIndex();
    SetProblemFilePath(path);
    TChessProblem* first = OpenCollection().m_mapProblems.begin()->second.get();
    CurrentProblemId = first->m_nId;
    PushNavigationHistory(first->m_nId);
    ShowProblemPosition(first->GetStartBoard(), false, false);
    TakeSavedProblemState();
    SetStatusText(GetOpenedFileSummary(OpenCollection().m_mapProblems.size()));
    RequestRepaint();
}

bool PollProblemFileChange(bool busy) {
    if (busy || !FolderWatchSignalled()) return false;
    const uint64_t now = GetFileLastWriteTime(OpenCollection().m_sPath);
    const bool changed = now != g_nWatchedTime;
    g_nWatchedTime = now;
    if (!changed || OpenCollection().m_sPath.empty()) return false;
    if (HasUnsavedChanges()) {
        platform::ShowMessageBox(
            InformationCaption(),
            PickText("Plik został zmodyfikowany przez zewnętrzną aplikację\n\nZalecane jest jego ponowne otwarcie\n\n"
                     "Niezapisane zmiany zostaną utracone.\nJeśli chcesz je zachować, zalecane jest zapisane do "
                     "innego pliku (Plik... Zapisz jako)",
                     "The opened file has been changed by an external application.\n\nIt is strongly recommended to "
                     "reopen it (close and open it again)\n\nAny unsaved changes will be lost.\nIf you want to save "
                     "them, it is recommended to save to another file (File... Save As).",
                     "Відкритий файл було змінено зовнішньою програмою.\n\nНастійно рекомендуємо відкрити його "
                     "повторно (закрити і знову відкрити)\n\nУсі незбережені зміни буде втрачено.\nЯкщо ви хочете "
                     "зберегти їх, рекомендується зберегти в інший файл (Файл... Зберегти як)."),
            platform::MessageKind::Warning);
        return true;
    }
    if (platform::AskYesNo(
            PickText("Pytanie", "Question", "Питання"),
            PickText("Plik został zmodyfikowany przez zewnętrzną aplikację\n\nZalecane jest jego ponowne otwarcie\n\n"
                     "Czy chcesz go teraz otworzyć ponownie?",
                     "The opened file has been changed by an external application.\n\nIt is strongly recommended to "
                     "reopen it (close and open it again)\n\nDo you want to reload the file?",
                     "Відкритий файл було змінено зовнішньою програмою.\n\nНастійно рекомендуємо відкрити його "
                     "повторно (закрити і знову відкрити)\n\nПерезавантажити файл?")))
        ReloadProblemFile();
    return true;
}

} // namespace shell
