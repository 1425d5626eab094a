// Conversions between UTF-8 and wide text (UTF-32 in wchar_t here).
#pragma once
#include <string>

namespace platform {

// Invalid sequences become U+FFFD.
std::wstring Utf8ToWide(const std::string& utf8);
std::string WideToUtf8(const std::wstring& wide);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(const std::string& bytes);
// The first `characters` characters of a UTF-8 text (a malformed byte counts
// as one), never cutting a character in two: a field's length limit counts
// what the user typed, not bytes.
std::string Utf8Prefix(const std::string& utf8, size_t characters);
// Whether a file's bytes are UTF-16 text: a byte-order mark of either byte
// order, or, over the file's first 256 characters, zero bytes on one side of
// the character pairs only and in at least an eighth of them (the ASCII
// characters of a text; of a short file at least four, or all its pairs),
// whatever the first character is.
bool LooksLikeUtf16(const std::string& bytes);
// Bytes of a file or of a user's input made fit for a message: printable
// characters of well-formed UTF-8, line feeds and tabs stay; every other
// byte (control bytes, bytes of no UTF-8 character, C1 controls) becomes
// "\xHH", so a terminal or a log never receives a raw byte of a binary file.
std::string EscapeRawBytes(const std::string& bytes);
// A file name as a message quotes it: escaped like EscapeRawBytes, and its
// line feeds and tabs as "\x0A" and "\x09" too, so that a name never breaks
// the message's line.
std::string EscapeFileName(const std::string& name);

} // namespace platform
