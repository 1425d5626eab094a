// The text of the about window: heading, version line, contact and the
// language note in the current language.
#pragma once
#include <string>

namespace shell {

constexpr int kAboutVersionMajor = 7;
constexpr int kAboutVersionMinor = 3;
constexpr int kAboutRevision = 981;

// The version line for a build date ("Oct  7 2024") and time ("15:01:31").
std::string AboutVersionLine(const char* buildDate, const char* buildTime);
// The whole text (UTF-8) in the language of LanguageId().
std::string GetAboutText();

} // namespace shell
