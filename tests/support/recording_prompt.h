// The fake window services: records the messages shown, the status texts
// and the links opened while it is installed; questions get m_bAnswer.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "platform/prompt.h"

class RecordingPrompt : public platform::IUiServices {
  public:
    RecordingPrompt() { platform::SetUiServices(this); }
    ~RecordingPrompt() override { platform::SetUiServices(nullptr); }

    void ShowMessage(const std::string& caption, const std::string& text, platform::MessageKind kind) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Kinds.push_back(kind);
        m_Captions.push_back(caption);
        m_Texts.push_back(text);
    }
    bool AskYesNo(const std::string& caption, const std::string& text) override {
        ShowMessage(caption, text, platform::MessageKind::Question);
        return m_bAnswer;
    }

    void SetStatusText(int part, const std::string& text) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_StatusTexts.push_back(text);
    }
    bool LaunchUrl(const std::string& url) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Launched.push_back(url);
        return true;
    }

    std::vector<std::string> m_Captions, m_Texts, m_StatusTexts, m_Launched;
    std::vector<platform::MessageKind> m_Kinds;
    bool m_bAnswer = false;
    std::mutex m_Mutex;
};
