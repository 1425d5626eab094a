#include "platform/text_encoding.h"

#include <algorithm>

namespace platform {

namespace {

// Decodes one sequence at `i`; returns the code point or -1 when malformed.
long DecodeOne(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra;
    long cp;
    long minimum;
    if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F, minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F, minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return -1;
    }
    if (i + extra >= s.size()) {
        ++i;
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) {
            i += k;
            return -1;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}

} // namespace

std::wstring Utf8ToWide(const std::string& utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        long cp = DecodeOne(utf8, i);
        out.push_back(cp < 0 ? static_cast<wchar_t>(0xFFFD) : static_cast<wchar_t>(cp));
    }
    return out;
}

std::string Utf8Prefix(const std::string& utf8, size_t characters) {
    size_t i = 0;
    for (size_t n = 0; n < characters && i < utf8.size(); ++n)
        DecodeOne(utf8, i);
    return utf8.substr(0, i);
}

std::string WideToUtf8(const std::wstring& wide) {
    std::string out;
    out.reserve(wide.size());
    for (wchar_t wc : wide) {
        unsigned long cp = static_cast<unsigned long>(wc);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::string EscapeRawBytes(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        size_t next = i;
        const long cp = DecodeOne(bytes, next);
        const bool printable = cp == '\n' || cp == '\t' || (cp >= 0x20 && cp < 0x7F) || cp >= 0xA0;
        if (printable) {
            out.append(bytes, i, next - i);
            i = next;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(bytes[i++]);
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

std::string EscapeFileName(const std::string& name) {
    std::string out;
    for (const char c : EscapeRawBytes(name)) {
        if (c == '\n')
            out += "\\x0A";
        else if (c == '\t')
            out += "\\x09";
        else
            out += c;
    }
    return out;
}

bool LooksLikeUtf16(const std::string& bytes) {
    if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0) return true;
    // One zero byte, nor the first character alone, makes no UTF-16: a text
    // of it has a zero beside each of its ASCII characters, always on the
    // same side, and a binary file has its zeros anywhere.
    const size_t pairs = std::min<size_t>(bytes.size() / 2, 256);
    size_t lowZero = 0, highZero = 0;
    for (size_t i = 0; i < pairs; ++i) {
        const bool first = bytes[2 * i] == '\0', second = bytes[2 * i + 1] == '\0';
        if (first && !second) ++highZero;
        if (second && !first) ++lowZero;
    }
    const size_t zeros = std::max(lowZero, highZero), across = std::min(lowZero, highZero);
    // A short file needs more of them: a few bytes of a binary file are no text.
    const size_t needed = std::max((pairs + 7) / 8, std::min<size_t>(pairs, 4));
    return pairs > 0 && zeros >= needed && 16 * across <= zeros;
}

bool IsValidUtf8(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
        if (DecodeOne(bytes, i) < 0) return false;
    }
    return true;
}

} // namespace platform
