// A dialog without a window: its controls (id, kind, place in dialog units),
// the state of each control (text, checked, enabled, items), and the handlers
// that fill it, react to its commands and end it. The window binds a model to
// real widgets; tests drive the same model directly.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace dialogs {

enum class TControlKind : unsigned char { Label, Edit, CheckBox, Radio, Button, DefaultButton, Combo, GroupBox };

// One control of the layout; radio buttons of one group share m_nGroup.
struct TControlPlace {
    int m_nId = 0;
    TControlKind m_Kind = TControlKind::Label;
    int m_nX = 0, m_nY = 0, m_nWidth = 0, m_nHeight = 0;
    int m_nGroup = 0;
    bool m_bMultiLine = false; // edits and labels that show several lines
};

struct TControlState {
    std::string m_sText; // UTF-8
    bool m_bChecked = false;
    bool m_bEnabled = true;
    std::vector<std::string> m_Items; // the list of a combo box
    int m_nSelected = -1;             // the selected item, -1 none (its text is then m_sText)
    std::string m_sHelp;              // the control's help tooltip, empty for none
};

// Results of a dialog's end.
constexpr int kDialogOk = 1;
constexpr int kDialogCancel = 2;

class TDialogModel {
  public:
    std::string m_sCaption;
    int m_nWidth = 0, m_nHeight = 0; // dialog units
    std::vector<TControlPlace> m_Layout;

    // Handlers: the filling when the dialog opens, a command (a button, or
    // a check box / radio button that the dialog wants to hear), a change of
    // an edit's text. The window calls them on its own thread.
    std::function<void(TDialogModel&)> m_OnInit;
    std::function<void(TDialogModel&, int id)> m_OnCommand;
    std::function<void(TDialogModel&, int id)> m_OnTextChanged;
    // Set by the window while the dialog shows: shows the model's state now
    // and handles the pending events (a long command's progress and Stop).
    std::function<void()> m_Refresh;
    void Refresh() {
        if (m_Refresh) m_Refresh();
    }

    void Add(int id, TControlKind kind, int x, int y, int w, int h, int group = 0, bool multiLine = false);
    const TControlPlace* Place(int id) const;

    TControlState& operator[](int id) { return m_Controls[id]; }
    const std::string& Text(int id) const;
    void SetText(int id, const std::string& text) { m_Controls[id].m_sText = text; }
    bool Checked(int id) const;
    // Sets one control's check; for a radio button the others of its group are cleared.
    void SetChecked(int id, bool checked);
    // Sets the state of a control without touching the rest of its group.
    void SetCheckState(int id, bool checked) { m_Controls[id].m_bChecked = checked; }
    bool Enabled(int id) const;
    void Enable(int id, bool enabled) { m_Controls[id].m_bEnabled = enabled; }
    const std::map<int, TControlState>& Controls() const { return m_Controls; }

    void End(int result) {
        m_nResult = result;
        m_bEnded = true;
    }
    bool Ended() const { return m_bEnded; }
    int Result() const { return m_nResult; }
    // Opens again: not ended, result 0 (the window calls it before the filling).
    void Reopen() {
        m_bEnded = false;
        m_nResult = 0;
    }

    // Calls the handlers as the window does.
    void Init() {
        Reopen();
        if (m_OnInit) m_OnInit(*this);
    }
    void Command(int id) {
        if (m_OnCommand) m_OnCommand(*this, id);
    }
    void TextChanged(int id, const std::string& text) {
        SetText(id, text);
        if (m_OnTextChanged) m_OnTextChanged(*this, id);
    }

  private:
    std::map<int, TControlState> m_Controls;
    int m_nResult = 0;
    bool m_bEnded = false;
};

// Runs a dialog modally and returns its result. The window installs a
// runner that shows it (from any thread: the dialog itself is shown on the
// window thread and the caller waits); without one the dialog is filled and
// cancelled at once (result 2), so a console run never blocks on a dialog.
using TDialogRunner = std::function<int(TDialogModel&)>;
void SetDialogRunner(TDialogRunner runner);
int RunDialog(TDialogModel& model);

// The texts of the three languages by LanguageId().
std::string Pick(const char* polish, const char* english, const char* ukrainian);
// The information caption in the current language.
std::string InformationCaption();
std::string WarningCaption();

// The leading decimal number of a text: blanks skipped, an optional sign,
// then the digits up to the first other character; 0 without digits. Wider
// numbers are held to the range of long long.
long long LeadingNumber(const std::string& text);
std::string TrimLeadingSpaces(const std::string& text);

} // namespace dialogs
