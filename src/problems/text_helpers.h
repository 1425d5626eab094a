// Small text services of the problem files and the clipboard: the error that
// carries a wide message, conversions between wide text and the legacy code
// page or UTF-8, and trimming and splitting.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// An error whose text is wide (file paths, texts in the user's language);
// what() gives it as UTF-8.
class WideMessageError : public std::runtime_error {
  public:
    explicit WideMessageError(const std::wstring& message);
    std::wstring m_sMessage;
};

// The wide text of any error the problem files and the clipboard raise.
std::wstring ErrorText(const std::exception& error);

// Wide text from the legacy code page and back (characters it lacks become '?').
std::wstring ToWide(const std::string& text);
std::string ToNarrow(const std::wstring& text);

// A text of a collection file or clipboard: UTF-8 when `utf8`, else the legacy
// code page. Malformed UTF-8 raises NotationError in the user's language.
std::wstring DecodeFileText(const std::string& text, bool utf8);

std::string TrimLeadingSpaces(const std::string& text);
std::wstring TrimLeadingChar(const std::wstring& text, wchar_t ch);
// The parts between the occurrences of ch, empty parts and the part after the
// last one included, appended to `parts`.
void SplitAtChar(const std::string& text, char ch, std::vector<std::string>& parts);

// The square of a file letter a-h and a rank digit 1-8 (the letter in either
// case); 255 when either names no line of the board.
uint8_t SquareOfText(char file, char rank);
