#include "app/shell/window_layout.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "chess/board/texts.h"

namespace shell {

void SetRectBySize(TRect& rect, int x, int y, int width, int height) {
    rect = {x, y, std::max(x, x + width - 1), std::max(y, y + height - 1)};
}

bool IsPointInRect(const TRect& rect, int x, int y) {
    return rect.left <= x && x < rect.right && rect.top <= y && y <= rect.bottom;
}

int ProgressStripGrowth(int rootPlies) { return rootPlies <= 60 ? 82 : rootPlies <= 128 ? 152 : 402; }

TPoint SquareOrigin(int file, int rank, bool flipped) {
    const int f = flipped ? 7 - file : file;
    const int r = flipped ? 7 - rank : rank;
    return {50 * f, 380 - 50 * r};
}

int DashLength(const TRect& rect) {
    const int perimeter = 2 * ((rect.right - rect.left) + (rect.bottom - rect.top));
    if (perimeter % 16 <= 1) return 16;
    if (perimeter % 15 <= 1) return 15;
    if (perimeter % 17 <= 1) return 17;
    return 16;
}

namespace {

// The pixel at distance p along the frame, walking clockwise from the top
// left corner with every corner taken once, and the pixel one step inside it.
void FramePixelAt(const TRect& r, int p, TPoint& edge, TPoint& inner) {
    const int w = r.right - r.left - 1, h = r.bottom - r.top - 1;
    if (p < w) {
        edge = {r.left + p, r.top};
        inner = {edge.x, r.top + 1};
    } else if (p < w + h) {
        edge = {r.right - 1, r.top + (p - w)};
        inner = {r.right - 2, edge.y};
    } else if (p < 2 * w + h) {
        edge = {r.right - 1 - (p - w - h), r.bottom - 1};
        inner = {edge.x, r.bottom - 2};
    } else {
        edge = {r.left, r.bottom - 1 - (p - 2 * w - h)};
        inner = {r.left + 1, edge.y};
    }
}

} // namespace

void DashedFramePixels(const TRect& rect, std::vector<TPoint>& blue, std::vector<TPoint>& light) {
    blue.clear();
    light.clear();
    const int pixels = 2 * ((rect.right - rect.left - 1) + (rect.bottom - rect.top - 1));
    const int d = DashLength(rect);
    const int half = d / 2;
    for (int p = 0; p < pixels; ++p) {
        // Blue dashes start half a dash from the corner; the light ones fill the gaps.
        const bool isBlue = p >= half && ((p - half) / d) % 2 == 0;
        TPoint edge, inner;
        FramePixelAt(rect, p, edge, inner);
        auto& target = isBlue ? blue : light;
        target.push_back(edge);
        // The inner line stops short of the corners, where it would cover the other edge.
        const bool onRing = inner.x == rect.left || inner.x == rect.right - 1 || inner.y == rect.top ||
                            inner.y == rect.bottom - 1;
        if (!onRing) target.push_back(inner);
    }
}

std::string FormatRegisterCount(uint32_t count) {
    char text[32];
    if (count == 0) return {};
    if (count < 950)
        std::snprintf(text, sizeof text, "%u", count);
    else if (count < 10240)
        std::snprintf(text, sizeof text, "%0.1fk", (count + 50) / 1024.0);
    else if (count <= 972799)
        std::snprintf(text, sizeof text, "%uk", count >> 10);
    else if (count < 10485760)
        std::snprintf(text, sizeof text, "%0.1fM", (count + 50000) / 1048576.0);
    else if (count <= 996147199)
        std::snprintf(text, sizeof text, "%uM", count >> 20);
    else
        std::snprintf(text, sizeof text, "%0.1fG", count / 1073741824.0);
    return text;
}

std::string FormatMemorySize(uint64_t bytes) {
    char text[32];
    const uint64_t megabytes = bytes >> 20;
    if (megabytes < 1000)
        std::snprintf(text, sizeof text, "%dMB", int(megabytes));
    else
        std::snprintf(text, sizeof text, "%0.1fGB", megabytes / 1024.0);
    return text;
}

std::string FormatElapsedTime(int seconds) {
    if (seconds < 0) return {};
    char text[32];
    if (seconds < 3600)
        std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string GetFileHintText(size_t problemCount) {
    if (problemCount < 10)
        return PickText("\nPrzykładowe kompozycje możesz znaleźć w pliku sample_problems.cp (Ctrl+O lub z menu: "
                        "Plik->Otwórz plik...)",
                        "\nYou can find sample compositions in file sample_problems.cp (Ctrl+O or from menu: "
                        "File->Open file...)",
                        "\nВи можете знайти зразки композицій у файлі sample_problems.cp (Ctrl+O або з меню: "
                        "Файл->Відкрити файл...)");
    return PickText("\nMożesz przeszukiwać zawartość pliku używając Ctrl+F lub z menu: Problem -> Znajdź problem",
                    "\nYou can search the contents of the file using Ctrl+F or from menu: Problem -> Find problem",
                    "\nВи можете шукати вміст файлу за допомогою Ctrl+F або з меню: Проблема -> Знайти проблему");
}

std::string GetOpenedFileSummary(size_t problemCount) {
    return std::string(PickText("Otwarty plik zawiera ", "The opened file contains ", "Відкритий файл містить ")) +
           std::to_string(problemCount) +
           PickText(" problem(ów) szachowy(ch)", " chess problem(s)", " шахові завдання ") +
           GetFileHintText(problemCount);
}

uint64_t LimitThreadCount(uint64_t base, int power, uint64_t physicalCores) {
    if (power <= 1 || base >= physicalCores) return base;
    uint64_t result = 1;
    for (int i = 0; i < power && result < physicalCores; ++i) result *= base;
    return std::min(physicalCores, result);
}

int ParseIntSkippingSpaces(const std::wstring& text, int defaultValue) {
    size_t first = 0, last = text.size();
    while (first < last && std::iswspace(text[first])) ++first;
    while (last > first && std::iswspace(text[last - 1])) --last;
    if (first == last) return defaultValue;
    size_t i = first;
    bool negative = false;
    if (text[i] == L'+' || text[i] == L'-') negative = text[i++] == L'-';
    long long value = 0;
    while (i < last && text[i] >= L'0' && text[i] <= L'9' && value < 10000000000LL) value = value * 10 + (text[i++] - L'0');
    value = negative ? -value : value;
    return int(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

namespace {

std::vector<std::wstring> SplitWords(const std::wstring& text, wchar_t separator) {
    std::vector<std::wstring> words(1);
    for (wchar_t c : text) {
        if (c == separator)
            words.emplace_back();
        else
            words.back().push_back(c);
    }
    return words;
}

bool IsSurnameWord(const std::wstring& w) {
    if (w.empty() || !std::iswupper(w[0])) return false;
    int hyphens = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        if (w[i] == L'-') {
            if (i == 0 || i + 1 == w.size() || ++hyphens > 1) return false;
        } else if (!std::iswalpha(w[i])) {
            return false;
        }
    }
    return true;
}

bool IsAbbreviableFirstName(const std::wstring& w) {
    if (w.size() <= 2 || !std::iswupper(w[0])) return false;
    for (wchar_t c : w)
        if (!std::iswalpha(c)) return false;
    return true;
}

} // namespace

std::wstring AbbreviateName(const std::wstring& name) {
    const std::vector<std::wstring> words = SplitWords(name, L' ');
    if (words.size() < 2) return name;
    size_t surname = words.size();
    for (size_t i = words.size(); i-- > 0;)
        if (IsSurnameWord(words[i])) {
            surname = i;
            break;
        }
    if (surname == words.size() || surname == 0) return name;
    std::wstring result;
    for (size_t i = 0; i < surname; ++i) {
        if (IsAbbreviableFirstName(words[i]))
            result += std::wstring(1, words[i][0]) + L". ";
        else
            result += words[i];
        if (i + 1 < surname && (result.empty() || result.back() != L' ')) result += L' ';
    }
    for (size_t i = surname; i < words.size(); ++i) {
        if (result.empty() || result.back() != L' ') result += L' ';
        result += words[i];
    }
    return result;
}

std::wstring AbbreviateNameList(const std::wstring& list) {
    const std::vector<std::wstring> items = SplitWords(list, L',');
    std::wstring result;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) result += L',';
        if (std::any_of(items[i].begin(), items[i].end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
            for (size_t k = i; k < items.size(); ++k) result += (k > i ? L"," : L"") + items[k];
            break;
        }
        result += AbbreviateName(items[i]);
    }
    return result;
}

} // namespace shell
