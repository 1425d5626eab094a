// The legacy 8-bit code page of collection files written without the
// "UTF-8" header (Windows-1250 by default, the Polish one). The conversion
// uses tables of our own, so it gives the same result on every system: every
// byte maps to a character, and characters the code page lacks become '?'.
#pragma once
#include <string>

namespace platform {

// 1250 (Central European), 1251 (Cyrillic) or 1252 (Western); false, and the
// setting unchanged, for any other number.
bool SetLegacyCodePage(int codePage);
int LegacyCodePage();

std::wstring LegacyToWide(const std::string& text);
std::string WideToLegacy(const std::wstring& text);

} // namespace platform
