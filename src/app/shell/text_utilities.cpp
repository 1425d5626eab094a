#include "app/shell/text_utilities.h"

#include <algorithm>
#include <cstdio>

#include "chess/board/texts.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"

namespace shell {

const char* AnErrorOccurred() {
    return PickText("Wystąpił błąd", "An error occurred", "Сталась помилка");
}

std::string HandledExceptionText() {
    try {
        throw;
    } catch (const std::string& narrow) {
        return narrow;
    } catch (const std::wstring& wide) {
        return platform::WideToUtf8(wide);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return AnErrorOccurred();
    }
}

std::atomic<uint32_t> g_nActiveHeuristics{0};

std::string FormatHexH() {
    char text[16];
    std::snprintf(text, sizeof text, "%xh", unsigned(g_nActiveHeuristics.load(std::memory_order_relaxed)));
    return text;
}

std::string TrimSpaces(const std::string& text) {
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

std::vector<std::string> SplitString(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (delimiters.find(text[i]) != std::string::npos) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

std::string ToUpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

std::wstring TrimChar(const std::wstring& text, wchar_t ch) {
    const size_t begin = text.find_first_not_of(ch);
    if (begin == std::wstring::npos) return {};
    return text.substr(begin, text.find_last_not_of(ch) - begin + 1);
}

void RemoveChar(std::wstring& text, wchar_t ch) {
    text.erase(std::remove(text.begin(), text.end(), ch), text.end());
}

std::string IntToPaddedString(uint32_t value, uint16_t width) {
    std::string text = std::to_string(value);
    if (width != 0 && text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

bool IsCtrlDown() {
    return platform::Ui().IsKeyDown(platform::KeyControl);
}
bool IsShiftDown() {
    return platform::Ui().IsKeyDown(platform::KeyShift);
}

} // namespace shell
