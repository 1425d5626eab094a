#include "app/dialogs/small_dialogs.h"

#include <algorithm>
#include <cctype>

#include "app/shell/about_text.h"
#include "app/shell/menu_state.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
#include "problems/sort_indications.h"

namespace dialogs {

namespace {

std::mutex g_SaveSettingsLock;
TSaveRegisterSettings g_SaveSettings;

std::string UpperAscii(std::string text) {
    for (char& c : text) c = char(std::toupper((unsigned char)c));
    return text;
}

} // namespace

// ---------------------------------------------------------- sort indications

TDialogModel MakeSortIndicationsDialog(TChessboard* node) {
    using K = TControlKind;
    TDialogModel model;
    model.m_nWidth = 210;
    model.m_nHeight = 110;
    model.Add(1007, K::Edit, 15, 10, 170, 12);
    model.Add(1800, K::Label, 15, 28, 190, 10);
    model.Add(1801, K::Label, 15, 40, 190, 10);
    model.Add(1802, K::Label, 15, 52, 190, 10);
    model.Add(1803, K::Label, 15, 64, 190, 10);
    model.Add(1, K::DefaultButton, 40, 85, 55, 14);
    model.Add(2, K::Button, 110, 85, 55, 14);
    model.m_OnInit = [node](TDialogModel& m) {
        m.m_sCaption = "Sort indications";
        m.SetText(1800, "Syntax: [ ~ ] [n.] [F] sqrFrom [| - | : | > ] sqrTo [ + ]");
        m.SetText(1801, "Moves should be separated with a comma or semicolon.");
        m.SetText(1802, "  ~ means a suggestion to sort this move as the worst");
        m.SetText(1803, "  n is an optional move number");
        m.SetText(1, "&OK");
        m.SetText(2, "&Cancel");
        TChessProblem* problem = node ? node->m_pProblem : nullptr;
        m.SetText(1007, problem ? SortIndicationListToText(*problem->m_mapSortIndications) : std::string());
    };
    model.m_OnCommand = [node](TDialogModel& m, int id) {
        if (id == 2) {
            m.End(kDialogCancel);
            return;
        }
        if (id != 1) return;
        TChessProblem* problem = node ? node->m_pProblem : nullptr;
        if (!problem) {
            m.End(kDialogCancel);
            return;
        }
        std::string text = m.Text(1007).substr(0, 1023);
        text = TrimLeadingSpaces(text);
        try {
            ParseSortIndicationList(problem->m_mapSortIndications.Make(), text);
            m.End(kDialogOk);
        } catch (const std::string& message) {
            platform::ShowMessageBox(InformationCaption(), message, platform::MessageKind::Information);
        } catch (const std::wstring& message) {
            platform::ShowMessageBox(InformationCaption(), platform::WideToUtf8(message),
                                     platform::MessageKind::Information);
        } catch (const std::exception& error) {
            platform::ShowMessageBox(InformationCaption(), error.what(), platform::MessageKind::Information);
        }
    };
    return model;
}

int OpenSortIndicationsDialog(TChessboard* node) {
    TDialogModel model = MakeSortIndicationsDialog(node);
    const int result = RunDialog(model);
    // The problem changed: the save icon and the Save item show it at once.
    if (result == kDialogOk) {
        shell::RefreshUI();
        shell::RequestRepaint();
    }
    return result;
}

// ---------------------------------------------------- save temporary register

TSaveRegisterSettings LastSaveRegisterSettings() {
    std::lock_guard<std::mutex> lock(g_SaveSettingsLock);
    return g_SaveSettings;
}

TDialogModel MakeSaveTmpRegisterDialog() {
    using K = TControlKind;
    TDialogModel model;
    model.m_nWidth = 130;
    model.m_nHeight = 80;
    model.Add(1711, K::Label, 15, 5, 110, 10);
    model.Add(1700, K::Edit, 35, 20, 30, 12);
    model.Add(1710, K::Label, 70, 21, 20, 10);
    model.Add(1715, K::CheckBox, 30, 40, 95, 12);
    model.Add(1, K::DefaultButton, 10, 58, 50, 14);
    model.Add(2, K::Button, 70, 58, 50, 14);
    model.m_OnInit = [](TDialogModel& m) {
        m.m_sCaption = Pick("Zapis rejestru tymczasowego do pliku", "Save temporary register data to disk",
                            "Запис тимчасового реєстру у файл");
        m.SetText(1711, Pick("Maksymalny rozmiar pliku:", "Excpected max.file size:", "Макс.розмір файлу:"));
        m.SetText(1700, "32");
        m.SetText(1710, "MB");
        m.SetText(1715, Pick("Kompresja danych", "Compress data", "Стиснення даних") + std::string(21, ' '));
        m.SetCheckState(1715, false);
        m.SetText(1, "&OK");
        m.SetText(2, Pick("&Anuluj", "&Cancel", "Скасувати"));
    };
    model.m_OnCommand = [](TDialogModel& m, int id) {
        if (id == 2) {
            m.End(kDialogCancel);
            return;
        }
        if (id != 1) return;
        const std::string text = TrimLeadingSpaces(m.Text(1700).substr(0, 1023));
        const long long size = text.empty() || !(std::isdigit((unsigned char)text[0]) || text[0] == '+' || text[0] == '-')
                                   ? 0
                                   : LeadingNumber(text);
        // The size is a signed 32-bit count of MiB: larger numbers are refused too.
        if (size <= 0 || size > 0x7FFFFFFF) {
            platform::ShowMessageBox(InformationCaption(),
                                     Pick("Niepoprawna wartość", "Invalid value", "Недійсне значення"),
                                     platform::MessageKind::Information);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(g_SaveSettingsLock);
            g_SaveSettings.m_nSizeMiB = int32_t(size);
            g_SaveSettings.m_bCompress = m.Checked(1715);
        }
        m.End(kDialogOk);
    };
    return model;
}

int ShowSaveTmpRegisterDialog() {
    TDialogModel model = MakeSaveTmpRegisterDialog();
    return RunDialog(model);
}

// ---------------------------------------------------------------- about text

bool IsAboutLink(const std::string& segment) {
    const std::string upper = UpperAscii(segment.substr(0, 8));
    return upper.rfind("HTTPS://", 0) == 0 || upper.rfind("HTTP://", 0) == 0;
}

std::vector<std::string> SplitAboutText(const std::string& text) {
    std::vector<std::string> segments;
    const std::string upper = UpperAscii(text);
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t https = upper.find("HTTPS://", pos);
        const size_t http = upper.find("HTTP://", pos);
        const size_t next = std::min(https, http);
        if (next == std::string::npos) {
            segments.push_back(text.substr(pos));
            break;
        }
        if (next == pos) {
            size_t end = text.find_first_of(" \n\r", pos);
            if (end == std::string::npos) end = text.size();
            segments.push_back(text.substr(pos, end - pos));
            pos = end;
        } else {
            segments.push_back(text.substr(pos, next - pos));
            pos = next;
        }
    }
    return segments;
}

