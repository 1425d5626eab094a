// The three-language texts of the program and the current language.
#pragma once
#include <atomic>
#include <string>

// Current language id: 0 Polish, 1 English, 2 Ukrainian.
int LanguageId();
void SetLanguageId(int id);

// The text of the current language (0 Polish, 2 Ukrainian, any other English).
const char* PickText(const char* polish, const char* english, const char* ukrainian);
const wchar_t* PickText(const wchar_t* polish, const wchar_t* english, const wchar_t* ukrainian);
std::string PickText(const std::string& polish, const std::string& english, const std::string& ukrainian);

// Why a file or folder could not be written, as a sentence in the current
// language (UTF-8) for the errno of the failure; empty for a fault that has
// no words of its own here.
std::string FileWriteFailureReason(int error);

// Spaces removed at both ends.
std::string TrimSpaces(const std::string& text);
