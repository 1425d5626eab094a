// The fake window services with every kind of answer: Yes / No / Cancel,
// OK / Cancel and the file dialogs, beside what RecordingPrompt records.
#pragma once
#include <deque>
#include <string>

#include "support/recording_prompt.h"

class AnsweringPrompt : public RecordingPrompt {
  public:
    platform::Answer AskYesNoCancel(const std::string& caption, const std::string& text) override {
        ShowMessage(caption, text, platform::MessageKind::Question);
        return m_nThreeWay;
    }
    bool AskOkCancel(const std::string& caption, const std::string& text) override {
        ShowMessage(caption, text, platform::MessageKind::Question);
        return m_bOk;
    }
    // Each dialog takes the next path queued; none queued is a cancel.
    std::string AskOpenFileName(const std::string& extension) override { return NextPath(extension); }
    std::string AskSaveFileName(const std::string& extension) override { return NextPath(extension); }

    platform::Answer m_nThreeWay = platform::Answer::Cancel;
    bool m_bOk = false;
    std::deque<std::string> m_Paths;
    std::vector<std::string> m_DialogExtensions;

  private:
    std::string NextPath(const std::string& extension) {
        m_DialogExtensions.push_back(extension);
        if (m_Paths.empty()) return {};
        std::string path = m_Paths.front();
        m_Paths.pop_front();
        return path;
    }
};
