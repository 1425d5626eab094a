// Message boxes and yes/no questions. The window installs its own prompt;
// until then (and in tools and tests) a console prompt prints to stderr and
// answers questions with a configurable default.
#pragma once
#include <string>

namespace platform {

enum class MessageKind : unsigned char { Information, Warning, Error, Question };

class IPrompt {
  public:
    virtual ~IPrompt() = default;
    virtual void ShowMessage(const std::string& caption, const std::string& text, MessageKind kind) = 0;
    virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
};

// Prints "caption: text" to stderr; questions get m_bDefaultAnswer.
class ConsolePrompt : public IPrompt {
  public:
    explicit ConsolePrompt(bool defaultAnswer = false) : m_bDefaultAnswer(defaultAnswer) {}
    void ShowMessage(const std::string& caption, const std::string& text, MessageKind kind) override;
    bool AskYesNo(const std::string& caption, const std::string& text) override;
    bool m_bDefaultAnswer;
};

// Installs the prompt used by ShowMessageBox and AskYesNo; null restores the
// console fallback. The prompt must outlive its installation.
void SetPrompt(IPrompt* prompt);
// The answer the console fallback gives to questions (default: no).
void SetConsoleDefaultAnswer(bool answer);

// Callers never hold a store lock while they call these.
void ShowMessageBox(const std::string& caption, const std::string& text, MessageKind kind);
bool AskYesNo(const std::string& caption, const std::string& text);

// The main window's repaint, for long operations that want the window to
// show progress; none is installed until the window exists.
using RepaintFunction = void (*)();
void SetMainWindowRepaint(RepaintFunction repaint);
bool HasMainWindow();
void RepaintMainWindow();

} // namespace platform
