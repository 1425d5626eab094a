#include "app/shell/database_links.h"

#include <cwctype>
#include <map>
#include <mutex>

#include "platform/ini_file.h"
#include "problems/text_helpers.h"

namespace shell {

namespace {

std::mutex g_csHosts;
std::map<char, std::string> g_Hosts;

std::wstring Upper(const std::wstring& text) {
    std::wstring out = text;
    for (wchar_t& c : out)
        c = wchar_t(std::towupper(wint_t(c)));
    return out;
}

bool IsAsciiDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

bool IsUrlChar(wchar_t c) {
    return std::iswalnum(wint_t(c)) || std::wstring(L"!#$%&'()*+-./=?_").find(c) != std::wstring::npos;
}

bool ValidAt(const std::wstring& upper, size_t at, const std::wstring& key, const std::wstring& text) {
    if (at > 0 && std::iswalnum(wint_t(upper[at - 1]))) return false;
    const size_t after = at + key.size();
    if (key == L"HTTP") {
        size_t p = after;
        if (p < upper.size() && upper[p] == L'S') ++p;
        return upper.compare(p, 3, L"://") == 0;
    }
    if (after >= upper.size() || !std::iswdigit(wint_t(upper[after]))) return false;
    if (key.size() == 1) return text[at] == key[0];
    return true;
}

std::string Address(char key, const std::string& digits) {
    const std::string host = GetDatabaseLinkHost(key);
    switch (key) {
    case 'Y':
        return "http://" + host + "/?id=" + digits;
    case 'P':
        return "https://" + host + "/search.jsp?expression=PROBID='P" + digits + "'";
    case 'A':
        return "http://" + host + "/search5.php?spalten=ProblemNr&search=" + digits;
    case 'M':
        return "http://" + host + "/meson/pidsearch.pl?pid=" + digits + "&type=search";
    case 'G':
        return "https://" + host + "/comment.pl?t=2&k=" + digits;
    case 'S':
        return "https://" + host + "/en/competitions/standard/annual/annual.php?ELEMENT_ID=" + digits;
    default:
        return {};
    }
}

} // namespace

void SetDatabaseLinkHost(char key, const std::string& host) {
    std::lock_guard<std::mutex> lock(g_csHosts);
    g_Hosts[key] = host;
}

std::string GetDatabaseLinkHost(char key) {
    std::lock_guard<std::mutex> lock(g_csHosts);
    const auto it = g_Hosts.find(key);
    return it == g_Hosts.end() ? std::string() : it->second;
}

void ReadDatabaseLinkHosts(const std::string& iniPath) {
    for (char key : std::string("YPAMGS"))
        SetDatabaseLinkHost(key,
                            platform::ReadIniString(iniPath, "chess", std::string("LinkHost") + key, ""));
}

std::optional<size_t> FindSourceKeys(const std::wstring& upper, size_t start, const std::wstring& text) {
    static const wchar_t* const kKeys[] = {L"YACPDB=", L"P", L"A", L"M", L"Y", L"G", L"S", L"HTTP"};
    std::optional<size_t> best;
    for (const wchar_t* k : kKeys) {
        const std::wstring key = k;
        for (size_t at = upper.find(key, start); at != std::wstring::npos; at = upper.find(key, at + 1))
            if (ValidAt(upper, at, key, text)) {
                if (!best || at < *best) best = at;
                break;
            }
    }
    return best;
}

TSourceKey ParseSourceKey(const std::wstring& upper, size_t at) {
    TSourceKey key;
    size_t p = at;
    if (upper.compare(at, 2, L"YA") == 0) {
        p += 7;
    } else if (upper.compare(at, 4, L"HTTP") == 0) {
        p += upper.compare(at, 8, L"HTTPS://") == 0 ? 8 : 7;
        while (p < upper.size() && IsUrlChar(upper[p]))
            ++p;
        key.end = p;
        return key;
    } else {
        p += 1;
    }
    for (; p < upper.size() && IsAsciiDigit(upper[p]); ++p) {
        key.digits += char(upper[p]);
        if (key.value < 100000000000000000LL) key.value = key.value * 10 + (upper[p] - L'0');
    }
    key.end = p;
    return key;
}

bool BuildDatabaseLink(const std::wstring& description, std::vector<TDescriptionSegment>& segments) {
    segments.clear();
    std::wstring rest = description;
    for (;;) {
        const std::wstring upper = Upper(rest);
        const std::optional<size_t> at = FindSourceKeys(upper, 0, rest);
        if (!at) {
            if (!segments.empty() && !rest.empty()) segments.push_back({rest, {}, {}});
            return !segments.empty();
        }
        const TSourceKey key = ParseSourceKey(upper, *at);
        const char letter = char(upper[*at]);
        const std::wstring keyText = rest.substr(*at, key.end - *at);
        const std::string url = letter == 'H' ? ToNarrow(keyText) : Address(letter, key.digits);
        if (*at > 0) segments.push_back({rest.substr(0, *at), {}, {}});
        segments.push_back({keyText, url, {}});
        if (key.end >= rest.size()) return true;
        rest = rest.substr(key.end);
    }
}

bool SplitTextAtUrl(const std::wstring& description, std::vector<TDescriptionSegment>& segments) {
    segments.clear();
    const std::wstring upper = Upper(description);
    size_t at = upper.find(L"HTTP://");
    if (at == std::wstring::npos) at = upper.find(L"HTTPS://");
    if (at == std::wstring::npos) return false;
    size_t end = description.find(L' ', at);
    if (end == std::wstring::npos) end = description.size();
    if (at > 0) segments.push_back({description.substr(0, at), {}, {}});
    const std::wstring address = description.substr(at, end - at);
    segments.push_back({address, ToNarrow(address), {}});
    if (end < description.size()) segments.push_back({description.substr(end), {}, {}});
    return true;
}

bool TruncateTextSegments(std::vector<TDescriptionSegment>& segments, const std::wstring& shortened,
                          bool allowLinks) {
    std::wstring joined;
    for (size_t i = 0; i < segments.size(); ++i) {
        const std::wstring before = joined;
        joined += segments[i].Text;
        if (shortened.compare(0, joined.size(), joined) == 0 && joined.size() <= shortened.size()) continue;
        if (!allowLinks)
            for (size_t j = i + 1; j < segments.size(); ++j)
                if (!segments[j].Url.empty()) return false;
        segments[i].Text = shortened.substr(std::min(before.size(), shortened.size()));
        segments.resize(i + 1);
        return true;
    }
    return true;
}

} // namespace shell
