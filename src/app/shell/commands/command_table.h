// The command table of the main window: the handler of every command id of
// the menus, accelerators and context menus that the shell can carry out.
// Ids without a handler are accepted and ignored.
#pragma once
#include <string>
#include <vector>

namespace shell {

// Registers the handlers (the window adds its own: exit, tray, progress area).
void RegisterWindowCommands();

// The accelerator table: a key in the portable form ("Ctrl+Shift+C") and the
// id it sends. An id that is also a menu item's goes with that item (nothing
// while the item is greyed); the aliases (610 to 695) always send.
struct TAccelerator {
    const char* m_szKeys;
    int m_nId;
};
const std::vector<TAccelerator>& Accelerators();

// The links of the description under the pointer (set by the right-click on
// the description) and the one clicked; commands 320 and 321 use them.
extern std::string g_aLinkUrls[5];
extern int g_nLinkIndex;

// The problem type: 1 directmate (195), 2 selfmate (196). The moves played
// are taken back first; switching kinds adjusts the number of plies and
// empties the problem's register data.
void SetProblemType(int kind);

// The diagnostics box (695): the shown board's special heuristics and
// whether the position counts as doubtful under them, "Doubtful" or "No".
std::string HeuristicsDiagnosticsText();
void ShowHeuristicsDiagnostics();

// The process priority menu (200 high ... 204 low): the check of the class now.
int CurrentPriorityCommand();
void SetPriorityCommand(int id);

} // namespace shell
