#include "problems/outside_db_text.h"

#include <algorithm>
#include <vector>

#include "chess/board/fen.h"
#include "problems/entry_parser.h"
#include "problems/problem.h"
#include "problems/text_helpers.h"

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.rfind(prefix, 0) == 0;
}
bool Contains(const std::wstring& text, const wchar_t* part) {
    return text.find(part) != std::wstring::npos;
}
bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}
bool IsAsciiLetter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(L'\n', start);
        lines.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    return lines;
}

std::wstring TrimLeading(std::wstring line, wchar_t c) {
    size_t b = line.find_first_not_of(c);
    return b == std::wstring::npos ? std::wstring() : line.substr(b);
}

// The award of a line: 1, 2 or 3, else 0.
int PrizeOf(const std::wstring& line) {
    struct Rule {
        int prize;
        std::initializer_list<const wchar_t*> begins;
        std::initializer_list<const wchar_t*> contains;
    };
    static const Rule rules[] = {
        {1,
         {L"1st Prize", L"1st Place", L"1st-2nd Place", L"1st-2nd Prize", L"1st-3rd Prize", L"1.-2. Preis"},
         {L"1. Preis", L"1. Platz"}},
        {2,
         {L"2nd Prize", L"2nd Place", L"2nd-3rd Place", L"2nd-3rd Prize", L"2nd-4th Prize", L"2.-3. Preis"},
         {L"2. Preis", L"2. Platz"}},
        {3,
         {L"3rd Prize", L"3rd Place", L"3rd-4th Place", L"3rd-4th Prize", L"3rd-5th Prize", L"3.-4. Preis"},
         {L"3. Preis", L"3. Platz"}},
    };
    for (const Rule& rule : rules) {
        for (const wchar_t* b : rule.begins)
            if (StartsWith(line, b)) return rule.prize;
        for (const wchar_t* c : rule.contains)
            if (Contains(line, c)) return rule.prize;
    }
    return 0;
}

// The decimal number at `index` (leading blanks allowed), held below 2^31.
long NumberAt(const std::wstring& line, size_t index) {
    while (index < line.size() && (line[index] == L' ' || line[index] == L'\t'))
        ++index;
    long value = 0;
    for (; index < line.size() && IsDigit(line[index]); ++index) {
        value = value * 10 + (line[index] - L'0');
        if (value > 0x7FFFFFFF / 10) return 0x7FFFFFFF;
    }
    return value;
}

void Append(std::wstring& list, const std::wstring& item) {
    if (!list.empty()) list += L", ";
    list += item;
}

} // namespace

bool LooksLikeFenPlacement(const std::wstring& line) {
    int slashes = 0, whiteKings = 0, blackKings = 0, squares = 0;
    for (wchar_t c : line) {
        if (c == L'/') {
            ++slashes;
        } else if (IsAsciiLetter(c)) {
            ++squares;
            whiteKings += c == L'K';
            blackKings += c == L'k';
        } else if (c >= L'1' && c <= L'9') {
            squares += c - L'0';
        } else {
            break;
        }
    }
    return slashes == 7 && whiteKings == 1 && blackKings == 1 && squares == 64;
}

std::wstring TextAfterColon(const std::wstring& line) {
    const std::wstring narrow = ToWide(ToNarrow(line));
    size_t colon = narrow.find(L':');
    size_t b = colon == std::wstring::npos ? 0 : colon + 1;
    while (b < narrow.size() && narrow[b] == L' ')
        ++b;
    size_t e = narrow.find(L' ', b);
    return narrow.substr(b, e == std::wstring::npos ? std::wstring::npos : e - b);
}

std::optional<std::wstring> ExtractFirstLineReference(const std::wstring& line) {
    std::vector<std::wstring> words;
    size_t start = 0;
    for (;;) {
        size_t end = line.find(L' ', start);
        std::wstring word = line.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!word.empty()) words.push_back(word);
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    if (words.empty()) return std::nullopt;
    const std::wstring& w = words.back();
    const bool p = w[0] == L'P';
    const std::wstring digits = p ? w.substr(1) : w;
    if (!digits.empty() && std::all_of(digits.begin(), digits.end(), IsDigit)) return p ? w : L"Y" + w;
    size_t open = line.find(L'(');
    if (open != std::wstring::npos && line.find(L')', open) != std::wstring::npos &&
        IsValidFEN(ToNarrow(line.substr(open + 1))))
        return L"M" + TextAfterColon(line);
    return std::nullopt;
}

std::optional<std::wstring> ExtractDatabaseReference(const std::wstring& line) {
    if (StartsWith(line, L"Albrecht: ")) return L"A" + line.substr(10);
    if (StartsWith(line, L"PDB: ")) return line.substr(5);
    if (StartsWith(line, L"Meson: ")) return L"M" + line.substr(7);
    return std::nullopt;
}

