// The main window's commands that open the dialogs: options, sort
// indications, about, find (first, next, previous, similar positions) and the
// "select heuristics and solve" commands.
#pragma once

namespace dialogs {

// The about window is drawn by the window; without one the text shows in a box.
using TAboutWindowOpener = void (*)();
void SetAboutWindowOpener(TAboutWindowOpener opener);
void ShowAboutWindowOrBox();

// Sets the handlers of the commands above in the shell's command table.
void RegisterDialogCommands();

} // namespace dialogs
