#include "app/shell/menu_state.h"

#include <atomic>
#include <thread>

#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/menu_texts.h"
#include "app/shell/problem_view.h"
#include "app/shell/window_state.h"
#include "chess/board/texts.h"
#include "problems/problem.h"
#include "problems/tags.h"
#include "problems/theme_names.h"
#include "services/options.h"

namespace shell {

namespace {
std::atomic<IMenuView*> g_pMenuView{nullptr};
std::atomic<TMenuRefreshPoster> g_pfnMenuRefreshPoster{nullptr};
std::atomic<std::thread::id> g_WindowThread{};
int g_nAppliedLanguage = 0;
bool g_bReapplyLanguage = true;

void RenameLanguageData(int language) {
    const bool savedUnchanged = !HasUnsavedChanges();
    for (auto& [id, problem] : OpenCollection().m_mapProblems) {
        TranslateMainVariantName(problem->m_mapVariants, language);
        TranslateTags(*problem, language);
    }
    // The tag box offers the collection's tags in the new language too.
    std::set<std::wstring> tags;
    for (const std::wstring& tag : CollectionTagSet) {
        const std::wstring* translated = TranslateThemeName(tag, language);
        tags.insert(translated ? *translated : tag);
    }
    CollectionTagSet.swap(tags);
    // The saved state is renamed too, so a rename alone is no unsaved change.
    if (savedUnchanged) UpdateSavedProblemEntry();
}
} // namespace

void SetMenuView(IMenuView* view) { g_pMenuView.store(view); }

void SetMenuRefreshPoster(TMenuRefreshPoster poster) {
    // The thread is stored first: a poster seen by a reader comes with its thread.
    g_WindowThread.store(std::this_thread::get_id());
    g_pfnMenuRefreshPoster.store(poster);
}

void ResetAppliedLanguage() {
    g_nAppliedLanguage = 0;
    g_bReapplyLanguage = true;
}

void ApplyLanguageToMenus() {
    IMenuView* view = g_pMenuView.load();
    const int language = LanguageId();
    if (view) {
        view->CheckCommand(285, language == 0);
        view->CheckCommand(286, language == 1);
        view->CheckCommand(287, language == 2);
    }
    if (language == g_nAppliedLanguage && !g_bReapplyLanguage) return;
    g_bReapplyLanguage = false;
    if (language != g_nAppliedLanguage) {
        g_nAppliedLanguage = language;
        WriteOptionsKey(GetOptionsIniPath(), "LanguageId", std::to_string(language));
        RenameLanguageData(language);
    }
    if (!view) return;
    for (const TPopupText& popup : PopupTexts())
        if (popup.m_nPlace != kLanguageMenu)
            view->SetPopupLabel(popup.m_nPlace, language == 0   ? popup.m_szPolish
                                                : language == 2 ? popup.m_szUkrainian
                                                                : popup.m_szEnglish);
    for (const TCommandText& entry : CommandTexts())
        if (!entry.m_bFixed) view->SetCommandLabel(entry.m_nMenu, entry.m_nId, CommandLabel(entry, language));
    for (int tip = 0; tip < kTipCount; ++tip) view->SetTooltipTitle(tip, TooltipTitle(tip, g_nAppliedLanguage));
}

void RefreshUI() {
    if (!g_bStartupDone.load()) return;
    if (const TMenuRefreshPoster poster = g_pfnMenuRefreshPoster.load();
        poster && std::this_thread::get_id() != g_WindowThread.load()) {
        poster();
        return;
    }
    ApplyLanguageToMenus();
    if (IMenuView* view = g_pMenuView.load()) {
        ApplyMenuCommandStates(*view);
        view->RefreshMenuState();
    }
}

} // namespace shell
