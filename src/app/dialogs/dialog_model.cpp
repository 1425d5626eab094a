#include "app/dialogs/dialog_model.h"

#include <climits>
#include <mutex>

#include "chess/board/texts.h"

namespace dialogs {

namespace {
std::mutex g_DialogRunnerLock;
TDialogRunner g_DialogRunner;
const std::string kNoText;
} // namespace

void TDialogModel::Add(int id, TControlKind kind, int x, int y, int w, int h, int group, bool multiLine) {
    m_Layout.push_back(TControlPlace{id, kind, x, y, w, h, group, multiLine});
    m_Controls[id];
}

const TControlPlace* TDialogModel::Place(int id) const {
    for (const TControlPlace& place : m_Layout)
        if (place.m_nId == id) return &place;
    return nullptr;
}

const std::string& TDialogModel::Text(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() ? kNoText : it->second.m_sText;
}

bool TDialogModel::Checked(int id) const {
    auto it = m_Controls.find(id);
    return it != m_Controls.end() && it->second.m_bChecked;
}

bool TDialogModel::Enabled(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() || it->second.m_bEnabled;
}

void TDialogModel::SetChecked(int id, bool checked) {
    const TControlPlace* place = Place(id);
    if (checked && place && place->m_Kind == TControlKind::Radio && place->m_nGroup != 0)
        for (const TControlPlace& other : m_Layout)
            if (other.m_Kind == TControlKind::Radio && other.m_nGroup == place->m_nGroup)
                m_Controls[other.m_nId].m_bChecked = false;
    m_Controls[id].m_bChecked = checked;
}

void SetDialogRunner(TDialogRunner runner) {
    std::lock_guard<std::mutex> lock(g_DialogRunnerLock);
    g_DialogRunner = std::move(runner);
}

int RunDialog(TDialogModel& model) {
    TDialogRunner runner;
    {
        std::lock_guard<std::mutex> lock(g_DialogRunnerLock);
        runner = g_DialogRunner;
    }
    if (runner) return runner(model);
    model.Init();
    return kDialogCancel;
}

std::string Pick(const char* polish, const char* english, const char* ukrainian) {
    return PickText(polish, english, ukrainian);
}

std::string InformationCaption() { return Pick("Informacja", "Information", "Інформація"); }
std::string WarningCaption() { return Pick("Ostrzeżenie", "Warning", "Увага"); }

long long LeadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value > (LLONG_MAX - 9) / 10) {
            value = LLONG_MAX;
            continue;
        }
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

std::string TrimLeadingSpaces(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    return text.substr(i);
}

} // namespace dialogs
