// The program-wide set of known tags and the translation of theme tags and
// main-variant names into the current user-interface language.
#pragma once
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "problems/variants.h"

class TChessProblem;

// Every tag of the problems read so far; take KnownTagsLock() while using it.
std::set<std::wstring>& KnownTags();
std::mutex& KnownTagsLock();
void AddKnownTag(const std::wstring& tag);

// Every tag of the problem that is a theme name of another language is
// replaced by the name of the same theme in `languageId`, in the problem's
// tags and in KnownTags; other tags stay.
void TranslateTags(TChessProblem& problem, int languageId);

// When no variant bears the main-variant name of `languageId` but one bears
// that of another language (Polish, English, Ukrainian tried in this order),
// that variant is moved under the name of `languageId`.
void TranslateMainVariantName(std::map<std::wstring, TProblemVariant>& variants, int languageId);
