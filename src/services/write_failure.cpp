#include "services/write_failure.h"

#include <cerrno>

#include "chess/board/texts.h"
#include "platform/files.h"

std::wstring WriteFailureReason(int error) {
    switch (error) {
    case EPERM:
        return PickText(
            L"\nPlik jest tylko do odczytu albo nie masz prawa go zapisać; pozostaje bez zmian.",
            L"\nThe file is read-only, or you may not write it; it is left as it was.",
            L"\nФайл лише для читання або ви не маєте права його записати; він залишається без змін.");
    case EACCES:
        return PickText(L"\nBrak uprawnień do zapisu w folderze pliku.",
                        L"\nThere is no permission to write in the file's folder.",
                        L"\nНемає дозволу на запис у теці файлу.");
    case ENOENT:
        return PickText(L"\nFolder pliku nie istnieje.", L"\nThe file's folder does not exist.",
                        L"\nТеки файлу не існує.");
    case EROFS:
        return PickText(L"\nSystem plików jest tylko do odczytu.", L"\nThe file system is read-only.",
                        L"\nФайлова система лише для читання.");
    case ENOSPC:
    case EDQUOT:
        return PickText(L"\nBrak miejsca na dysku.", L"\nThere is no space left on the disk.",
                        L"\nНа диску немає місця.");
    case EISDIR:
        return PickText(L"\nTo jest folder, a nie plik.", L"\nIt is a folder, not a file.",
                        L"\nЦе тека, а не файл.");
    case platform::kNotRegularFileError:
        return PickText(L"\nTo nie jest zwykły plik (to potok lub urządzenie); pozostaje bez zmian.",
                        L"\nIt is not a regular file (a pipe or a device); it is left as it was.",
                        L"\nЦе не звичайний файл (канал або пристрій); він залишається без змін.");
    case ELOOP:
        return PickText(L"\nŁącza symboliczne tworzą pętlę; nic nie zostało zapisane.",
                        L"\nThe symbolic links form a loop; nothing was written.",
                        L"\nСимволічні посилання утворюють петлю; нічого не записано.");
    case EILSEQ:
        return PickText(L"\nPlik jest zapisany w kodowaniu UTF-16, którego program nie zapisuje (zapisz go w UTF-8); "
                        L"pozostaje bez zmian.",
                        L"\nThe file is in UTF-16, which the program does not write (save it as UTF-8); it is left "
                        L"as it was.",
                        L"\nФайл збережено в кодуванні UTF-16, яке програма не записує (збережіть його в UTF-8); "
                        L"він залишається без змін.");
    default:
        return std::wstring();
    }
}

