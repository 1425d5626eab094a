// Fitting the description line of the title strip into its width: name
// lists are abbreviated first, then the text is cut with "...", and links
// are shortened last.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/shell/database_links.h"

namespace shell {

// The width in pixels of a text as the window draws it.
using TTextMeasure = std::function<int(const std::wstring&)>;

// Abbreviates the name lists of the plain segments before the first link
// (and, unless namesOnly, shortens every link to its first letter and
// "..."); returns the line rebuilt from the segments.
std::wstring AbbreviateItemList(std::vector<TDescriptionSegment>& segments, bool namesOnly);

// The text as it fits `width`; the segments (may be empty) are cut to match.
std::wstring FitTextToWidth(const std::wstring& text, const TTextMeasure& measure, int width,
                            std::vector<TDescriptionSegment>& segments);

} // namespace shell