size_t FindYearPosition(const std::wstring& line, size_t start) {
    // The pattern [\s|\t|\(\/][1|2][0-9][0-9][0-9], matched by hand.
    auto isSeparator = [](wchar_t c) {
        return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 0xA0 || c == 0x1680 ||
               (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
               c == 0x3000 || c == 0xFEFF || c == L'|' || c == L'(' || c == L'/';
    };
    for (size_t i = start; i + 5 <= line.size(); ++i) {
        if (isSeparator(line[i]) && (line[i + 1] == L'1' || line[i + 1] == L'|' || line[i + 1] == L'2') &&
            IsDigit(line[i + 2]) && IsDigit(line[i + 3]) && IsDigit(line[i + 4]))
            return i;
    }
    return std::wstring::npos;
}

TDatabaseProblemInfo ParseDatabaseText(const std::wstring& text) {
    TDatabaseProblemInfo info;
    bool pKind = false;
    std::vector<std::wstring> lines = SplitLines(text);
    for (size_t index = 0; index < lines.size(); ++index) {
        std::wstring line = lines[index];
        // The split at line feeds leaves a CR LF text's CR at the end of each
        // line, where it would spoil a year, a reference or the placement and
        // enter the description: it goes as a leading one does.
        while (!line.empty() && line.back() == L'\r')
            line.pop_back();
        for (wchar_t c : {L'\r', L' ', L'\t', L'>'})
            line = TrimLeading(line, c);

        if (int prize = PrizeOf(line)) {
            info.m_nPrize = prize;
            info.m_bFound = true;
        }
        if (index == 0) {
            if (auto reference = ExtractFirstLineReference(line)) {
                info.m_sReferences = *reference;
                info.m_bFound = true;
                pKind = (*reference)[0] == L'P';
                continue;
            }
        }
        if (!line.empty() && line[0] == L'#') {
            long n = NumberAt(line, 1);
            if (n != 0) {
                info.m_nMoves = int32_t(n);
                info.m_bFound = true;
                continue;
            }
        }
        if (!info.m_sReferences.empty()) {
            if (auto reference = ExtractDatabaseReference(line)) info.m_sReferences += L", " + *reference;
        }
        if (LooksLikeFenPlacement(line)) {
            info.m_sFen = ToNarrow(line);
            info.m_bFound = true;
            continue;
        }

        // A year, else (no year in the line) authors.
        size_t f, e = std::wstring::npos;
        if (line.size() == 4 && (line[0] == L'1' || line[0] == L'2')) {
            f = 0;
        } else {
            f = FindYearPosition(line, 0);
            if (f != std::wstring::npos) {
                ++f;
                e = FindYearPosition(line, f);
                if (e != std::wstring::npos) ++e;
            }
        }
        bool yearLine = false;
        while (f != std::wstring::npos && info.m_nYear == 0) {
            long d = NumberAt(line, f);
            if (d >= 1000 && d <= 2999) {
                info.m_nYear = int32_t(d);
                if (e != std::wstring::npos) {
                    long second = NumberAt(line, e);
                    size_t before = f == 0 ? std::wstring::npos : line.find_last_not_of(L" \t", f - 1);
                    if (second >= 1000 && second <= 2999 && before != std::wstring::npos &&
                        line[before] == L'.')
                        info.m_nYear = int32_t(second);
                }
                info.m_bFound = true;
                yearLine = true;
                break;
            }
            size_t next = FindYearPosition(line, f + 1);
            f = next == std::wstring::npos ? next : next + 1;
        }
        if (yearLine) continue;
        if (pKind) {
            if (line.find(L' ') != std::wstring::npos && std::none_of(line.begin(), line.end(), IsDigit)) {
                Append(info.m_sAuthors, line);
                info.m_bFound = true;
            }
        } else if (line.find(L", ") != std::wstring::npos) {
            std::vector<std::wstring> parts;
            size_t start = 0;
            for (;;) {
                size_t comma = line.find(L',', start);
                parts.push_back(
                    line.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
                if (comma == std::wstring::npos) break;
                start = comma + 1;
            }
            if (parts.size() == 2) {
                std::wstring first = TrimLeading(parts[0], L' '), second = TrimLeading(parts[1], L' ');
                if (!(first.size() && IsDigit(first[0])) && !(second.size() && IsDigit(second[0]))) {
                    Append(info.m_sAuthors, second + L" " + parts[0]);
                    info.m_bFound = true;
                }
            }
        }
    }
    return info;
}

void ApplyDatabaseInfo(TChessboard& node, const TDatabaseProblemInfo& info) {
    uint16_t plies = 0;
    if (info.m_nMoves != 0)
        plies = StipulationPlies(info.m_nMoves < 0 ? 0 : uint64_t(info.m_nMoves), false,
                                 std::to_string(info.m_nMoves));
    // The placement is tried first, on a copy: a refused one ends the paste
    // before the stipulation, the description or a tag has changed.
    if (!info.m_sFen.empty()) {
        bool castlingDiffers, enPassantGiven;
        TChessboard checked = node;
        if (plies) checked.m_nPlies = checked.m_nRootPlies = plies;
        std::string fault;
        if (!SetFromFEN(checked, info.m_sFen, castlingDiffers, enPassantGiven, &fault))
            throw NotationError(ImproperFenText(fault));
        node = checked;
    } else if (plies) {
        node.m_nPlies = node.m_nRootPlies = plies;
    }
    TChessProblem* problem = node.m_pProblem;
    if (!problem) return;
    if (plies) problem->m_nPlies = problem->m_nPliesCopy = plies;
    if (!info.m_sAuthors.empty() || info.m_nYear || !info.m_sReferences.empty()) {
        std::wstring description = info.m_sAuthors;
        if (info.m_nYear) Append(description, std::to_wstring(info.m_nYear));
        if (!info.m_sReferences.empty()) Append(description, info.m_sReferences);
        problem->m_sDescription = description;
    }
    static const wchar_t* const prizes[] = {L"1st prize", L"2nd prize", L"3rd prize"};
    if (info.m_nPrize >= 1 && info.m_nPrize <= 3) problem->m_mapTags.Make().insert(prizes[info.m_nPrize - 1]);
}
