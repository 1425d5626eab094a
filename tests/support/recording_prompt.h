// A prompt that records the messages shown while it is installed.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "platform/prompt.h"

class RecordingPrompt : public platform::IPrompt {
  public:
    RecordingPrompt() { platform::SetPrompt(this); }
    ~RecordingPrompt() override { platform::SetPrompt(nullptr); }

    void ShowMessage(const std::string& caption, const std::string& text, platform::MessageKind) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Captions.push_back(caption);
        m_Texts.push_back(text);
    }
    bool AskYesNo(const std::string& caption, const std::string& text) override {
        ShowMessage(caption, text, platform::MessageKind::Question);
        return m_bAnswer;
    }

    std::vector<std::string> m_Captions, m_Texts;
    bool m_bAnswer = false;
    std::mutex m_Mutex;
};
