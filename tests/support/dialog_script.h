// Stands in for the user of the dialogs while it lives: every dialog the code
// runs is filled, handed to the script (which edits its fields and presses
// its buttons) and ends as the script left it (Cancel when it did not end).
// The dialogs seen are counted, their captions kept.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/dialog_model.h"

class DialogScript {
  public:
    using TScript = std::function<void(dialogs::TDialogModel&)>;
    explicit DialogScript(TScript script = [](dialogs::TDialogModel& m) { m.Command(dialogs::kDialogOk); })
        : m_Script(std::move(script)) {
        dialogs::SetDialogRunner([this](dialogs::TDialogModel& model) {
            model.Init();
            m_Captions.push_back(model.m_sCaption);
            if (m_Script) m_Script(model);
            return model.Ended() ? model.Result() : dialogs::kDialogCancel;
        });
    }
    ~DialogScript() { dialogs::SetDialogRunner(nullptr); }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    TScript m_Script;
    std::vector<std::string> m_Captions;
};
