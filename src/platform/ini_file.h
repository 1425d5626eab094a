// Reading and writing single keys of an INI file with the rules of the
// classic private-profile calls: section and key names match whatever their
// letter case, blanks around names and values are dropped, a missing file,
// section or key gives the default, and integers read like atoi (leading
// blanks, optional sign, digits; text that is not a number reads 0). A file
// in UTF-16 reads as an empty one.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace platform {

std::string ReadIniString(const std::string& path, const std::string& section, const std::string& key,
                          const std::string& defaultValue);
// Negative values are allowed; a present key whose text is not a number is 0.
int ReadIniInt(const std::string& path, const std::string& section, const std::string& key, int defaultValue);

// A key read whole as a decimal number: an optional sign and digits, nothing
// else (the blanks around a value are dropped as always). Missing: no such
// key; NotANumber: any other text, or a number past 18 digits (`text` holds
// the value as written, `value` is then not set).
enum class IniNumber : unsigned char { Missing, Number, NotANumber };
IniNumber ReadIniNumber(const std::string& path, const std::string& section, const std::string& key,
                        long long& value, std::string& text);

// Every "key = value" line of the section (of each place where the section
// begins, in the file's order), as the file writes them; empty when the file
// or the section is missing.
std::vector<std::pair<std::string, std::string>> ReadIniKeys(const std::string& path, const std::string& section);

// Replaces the key's value in place, or adds the key at the end of its
// section, or adds the section at the end of the file. The rest of the file
// is kept as it was. The file is replaced atomically; false when it cannot
// be, with why in `error` (AtomicFile's errors; EILSEQ for a UTF-16 file and
// the read's error for a file that cannot be read, both left as they are).
bool WriteIniString(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value, int* error = nullptr);
bool WriteIniInt(const std::string& path, const std::string& section, const std::string& key, int value,
                 int* error = nullptr);

} // namespace platform
