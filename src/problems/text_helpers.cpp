#include "problems/text_helpers.h"

#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "chess/notation/move.h"
#include "platform/legacy_code_page.h"
#include "platform/text_encoding.h"

WideMessageError::WideMessageError(const std::wstring& message)
    : std::runtime_error(platform::WideToUtf8(message)), m_sMessage(message) {}

std::wstring ErrorText(const std::exception& error) {
    if (auto* wide = dynamic_cast<const WideMessageError*>(&error)) return wide->m_sMessage;
    return platform::Utf8ToWide(error.what());
}

std::wstring ToWide(const std::string& text) {
    return platform::LegacyToWide(text);
}

std::string ToNarrow(const std::wstring& text) {
    return platform::WideToLegacy(text);
}

std::wstring DecodeFileText(const std::string& text, bool utf8) {
    if (!utf8) return platform::LegacyToWide(text);
    if (!platform::IsValidUtf8(text))
        throw NotationError(std::string(PickText("Niepoprawny tekst UTF-8: ", "Invalid UTF-8 text: ",
                                                 "Недійсний текст UTF-8: ")) +
                            platform::WideToUtf8(platform::Utf8ToWide(text)));
    return platform::Utf8ToWide(text);
}

std::string TrimLeadingSpaces(const std::string& text) {
    size_t b = text.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : text.substr(b);
}

std::wstring TrimLeadingChar(const std::wstring& text, wchar_t ch) {
    size_t b = text.find_first_not_of(ch);
    return b == std::wstring::npos ? std::wstring() : text.substr(b);
}

void SplitAtChar(const std::string& text, char ch, std::vector<std::string>& parts) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ch) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
}

uint8_t SquareOfText(char file, char rank) {
    try {
        return String2Square(std::string{file, rank});
    } catch (const NotationError&) {
        return NO_SQUARE;
    }
}
