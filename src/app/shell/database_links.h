// Links in a problem's description: references into outside problem
// databases written in a short form (a key letter and a number, "YACPDB="
// and a number) or plain web addresses, split into plain and link segments.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shell {

struct TDescriptionSegment {
    std::wstring Text;     // as written in the description
    std::string Url;       // empty for plain text
    std::wstring FullText; // the unshortened text when the line was shortened
};

// The hosts of the outside sites by key letter (Y, P, A, M, G, S); empty
// until set, and a link to an empty host is never opened.
void SetDatabaseLinkHost(char key, const std::string& host);
std::string GetDatabaseLinkHost(char key);
// Reads the hosts from keys LinkHostY, LinkHostP, LinkHostA, LinkHostM,
// LinkHostG and LinkHostS of section "chess" (empty when missing).
void ReadDatabaseLinkHosts(const std::string& iniPath);

// The earliest valid key in `upper` (the upper-case copy of `text`) from
// `start`; none when there is none.
std::optional<size_t> FindSourceKeys(const std::wstring& upper, size_t start, const std::wstring& text);

struct TSourceKey {
    std::string digits;
    int64_t value = 0;
    size_t end = 0;
};
// Reads the key at `at` of the upper-case text: the digits after it, or for
// an address its end.
TSourceKey ParseSourceKey(const std::wstring& upper, size_t at);

// Splits the description by the keys; true when a segment was made.
bool BuildDatabaseLink(const std::wstring& description, std::vector<TDescriptionSegment>& segments);
// Splits at the first web address (the first "http://", else the first
// "https://"), which runs to the next space; true when one was found.
bool SplitTextAtUrl(const std::wstring& description, std::vector<TDescriptionSegment>& segments);

// Shortens a painted line to `shortened`: the entry where the joined texts
// stop being a prefix of it gets the rest and the entries after it go.
// Without allowLinks, false (nothing changed) when a link would go.
bool TruncateTextSegments(std::vector<TDescriptionSegment>& segments, const std::wstring& shortened,
                          bool allowLinks);

} // namespace shell
