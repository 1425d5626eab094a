#include "platform/prompt.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/launcher.h"

namespace platform {

namespace {

ConsolePrompt g_ConsolePrompt;
std::atomic<IUiServices*> g_pPrompt{nullptr};
std::atomic<RepaintFunction> g_pfnRepaint{nullptr};
std::mutex g_csConsole;

IUiServices& CurrentPrompt() {
    IUiServices* prompt = g_pPrompt.load(std::memory_order_acquire);
    return prompt ? *prompt : g_ConsolePrompt;
}

std::mutex g_csClipboard;

} // namespace

bool IUiServices::SetClipboardText(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_csClipboard);
    m_sClipboard = text;
    return true;
}

std::string IUiServices::GetClipboardText() {
    std::lock_guard<std::mutex> lock(g_csClipboard);
    return m_sClipboard;
}

bool IUiServices::LaunchUrl(const std::string& url) { return LaunchUrlWithSystem(url); }

void ConsolePrompt::ShowMessage(const std::string& caption, const std::string& text, MessageKind) {
    std::lock_guard<std::mutex> lock(g_csConsole);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

bool ConsolePrompt::AskYesNo(const std::string& caption, const std::string& text) {
    std::lock_guard<std::mutex> lock(g_csConsole);
    std::fprintf(stderr, "%s: %s [%s]\n", caption.c_str(), text.c_str(), m_bDefaultAnswer ? "yes" : "no");
    return m_bDefaultAnswer;
}

void SetUiServices(IUiServices* services) { g_pPrompt.store(services, std::memory_order_release); }

IUiServices& Ui() { return CurrentPrompt(); }

void SetConsoleDefaultAnswer(bool answer) {
    std::lock_guard<std::mutex> lock(g_csConsole);
    g_ConsolePrompt.m_bDefaultAnswer = answer;
}

void ShowMessageBox(const std::string& caption, const std::string& text, MessageKind kind) {
    CurrentPrompt().ShowMessage(caption, text, kind);
}

bool AskYesNo(const std::string& caption, const std::string& text) { return CurrentPrompt().AskYesNo(caption, text); }

void PostMessageBox(const std::string& caption, const std::string& text, MessageKind kind) {
    CurrentPrompt().PostMessage(caption, text, kind);
}

bool OpenLink(const std::string& url) { return IsLaunchableUrl(url) && CurrentPrompt().LaunchUrl(url); }

void SetMainWindowRepaint(RepaintFunction repaint) { g_pfnRepaint.store(repaint, std::memory_order_release); }

bool HasMainWindow() { return g_pfnRepaint.load(std::memory_order_acquire) != nullptr; }

void RepaintMainWindow() {
    if (RepaintFunction repaint = g_pfnRepaint.load(std::memory_order_acquire)) repaint();
}

} // namespace platform
