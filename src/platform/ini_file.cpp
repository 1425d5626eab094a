#include "platform/ini_file.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/files.h"
#include "platform/text_encoding.h"

namespace platform {

namespace {

std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return text.substr(begin, end - begin);
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The file's bytes after a UTF-8 byte-order mark, which editors put before
// the first section; `mark` says whether there was one. False when the file
// cannot be read.
bool ReadIniBytes(const std::string& path, std::string& bytes, bool& mark) {
    if (!ReadFileBytes(path, bytes)) return false;
    // The keys of a UTF-16 file cannot be read as text: it reads as empty.
    if (LooksLikeUtf16(bytes)) {
        bytes.clear();
        mark = false;
        return true;
    }
    mark = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (mark) bytes.erase(0, 3);
    return true;
}

// "[name]" gives name; other lines give false.
bool SectionName(const std::string& line, std::string& name) {
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[') return false;
    const size_t close = t.find(']');
    if (close == std::string::npos) return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

// "key = value" gives both; comments and lines without '=' give false.
bool KeyValue(const std::string& line, std::string& key, std::string& value) {
    const std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') return false;
    const size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return true;
}

} // namespace

std::string ReadIniString(const std::string& path, const std::string& section, const std::string& key,
                          const std::string& defaultValue) {
    std::string bytes;
    bool mark = false;
    if (!ReadIniBytes(path, bytes, mark)) return defaultValue;
    bool inSection = false;
    for (const std::string& line : SplitLines(bytes)) {
        std::string name, k, v;
        if (SectionName(line, name)) {
            inSection = SameName(name, section);
        } else if (inSection && KeyValue(line, k, v) && SameName(k, key)) {
            return v;
        }
    }
    return defaultValue;
}

std::vector<std::pair<std::string, std::string>> ReadIniKeys(const std::string& path, const std::string& section) {
    std::vector<std::pair<std::string, std::string>> keys;
    std::string bytes;
    bool mark = false;
    if (!ReadIniBytes(path, bytes, mark)) return keys;
    bool inSection = false;
    for (const std::string& line : SplitLines(bytes)) {
        std::string name, k, v;
        if (SectionName(line, name))
            inSection = SameName(name, section);
        else if (inSection && KeyValue(line, k, v))
            keys.emplace_back(k, v);
    }
    return keys;
}

int ReadIniInt(const std::string& path, const std::string& section, const std::string& key,
               int defaultValue) {
    static const std::string kMissing = "\x01missing";
    const std::string text = ReadIniString(path, section, key, kMissing);
    if (text == kMissing) return defaultValue;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    unsigned value = 0; // wraps like the 32-bit original instead of overflowing
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + unsigned(text[i] - '0');
    if (negative) value = 0u - value;
    return int(value);
}

IniNumber ReadIniNumber(const std::string& path, const std::string& section, const std::string& key,
                        long long& value, std::string& text) {
    static const std::string kMissing = "\x01missing";
    text = ReadIniString(path, section, key, kMissing);
    if (text == kMissing) {
        text.clear();
        return IniNumber::Missing;
    }
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
    // Eighteen digits always fit, and no setting comes near them.
    if (i == text.size() || text.size() - i > 18) return IniNumber::NotANumber;
    long long read = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return IniNumber::NotANumber;
        read = read * 10 + (text[i] - '0');
    }
    value = negative ? -read : read;
    return IniNumber::Number;
}

bool WriteIniString(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value, int* error) {
    if (error) *error = 0;
    auto fail = [error](int why) {
        if (error) *error = why;
        return false;
    };
    std::string bytes;
    bool mark = false;
    // Only a missing file starts empty: one that is there and cannot be read,
    // or is in UTF-16, would lose its other lines to the rewrite.
    if (PathExists(path)) {
        if (!FileExists(path)) return fail(DirectoryExists(path) ? EISDIR : kNotRegularFileError);
        errno = 0;
        if (!ReadFileBytes(path, bytes)) return fail(errno ? errno : EACCES);
        if (LooksLikeUtf16(bytes)) return fail(EILSEQ);
        mark = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
        if (mark) bytes.erase(0, 3);
    }
    std::vector<std::string> lines = SplitLines(bytes);
    const std::string entry = key + "=" + value;
    int sectionLine = -1, lastInSection = -1;
    bool inSection = false, done = false;
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        std::string name, k, v;
        if (SectionName(lines[i], name)) {
            if (inSection) break; // the next section: the key is not in ours
            inSection = SameName(name, section);
            if (inSection) sectionLine = lastInSection = int(i);
        } else if (inSection) {
            if (KeyValue(lines[i], k, v) && SameName(k, key)) {
                lines[i] = entry;
                done = true;
            } else if (!Trim(lines[i]).empty()) {
                lastInSection = int(i);
            }
        }
    }
    if (!done) {
        if (sectionLine < 0) {
            if (!lines.empty() && !Trim(lines.back()).empty()) lines.push_back("");
            lines.push_back("[" + section + "]");
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + lastInSection + 1, entry);
        }
    }
    // The mark stays: the rest of the file is kept as it was.
    std::string out = mark ? "\xEF\xBB\xBF" : "";
    for (const std::string& line : lines)
        out += line + "\n";
    AtomicFile file(path);
    if (file.Write(out.data(), out.size()) && file.Commit()) return true;
    return fail(file.Error() ? file.Error() : EIO);
}

bool WriteIniInt(const std::string& path, const std::string& section, const std::string& key, int value,
                 int* error) {
    return WriteIniString(path, section, key, std::to_string(value), error);
}

} // namespace platform
