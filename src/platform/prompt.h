// The window-facing services: message boxes, questions, the status text,
// event pumps and key tests, timers, the clipboard and opening links. The
// window installs its own implementation; until then (and in tools and
// tests) a console one prints to stderr and answers questions with a
// configurable default. Worker threads never call these: they report to
// the thread that owns the window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class MessageKind : unsigned char { Information, Warning, Error, Question };
enum class Answer : unsigned char { Yes, No, Cancel };

class IUiServices {
  public:
    virtual ~IUiServices() = default;
    virtual void ShowMessage(const std::string& caption, const std::string& text, MessageKind kind) = 0;
    virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
    // A box asked for by a worker thread: the window shows it from its own
    // thread and the worker goes on at once. Without a window: ShowMessage.
    virtual void PostMessage(const std::string& caption, const std::string& text, MessageKind kind) {
        ShowMessage(caption, text, kind);
    }
    // Without a window of its own: Yes or No as AskYesNo says.
    virtual Answer AskYesNoCancel(const std::string& caption, const std::string& text) {
        return AskYesNo(caption, text) ? Answer::Yes : Answer::No;
    }
    // A question with OK and Cancel: true for OK. Without a window of its own: AskYesNo.
    virtual bool AskOkCancel(const std::string& caption, const std::string& text) { return AskYesNo(caption, text); }
    // The common file dialogs for files with the extension ("cp", "tmpReg",
    // "*" for any); the chosen path, empty when cancelled. The save dialog
    // does not ask before it overwrites. Without a window: none is chosen.
    virtual std::string AskOpenFileName(const std::string& extension) { return {}; }
    virtual std::string AskSaveFileName(const std::string& extension) { return {}; }
    // One part of the status bar (0 the first).
    virtual void SetStatusText(int part, const std::string& text) {}
    // Handles the window's pending events, for long loops on the window thread.
    virtual void PumpMessages() {}
    // The same, holding the user's keys and clicks back until a later pump:
    // for a wait whose end those must not come before.
    virtual void PumpMessagesExceptInput() {}
    // The key (a letter, or one of the Key* codes below) is held down now.
    virtual bool IsKeyDown(int key) { return false; }
    // Calls OnTimer(id) of the window every intervalMs until stopped.
    virtual void StartTimer(int id, uint32_t intervalMs) {}
    virtual void StopTimer(int id) {}
    // False when the clipboard refused the text.
    virtual bool SetClipboardText(const std::string& text);
    virtual std::string GetClipboardText();
    // The picture on the clipboard as 32-bit pixels (blue, green, red, unused;
    // rows bottom-up), with the bits per pixel it came in; false when it holds
    // none. Without a window: none.
    virtual bool GetClipboardPicture(int& width, int& height, int& bitsPerPixel,
                                     std::vector<uint8_t>& pixels) {
        return false;
    }
    // Opens an address that IsLaunchableUrl accepted; true when started.
    virtual bool LaunchUrl(const std::string& url);

  private:
    std::string m_sClipboard; // the console's clipboard lives in the process
};

constexpr int KeyEscape = 0x1B;
constexpr int KeyShift = 0x10;
constexpr int KeyControl = 0x11;

// Prints "caption: text" to stderr; questions get m_bDefaultAnswer.
class ConsolePrompt : public IUiServices {
  public:
    explicit ConsolePrompt(bool defaultAnswer = false) : m_bDefaultAnswer(defaultAnswer) {}
    void ShowMessage(const std::string& caption, const std::string& text, MessageKind kind) override;
    bool AskYesNo(const std::string& caption, const std::string& text) override;
    bool m_bDefaultAnswer;
};

// Installs the services used by the calls below; null restores the console
// fallback. The services must outlive their installation.
void SetUiServices(IUiServices* services);
IUiServices& Ui();
// The answer the console fallback gives to questions (default: no).
void SetConsoleDefaultAnswer(bool answer);

// Callers never hold a store lock while they call these.
void ShowMessageBox(const std::string& caption, const std::string& text, MessageKind kind);
bool AskYesNo(const std::string& caption, const std::string& text);
// For worker threads, which never call the window themselves.
void PostMessageBox(const std::string& caption, const std::string& text, MessageKind kind);
// Opens a web link when it is an http or https address; other addresses
// (files, scripts) are refused without reaching the services.
bool OpenLink(const std::string& url);

// The main window's repaint, for long operations that want the window to
// show progress; the window installs it, the console runner none.
using RepaintFunction = void (*)();
void SetMainWindowRepaint(RepaintFunction repaint);
bool HasMainWindow();
void RepaintMainWindow();

} // namespace platform
