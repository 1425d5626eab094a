#include "globalreg/generator/info_commands.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "globalreg/generator/successor_mates.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/max_mate.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_loading.h"
#include "globalreg/store/register_lookup.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "problems/problem.h"

namespace {

const char* InfoCaption() { return PickText("Informacja", "Information", "Інформація"); }

void InfoBox(const std::string& text) {
    platform::ShowMessageBox(InfoCaption(), text, platform::MessageKind::Information);
}

const char* NoTypeText() {
    return PickText("Brak informacji o pozycjach tego typu", "No information about positions of this type",
                    "Інформації про цей вид позиції немає");
}

bool BlackToMove(const TChessboard& b) { return (b.m_nPlies & 1) == 0; }

// The walk through the longest mates: the register it was built for, the
// positions shown so far, the end of the list reached.
struct TMaxMateWalk {
    TGlobalRegister* m_pRegister = nullptr;
    uint64_t m_nKey = 0;
    int64_t m_nShown = 0;
    size_t m_nListed = 0;
    bool m_bAtEnd = false;
};
TMaxMateWalk g_MaxMateWalk;

} // namespace

std::string GlobalRegisterStatusText() {
    std::string text = PickText("Bieżący rozmiar globalnego rejestru w pamięci: ",
                                "Current size of global register in memory: ",
                                "Поточний розмір глобального реєстру в пам'яті: ") +
                       std::to_string(GetRegisterMemoryUse() >> 20) + " MB";
    size_t pending = 0;
    {
        std::lock_guard<platform::CriticalSection> lock(ReservationsLock());
        pending = RegisterReservations().size();
    }
    if (pending)
        text += PickText("\nŁadowanie ", "\nLoading ", "Завантаження ") + std::to_string(pending) +
                PickText(" rejestru/ów w toku.", " register(s) pending.", "регістри/ів в очікуванні.");
    std::map<std::string, RegisterStatusEntry> entries;
    CollectRegisterStatus(entries);
    if (entries.empty()) return text;
    text += PickText("\n\nSzczegóły:\n", "\n\nDetails:\n", "\n\nДеталі:\n");
    const uint64_t now = platform::TickCount64();
    std::string unavailable;
    for (const auto& [type, e] : entries) {
        if (e.m_nSize == -1) {
            unavailable += type + " ";
            continue;
        }
        text += type + " " + std::to_string(uint64_t(e.m_nSize) >> 20) + " MB";
        if (e.m_nUses != 0)
            text += " AllocCount=" + std::to_string(e.m_nUses);
        else
            text += " LastAccess " + std::to_string((now - e.m_nLastAccess + 500) / 1000) + " sec(s). ago";
        text += "\n";
    }
    if (!unavailable.empty())
        text += unavailable + "-" +
                PickText(" niedostępny/zbędny/za mało pamięci\n", " unavailable/redundant/not enough memory\n",
                         " недоступний/надлишковий/недостатньо пам'яті\n");
    return text;
}

void ShowGlobalRegisterStatus() {
    InfoBox(GlobalRegisterStatusText());
}

bool ShowRegisterPositionInfo(TChessboard& shown) {
    if (BlackToMove(shown)) {
        InfoBox(PickText("Brak informacji o pozycjach przed ruchem czarnych",
                         "No information about positions before Black's move",
                         "Немає інформації про позиції до ходу чорних"));
        return false;
    }
    TGlobalRegisterUse use(GetGlobalRegisterForPosition(shown));
    if (!use) {
        InfoBox(NoTypeText());
        return false;
    }
    const uint64_t index = use.Get()->GetIndexOfPosition(shown);
    const uint16_t m = use.Get()->IsMateByIndex(shown);
    std::string text = m == 0 ? "Brak mata w tej pozycji"
                       : m == kRegisterUnknown ? "Brak danych o tej pozycji"
                                               : "#" + std::to_string(m / 2 + 1);
    text += " (indeks tej pozycji: " + std::to_string(index) + ")";
    platform::Ui().SetStatusText(0, text);
    platform::RepaintMainWindow();
    return true;
}

