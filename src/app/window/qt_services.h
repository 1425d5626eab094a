// The window services on Qt: message boxes and questions owned by the main
// window, boxes asked for by workers shown from the window thread, pumps,
// key tests, timers and the clipboard.
#pragma once
#include <functional>

#include "platform/prompt.h"

namespace window {

class TQtUiServices : public platform::IUiServices {
  public:
    void ShowMessage(const std::string& caption, const std::string& text, platform::MessageKind kind) override;
    bool AskYesNo(const std::string& caption, const std::string& text) override;
    void PostMessage(const std::string& caption, const std::string& text, platform::MessageKind kind) override;
    platform::Answer AskYesNoCancel(const std::string& caption, const std::string& text) override;
    bool AskOkCancel(const std::string& caption, const std::string& text) override;
    std::string AskOpenFileName(const std::string& extension) override;
    std::string AskSaveFileName(const std::string& extension) override;
    void SetStatusText(int part, const std::string& text) override;
    void PumpMessages() override;
    void PumpMessagesExceptInput() override;
    bool IsKeyDown(int key) override;
    void StartTimer(int id, uint32_t intervalMs) override;
    void StopTimer(int id) override;
    bool SetClipboardText(const std::string& text) override;
    std::string GetClipboardText() override;
    bool GetClipboardPicture(int& width, int& height, int& bitsPerPixel,
                             std::vector<uint8_t>& pixels) override;
};

// With the switch on, no box or file dialog waits for a person: each box is
// written to standard error as "caption: text", questions get the answer
// that changes nothing (No, Cancel) and no file is chosen. The smoke mode
// uses it, which has nobody to answer.
void SetBoxesToStandardError(bool on);

// Runs a modal box or dialog (exec gives its result); when it has closed,
// the window that was active before gets the keyboard back, which without a
// window manager nobody else gives it: a key pressed next would go nowhere.
int RunModal(const std::function<int()>& exec);

// Runs the function on the window thread and waits for it (at once when
// called there).
void RunOnWindowThread(const std::function<void()>& function);

} // namespace window
