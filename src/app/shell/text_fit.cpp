#include "app/shell/text_fit.h"

#include <algorithm>

#include "app/shell/window_layout.h"

namespace shell {

std::wstring AbbreviateItemList(std::vector<TDescriptionSegment>& segments, bool namesOnly) {
    bool linkSeen = false;
    for (TDescriptionSegment& segment : segments) {
        if (!segment.Url.empty()) {
            linkSeen = true;
            if (!namesOnly && !segment.Text.empty()) segment.Text = segment.Text.substr(0, 1) + L"...";
            continue;
        }
        if (linkSeen) continue;
        const std::wstring shorter = AbbreviateNameList(segment.Text);
        if (shorter.size() < segment.Text.size()) {
            if (segment.FullText.empty()) segment.FullText = segment.Text;
            segment.Text = shorter;
        }
    }
    std::wstring line;
    for (const TDescriptionSegment& segment : segments) line += segment.Text;
    return line;
}

std::wstring FitTextToWidth(const std::wstring& text, const TTextMeasure& measure, int width,
                            std::vector<TDescriptionSegment>& segments) {
    std::wstring line = text;
    int misses = 0;
    bool linksShortened = false;
    for (;;) {
        const int measured = measure(line);
        if (measured <= width) return line;
        ++misses;
        if (misses == 1 && !segments.empty()) {
            // The first miss abbreviates the author names; the given text is measured again.
            line = AbbreviateItemList(segments, true);
            continue;
        }
        // Cut the text until it fits with "..." after it.
        std::wstring cut = line;
        if (cut.size() <= 6) return cut;
        int excess = measured - width;
        while (cut.size() > 6) {
            // About 7 pixels a character; wide glyphs may overflow by more
            // pixels than there are characters left to drop, and the cut then
            // stops at six (never below zero), so every step shortens the text.
            const size_t drop = size_t((excess + 6) / 7);
            const size_t keep = cut.size() > drop + 6 ? cut.size() - drop : 6;
            cut = cut.substr(0, keep);
            const int w = measure(cut + L"...");
            if (w <= width || keep == 6) break;
            excess = w - width;
        }
        cut += L"...";
        if (segments.empty() || TruncateTextSegments(segments, cut, linksShortened))
            return cut;
        if (linksShortened) return cut;
        // Links may not be cut away whole: shorten them and fit the rebuilt line.
        line = AbbreviateItemList(segments, false);
        linksShortened = true;
    }
}

} // namespace shell
