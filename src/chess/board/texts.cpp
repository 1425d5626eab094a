#include "chess/board/texts.h"

#include <cerrno>

#include "platform/files.h"

namespace {
std::atomic<int> g_nLanguageId{1};
}

int LanguageId() { return g_nLanguageId.load(std::memory_order_relaxed); }
void SetLanguageId(int id) { g_nLanguageId.store(id, std::memory_order_relaxed); }

template <class T> static T Pick(T polish, T english, T ukrainian) {
    switch (LanguageId()) {
    case 0: return polish;
    case 2: return ukrainian;
    default: return english;
    }
}

const char* PickText(const char* p, const char* e, const char* u) { return Pick(p, e, u); }
const wchar_t* PickText(const wchar_t* p, const wchar_t* e, const wchar_t* u) { return Pick(p, e, u); }
std::string PickText(const std::string& p, const std::string& e, const std::string& u) { return Pick(p, e, u); }

std::string TrimSpaces(const std::string& text) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return std::string();
    size_t e = text.find_last_not_of(' ');
    return text.substr(b, e - b + 1);
}

std::string FileWriteFailureReason(int error) {
    switch (error) {
    case EPERM:
        return PickText("Plik jest tylko do odczytu albo nie masz prawa go zapisać; pozostaje bez zmian.",
                        "The file is read-only, or you may not write it; it is left as it was.",
                        "Файл лише для читання або ви не маєте права його записати; він залишається без змін.");
    case EACCES:
        return PickText("Brak uprawnień do zapisu w folderze pliku.",
                        "There is no permission to write in the file's folder.",
                        "Немає дозволу на запис у теці файлу.");
    case EROFS:
        return PickText("System plików jest tylko do odczytu.", "The file system is read-only.",
                        "Файлова система лише для читання.");
    case ENOSPC:
    case EDQUOT:
        return PickText("Brak miejsca na dysku.", "There is no space left on the disk.", "На диску немає місця.");
    case EISDIR:
        return PickText("To jest folder, a nie plik.", "It is a folder, not a file.", "Це тека, а не файл.");
    case ENOENT:
        return PickText("Folder pliku nie istnieje.", "The file's folder does not exist.", "Теки файлу не існує.");
    case ENOTDIR:
    case EEXIST:
        return PickText("W miejscu folderu jest plik.", "A file stands where a folder should be.",
                        "На місці теки стоїть файл.");
    case platform::kNotRegularFileError:
        return PickText("To nie jest zwykły plik (to potok lub urządzenie); pozostaje bez zmian.",
                        "It is not a regular file (a pipe or a device); it is left as it was.",
                        "Це не звичайний файл (канал або пристрій); він залишається без змін.");
    case ELOOP:
        return PickText("Łącza symboliczne tworzą pętlę; nic nie zostało zapisane.",
                        "The symbolic links form a loop; nothing was written.",
                        "Символічні посилання утворюють петлю; нічого не записано.");
    case EILSEQ:
        return PickText("Plik jest zapisany w kodowaniu UTF-16, którego program nie zapisuje (zapisz go w UTF-8); "
                        "pozostaje bez zmian.",
                        "The file is in UTF-16, which the program does not write (save it as UTF-8); it is left "
                        "as it was.",
                        "Файл збережено в кодуванні UTF-16, яке програма не записує (збережіть його в UTF-8); "
                        "він залишається без змін.");
    default:
        return std::string();
    }
}