bool StepPositionOfType(TChessboard& shown, int step) {
    if (BlackToMove(shown)) {
        InfoBox(PickText("Brak informacji o pozycjach przed ruchem czarnych",
                         "No info about positions before Black's move", "Немає інформації про позиції до ходу чорних"));
        return false;
    }
    TGlobalRegisterUse use(GetGlobalRegisterForPosition(shown));
    if (!use) {
        InfoBox(PickText("Brak informacji o pozycjach tego typu", "No info on positions of this type",
                         "Інформації про цей вид позиції немає"));
        return false;
    }
    TGlobalRegister& reg = *use.Get();
    const uint64_t n = reg.CountPositionsOfType();
    TChessboard candidate = shown;
    for (uint64_t i = reg.GetIndexOfPosition(shown);;) {
        i += uint64_t(int64_t(step)); // below 0 wraps past the end and ends the walk
        if (i >= n) return false;
        if (reg.SetPositionFromIndexAnyType(i, candidate) && RecountPosition(candidate, false)) {
            shown = candidate;
            return true;
        }
    }
}

bool PastePositionOfTypeByIndex(TChessboard& shown, const std::string& clipboard) {
    size_t first = clipboard.find_first_not_of(" \t\r\n");
    size_t last = clipboard.find_last_not_of(" \t\r\n");
    const std::string text = first == std::string::npos ? "" : clipboard.substr(first, last - first + 1);
    bool number = !text.empty();
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) number = false;
    uint64_t index = 0;
    if (number) {
        errno = 0;
        index = std::strtoull(text.c_str(), nullptr, 10);
        if (errno == ERANGE) number = false;
    }
    if (!number) {
        InfoBox(PickText("Oczekiwana liczba całkowita", "Expected a integer number", "Очікується ціле число"));
        return false;
    }
    TGlobalRegisterUse use(GetGlobalRegisterForPosition(shown));
    if (!use) {
        InfoBox(NoTypeText());
        return false;
    }
    // An index that is no position leaves the shown position as it was.
    TChessboard candidate = shown;
    if (!use.Get()->SetPositionFromIndexAnyType(index, candidate)) return false;
    RecountPosition(candidate, false);
    shown = candidate;
    platform::RepaintMainWindow();
    return true;
}

void ShowMaxMatePosition(TChessProblem& problem, TChessboard& shown, bool backward,
                         const std::function<void()>& returnToStart) {
    TGlobalRegisterUse use(GetGlobalRegisterForPosition(shown));
    if (!use) {
        InfoBox(NoTypeText());
        return;
    }
    TGlobalRegister& reg = *use.Get();
    TMaxMateWalk& walk = g_MaxMateWalk;
    const bool same = walk.m_pRegister == &reg && walk.m_nKey == reg.m_nKey;
    if (backward) {
        if (!same || walk.m_nListed == 0) return;
    } else if (!same || walk.m_bAtEnd) {
        // Only a list that held positions has an end to start again from; an
        // empty one is looked for afresh without a question.
        if (same && walk.m_nListed != 0 &&
            !platform::AskYesNo(PickText("Pytanie", "Question", "Питання"),
                                "Nie ma więcej takich pozycji. Czy zacząć poszukiwanie od początku?"))
            return;
        ClearMaxMateBrowsing();
        walk = TMaxMateWalk{&reg, reg.m_nKey, 0, 0, false};
        std::set<uint64_t> listed;
        reg.GetMaxMateIndexes(listed, 2048, true);
        walk.m_nListed = listed.size();
    }
    TChessboard candidate = *problem.GetStartBoard();
    int mate;
    if (backward) {
        // The cursor stands after the entry shown: step over it to the one
        // before, then leave the cursor after that one, so that forward shows
        // the entry shown before this step again.
        if (walk.m_nShown <= 1) return; // the first entry is shown: nothing before it
        TChessboard scratch = candidate;
        if (PreviousMaxMatePosition(reg, scratch, nullptr, nullptr) == 0xFFFF) return;
        const uint16_t v = PreviousMaxMatePosition(reg, candidate, nullptr, nullptr);
        if (v == 0xFFFF) return;
        NextMaxMatePosition(reg, scratch, nullptr, nullptr);
        mate = v;
        --walk.m_nShown;
        walk.m_bAtEnd = false;
    } else {
        mate = NextMaxMatePosition(reg, candidate, nullptr, nullptr);
        if (mate == 0) {
            walk.m_bAtEnd = true;
            return;
        }
        ++walk.m_nShown;
        // Past the last entry the next forward step asks to start again.
        walk.m_bAtEnd = size_t(walk.m_nShown) >= walk.m_nListed;
    }
    if (returnToStart) returnToStart();
    RecountPosition(candidate, false);
    shown = candidate;
    char status[96];
    std::snprintf(status, sizeof status, "#%d (%lld/%zu)", mate, (long long)walk.m_nShown, walk.m_nListed);
    platform::Ui().SetStatusText(0, status);
    platform::RepaintMainWindow();
}
