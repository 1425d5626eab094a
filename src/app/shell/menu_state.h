// The menu-state refresh and the relabelling of the menus by language. The
// window gives a view of its menus and tooltips; the logic here decides what
// they say and writes the language choice to the options file.
#pragma once
#include <string>

namespace shell {

class IMenuView {
  public:
    virtual ~IMenuView() = default;
    // The label of a command of a menu (100, 105, 110, 115, 117, 118, 119).
    virtual void SetCommandLabel(int menu, int id, const std::string& label) = 0;
    // The label of a popup of menu 100 by its place (TMenuPlace).
    virtual void SetPopupLabel(int place, const std::string& label) = 0;
    virtual void CheckCommand(int id, bool checked) = 0;
    // Enables or disables (greys) a command in every menu that has it.
    virtual void EnableCommand(int id, bool enabled) {}
    // The title of a tooltip that exists (TTooltip); empty removes it.
    virtual void SetTooltipTitle(int tip, const std::string& title) = 0;
    // The rest of the refresh (enabling, checks, tooltip texts by state).
    virtual void RefreshMenuState() {}
};

// The window's menus; null while there are none (the refresh then does nothing).
void SetMenuView(IMenuView* view);

// Relabels every menu and tooltip when the language changed since the last
// time (or on the first call), storing the new language in the options file
// and renaming the collection's main variants and theme tags.
void ApplyLanguageToMenus();
// Starts over as at program start: the next application relabels everything.
void ResetAppliedLanguage();

// The menu-state refresh: nothing until start-up has attached the menus;
// then the languages, the enabled states of the commands, then the window's
// own state refresh. The menus are the window thread's widgets: called from
// any other thread (a solve, the regression run, an animation) it only asks
// the window thread, through the poster, to refresh them.
void RefreshUI();

// Queues a RefreshUI on the window thread. The window installs it from its
// own thread, which it marks as the one whose refreshes run at once; null
// (tools, tests, no window) lets every thread refresh at once.
using TMenuRefreshPoster = void (*)();
void SetMenuRefreshPoster(TMenuRefreshPoster poster);

} // namespace shell
