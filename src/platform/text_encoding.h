// Conversions between UTF-8 and wide text (UTF-32 in wchar_t here).
#pragma once
#include <string>

namespace platform {

// Invalid sequences become U+FFFD.
std::wstring Utf8ToWide(const std::string& utf8);
std::string WideToUtf8(const std::wstring& wide);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(const std::string& bytes);

} // namespace platform
