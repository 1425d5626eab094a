// The command table of the main window: the handler of every command id of
// the menus, accelerators and context menus that the shell can carry out.
// Ids without a handler are accepted and ignored.
#pragma once
#include <string>

namespace shell {

// Registers the handlers (the window adds its own: exit, tray, progress area).
void RegisterWindowCommands();

// The links of the description under the pointer (set by the right-click on
// the description) and the one clicked; commands 320 and 321 use them.
extern std::string g_aLinkUrls[5];
extern int g_nLinkIndex;

// The problem type: 1 directmate (195), 2 selfmate (196). The moves played
// are taken back first; switching kinds adjusts the number of plies and
// empties the problem's register data.
void SetProblemType(int kind);

// The process priority menu (200 high ... 204 low): the check of the class now.
int CurrentPriorityCommand();
void SetPriorityCommand(int id);

} // namespace shell
