#include "problems/collection_lexer.h"

#include <cstring>

#include "chess/board/board.h"
#include "problems/special_heuristics_names.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || static_cast<unsigned char>(c) == 0xA0;
}
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void ThrowEndOfFile() {
    throw NotationError("Unexpected end of file.");
}
[[noreturn]] void ThrowUnclosedComment(const char* opening) {
    throw UnclosedCommentError(opening);
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (!a[i] || !b[i]) return a[i] == b[i];
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

std::string CutAtCR(std::string token) {
    size_t cr = token.find('\r');
    if (cr != std::string::npos) token.resize(cr);
    return token;
}

} // namespace

bool IsAsciiAlnum(char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c);
}

std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

uint64_t LeadingNumber(const std::string& token, uint64_t limit) {
    uint64_t value = 0;
    for (char c : token) {
        if (!IsAsciiDigit(c)) break;
        unsigned digit = unsigned(c - '0');
        if (value > (limit - digit) / 10) return limit;
        value = value * 10 + digit;
    }
    return value;
}

std::string ReadToken(const char*& cursor, bool mustExist, bool specialLines) {
    if (!cursor) return std::string();
    const char* const start = cursor;
    const char* p = cursor;
    for (;;) {
        while (IsBlank(*p))
            ++p;
        if (!*p) {
            if (mustExist) ThrowEndOfFile();
            cursor = start;
            return std::string();
        }
        if (IsAsciiAlnum(*p)) {
            const char* b = p;
            while (IsAsciiAlnum(*p) || *p == '^' || *p == '_')
                ++p;
            cursor = p;
            return std::string(b, p);
        }
        if (*p == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 1, "*/");
            if (!end) {
                if (mustExist) ThrowUnclosedComment(p);
                cursor = start;
                return std::string();
            }
            p = end + 2;
            continue;
        }
        if (*p == '/' && p[1] == '/') {
            const char* lineEnd = std::strchr(p, '\n');
            if (specialLines && (p[2] == '!' || p[2] == '#' || p[2] == '@')) {
                if (p[2] == '@' && !EqualsIgnoringCase(p, "//@SortIndications", 18)) {
                    // Another kind of "//@" line is a comment, also at the end of the text.
                    p = lineEnd ? lineEnd + 1 : p + std::strlen(p);
                    continue;
                }
                const char* e = lineEnd ? lineEnd : p + std::strlen(p);
                cursor = lineEnd ? lineEnd + 1 : e;
                return std::string(p, e);
            }
            if (!lineEnd) {
                if (mustExist) ThrowUnclosedComment(p);
                cursor = start;
                return std::string();
            }
            p = lineEnd + 1;
            continue;
        }
        if (*p == '/') throw NotationError("Unexpected lexem (slash).");
        cursor = p + 1;
        return std::string(1, *p);
    }
}

std::string ReadTokenCutCR(const char*& cursor, bool mustExist, bool specialLines) {
    return CutAtCR(ReadToken(cursor, mustExist, specialLines));
}

std::string EchoToken(const std::string& token) {
    if (token.size() <= kEchoedTokenLength) return token;
    return token.substr(0, kEchoedTokenLength) + "...";
}

std::string ReadIdentifier(const char*& cursor) {
    std::string token = ReadTokenCutCR(cursor, true, false);
    if (token.empty() || !IsAsciiAlnum(token[0]))
        throw NotationError("Alphanumeric identifier expected. Found: " + EchoToken(token));
    return token;
}

std::string ReadWord(const char*& cursor) {
    if (!cursor) return std::string();
    const char* p = cursor;
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* b = p;
    while (*p && *p != ' ' && *p != '\t' && *p != '\n')
        ++p;
    cursor = p;
    return std::string(b, p);
}

std::string ReadBoardWord(const char*& cursor) {
    if (!cursor) ThrowEndOfFile();
    const char* p = cursor;
    while (IsBlank(*p))
        ++p;
    if (!*p) ThrowEndOfFile();
    const char* b = p;
    while (IsAsciiAlnum(*p) || *p == '/')
        ++p;
    std::string word(b, p);
    while (IsBlank(*p))
        ++p;
    if (!*p) ThrowEndOfFile();
    cursor = p;
    return word;
}

const char* SkipBlanksAndComments(const char* p, const char** unclosed) {
    if (unclosed) *unclosed = nullptr;
    for (;;) {
        while (IsBlank(*p))
            ++p;
        if (p[0] != '/' || (p[1] != '*' && p[1] != '/')) return p;
        const char* close = p[1] == '*' ? std::strstr(p + 1, "*/") : std::strchr(p, '\n');
        if (!close) {
            if (unclosed && p[1] == '*') *unclosed = p;
            return p + std::strlen(p);
        }
        p = close + (p[1] == '*' ? 2 : 1);
    }
}

bool IsNextCloseBrace(const char* text) {
    if (!text) return false;
    while (*text == ' ' || *text == '\t' || *text == '\n')
        ++text;
    return *text == '}';
}

int64_t GetSpecialHeuristicBit(const std::string& name) {
    for (int b = 0; b < 32; ++b) {
        uint32_t bit = uint32_t(1) << b;
        const char* candidate = GetSpecialHeuristicName(bit);
        if (std::strcmp(candidate, "...") == 0) continue;
        if (std::strlen(candidate) == name.size() && EqualsIgnoringCase(candidate, name.c_str(), name.size()))
            return bit;
    }
    return -1;
}

std::vector<std::string> SplitAtSpaces(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < text.size()) parts.push_back(text.substr(start));
    return parts;
}

bool ParseDefaultClause(const char*& cursor, TProblemDefaults& defaults) {
    const char* saved = cursor;
    std::string token = ReadTokenCutCR(cursor, true, true);
    if (token.compare(0, 10, "//!default") != 0) {
        cursor = saved;
        return false;
    }
    std::vector<std::string> parts = SplitAtSpaces(token);
    if (parts.size() != 3) throw NotationError("Incorrect 'default' clause.");
    const std::string& count = parts[1];
    uint64_t n = count.size() > 1 ? LeadingNumber(count.substr(1), INT32_MAX) : 0;
    if (count.empty() || count[0] != '#' || n == 0) throw NotationError("Error in 'default' clause.");
    defaults[int32_t(n)].insert(parts[2]);
    return true;
}

bool IsSingleToken(const std::string& text) {
    if (text.empty()) return false;
    try {
        const char* cursor = text.c_str();
        std::string token = ReadToken(cursor, false, false);
        return token == text && *cursor == 0;
    } catch (const std::exception&) {
        return false;
    }
}
