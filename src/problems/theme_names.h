// The fixed table of chess-problem themes in the three user-interface
// languages, so that a tag that names a theme can be shown in the current
// language whatever language it was written in.
#pragma once
#include <array>
#include <string>
#include <vector>

// One row per theme: the Polish, English and Ukrainian names (language ids 0, 1, 2).
using TThemeRow = std::array<std::wstring, 3>;

// The 51 rows in their fixed order. The Ukrainian names are not translated
// yet: each holds the English name of its row.
const std::vector<TThemeRow>& ProblemThemeNames();

// The name of the same theme in `languageId` when `tag` is a theme name in
// another language (the first row whose name in that language matches, the
// languages tried in id order); null when it is none.
const std::wstring* TranslateThemeName(const std::wstring& tag, int languageId);
