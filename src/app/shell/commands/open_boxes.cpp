#include "app/shell/commands/open_boxes.h"

#include <array>

namespace shell {

namespace {
struct TOpenBox {
    bool m_bOpen = false;
    TBoxActions m_Actions;
};
std::array<TOpenBox, size_t(TEditBox::Count)> g_OpenBoxes;

// Runs one action of every open box; each box is closed first, so that an
// action which opens another box keeps it open.
bool CloseOpenBoxes(bool commit) {
    bool any = false;
    for (TOpenBox& box : g_OpenBoxes) {
        if (!box.m_bOpen) continue;
        any = true;
        TBoxActions actions = std::move(box.m_Actions);
        box = TOpenBox{};
        const std::function<void()>& action = commit ? actions.m_Commit : actions.m_Cancel;
        if (action) action();
    }
    return any;
}
} // namespace

void SetBoxOpen(TEditBox box, TBoxActions actions) {
    g_OpenBoxes[size_t(box)] = TOpenBox{true, std::move(actions)};
}

void SetBoxClosed(TEditBox box) { g_OpenBoxes[size_t(box)] = TOpenBox{}; }

bool IsBoxOpen(TEditBox box) { return g_OpenBoxes[size_t(box)].m_bOpen; }

bool AnyBoxOpen() {
    for (const TOpenBox& box : g_OpenBoxes)
        if (box.m_bOpen) return true;
    return false;
}

bool AcceleratorsAllowed() {
    return !IsBoxOpen(TEditBox::Description) && !IsBoxOpen(TEditBox::Comment) && !IsBoxOpen(TEditBox::TagCombo) &&
           !IsBoxOpen(TEditBox::VariantCombo);
}

bool CommitOpenBoxes() { return CloseOpenBoxes(true); }
bool CancelOpenBoxes() { return CloseOpenBoxes(false); }

void ResetOpenBoxes() { g_OpenBoxes = {}; }

} // namespace shell