std::vector<TAboutRect> LayoutAboutSegments(const TAboutMeasure& measure, int lineHeight, const TAboutRect& box,
                                            const std::vector<std::string>& segments) {
    std::vector<TAboutRect> rects;
    int offset = 0;
    for (const std::string& segment : segments) {
        int width = 0, height = 0;
        measure(segment, box.m_nRight - box.m_nLeft, width, height);
        TAboutRect r;
        r.m_nLeft = box.m_nLeft;
        r.m_nRight = std::min(box.m_nLeft + width, box.m_nRight);
        r.m_nTop = box.m_nTop + offset;
        r.m_nBottom = r.m_nTop + height;
        rects.push_back(r);
        offset += height - lineHeight;
    }
    return rects;
}

void TAboutLinks::Set(std::vector<TAboutLink> links, TAboutRect credit) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Links = std::move(links);
    m_Credit = credit;
}

bool TAboutLinks::IsOverLink(int x, int y) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Credit.Holds(x, y)) return true;
    for (const TAboutLink& link : m_Links)
        if (link.m_Rect.Holds(x, y)) return true;
    return false;
}

bool TAboutLinks::OpenLinkAt(int x, int y) {
    std::string url;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_bOpening) return false; // a click while an earlier one is handled does nothing
        for (const TAboutLink& link : m_Links)
            if (link.m_Rect.Holds(x, y)) {
                url = link.m_sUrl;
                break;
            }
        if (url.empty() && m_Credit.Holds(x, y)) url = kAboutCreditUrl;
        if (url.empty()) return false;
        m_bOpening = true;
    }
    const bool opened = platform::OpenLink(url);
    std::lock_guard<std::mutex> lock(m_Lock);
    m_bOpening = false;
    return opened;
}

TAboutLinks& AboutLinks() {
    static TAboutLinks links;
    return links;
}

const char* const kAboutCreditName = "Brenvolt artwork";
const char* const kAboutCreditUrl = "https://brenvolt.example.org/artwork";

std::string AboutCaption() { return Pick("O programie", "About", "Про програму"); }

void ShowAboutBox() {
    platform::ShowMessageBox(AboutCaption(), shell::GetAboutText(), platform::MessageKind::Information);
}

} // namespace dialogs
