#include "problems/tags.h"

#include "problems/problem.h"
#include "problems/theme_names.h"

std::set<std::wstring>& KnownTags() {
    static std::set<std::wstring> tags;
    return tags;
}

std::mutex& KnownTagsLock() {
    static std::mutex lock;
    return lock;
}

void AddKnownTag(const std::wstring& tag) {
    std::lock_guard lock(KnownTagsLock());
    KnownTags().insert(tag);
}

void TranslateTags(TChessProblem& problem, int languageId) {
    std::set<std::wstring> removed, added;
    for (const std::wstring& tag : *problem.m_mapTags) {
        if (const std::wstring* translated = TranslateThemeName(tag, languageId)) {
            removed.insert(tag);
            added.insert(*translated);
        }
    }
    if (removed.empty()) return;
    std::lock_guard lock(KnownTagsLock());
    for (const std::wstring& tag : removed) {
        problem.m_mapTags.Make().erase(tag);
        KnownTags().erase(tag);
    }
    for (const std::wstring& tag : added) {
        problem.m_mapTags.Make().insert(tag);
        KnownTags().insert(tag);
    }
}

void TranslateMainVariantName(std::map<std::wstring, TProblemVariant>& variants, int languageId) {
    if (variants.empty()) return;
    const std::wstring target = MainVariantName(languageId);
    if (variants.count(target)) return;
    for (int language = 0; language < 3; ++language) {
        auto it = variants.find(MainVariantName(language));
        if (it == variants.end()) continue;
        TProblemVariant variant = it->second;
        variant.m_sName = target;
        variants.erase(it);
        variants.emplace(target, std::move(variant));
        return;
    }
}
