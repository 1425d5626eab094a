// Small text services of the shell: trimming blanks and splitting at a set
// of delimiters.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace shell {

// The caption of a box that tells of a failure, in the user's language.
const char* AnErrorOccurred();
// Called inside a catch block: the text of the exception being handled, narrow,
// wide or a standard exception, and a general "An error occurred" for any other.
std::string HandledExceptionText();

// Without the space characters (only ' ') at both ends; tabs stay.
std::string TrimSpaces(const std::string& text);
// The pieces between delimiters (empty ones too); the rest after the last
// delimiter only when it is not empty. "a;;b;" at ";" gives a, "", b.
std::vector<std::string> SplitString(const std::string& text, const std::string& delimiters);
// Upper case of the ASCII letters.
std::string ToUpperAscii(std::string text);

// Without the copies of ch at both ends.
std::wstring TrimChar(const std::wstring& text, wchar_t ch);
// Every copy of ch removed.
void RemoveChar(std::wstring& text, wchar_t ch);
// The decimal text, with '0' in front up to `width` when width is not 0.
std::string IntToPaddedString(uint32_t value, uint16_t width);
// The special-heuristics word of the node the engine last reported (0: none).
// The progress report writes it from a worker; the progress strip reads it.
extern std::atomic<uint32_t> g_nActiveHeuristics;
// That word as the progress strip shows it: lower-case hexadecimal, then 'h'.
std::string FormatHexH();
// A 16-bit count holding this is shown as "n.a.".
constexpr int16_t NOT_AVAILABLE_VALUE = -32768;

// The modifier keys as the window services see them now.
bool IsCtrlDown();
bool IsShiftDown();

} // namespace shell
