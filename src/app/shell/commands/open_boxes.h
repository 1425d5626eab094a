// The edit and combo boxes that open over the main window (description,
// comment, tag, variant name, problem number). While one of the first four
// is open the keyboard belongs to it: the accelerators are off, Enter
// commits and Escape cancels. The problem-number box leaves the accelerators on.
#pragma once
#include <functional>

namespace shell {

enum class TEditBox { Description, Comment, TagCombo, VariantCombo, NumberCombo, Count };

struct TBoxActions {
    // Enter: a combo box commits its choice, an edit box closes keeping its text.
    std::function<void()> m_Commit;
    // Escape: closes without committing (the description gets back the text
    // it had when its box opened).
    std::function<void()> m_Cancel;
};

// The box was opened with these actions, or closed (by its own handler).
void SetBoxOpen(TEditBox box, TBoxActions actions);
void SetBoxClosed(TEditBox box);
bool IsBoxOpen(TEditBox box);
bool AnyBoxOpen();
// False while the description, comment, tag or variant-name box is open.
bool AcceleratorsAllowed();
// Enter and Escape for every open box; true when a box was open to take the key.
bool CommitOpenBoxes();
bool CancelOpenBoxes();
// Forgets every box without running its actions.
void ResetOpenBoxes();

} // namespace shell
