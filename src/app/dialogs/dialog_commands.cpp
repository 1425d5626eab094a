#include "app/dialogs/dialog_commands.h"

#include <atomic>

#include "app/dialogs/find_problems.h"
#include "app/dialogs/heuristics_dialog.h"
#include "app/dialogs/options_dialog.h"
#include "app/dialogs/small_dialogs.h"
#include "app/shell/command_dispatch.h"
#include "app/shell/window_state.h"

namespace dialogs {

namespace {
std::atomic<TAboutWindowOpener> g_pfnAboutWindowOpener{nullptr};
} // namespace

void SetAboutWindowOpener(TAboutWindowOpener opener) { g_pfnAboutWindowOpener.store(opener); }

void ShowAboutWindowOrBox() {
    if (TAboutWindowOpener opener = g_pfnAboutWindowOpener.load())
        opener();
    else
        ShowAboutBox();
}

void RegisterDialogCommands() {
    shell::SetCommandHandler(170, [](int) { ShowOptionsDialog(); });
    shell::SetCommandHandler(185, [](int) { ShowAboutWindowOrBox(); });
    shell::SetCommandHandler(171, [](int) {
        if (TChessboard* shown = shell::GetShownBoard()) OpenSortIndicationsDialog(shown);
    });
    for (int id : {156, 630})
        shell::SetCommandHandler(id, [](int) {
            if (ShowFindDialog() == kDialogOk) GoToFoundProblem(true, false, false);
        });
    for (int id : {158, 653}) shell::SetCommandHandler(id, [](int) { GoToFoundProblem(false, false, false); });
    for (int id : {157, 673}) shell::SetCommandHandler(id, [](int) { GoToFoundProblem(false, true, false); });
    // Select heuristics and solve (all solutions): the solve's pre-analysis asks once.
    for (int id : {677, 679})
        shell::SetCommandHandler(id, [](int command) {
            RequestHeuristicsForNextSolve();
            shell::DispatchCommand(command == 677 ? 140 : 141);
        });
    shell::SetCommandHandler(207, [](int) {
        FindSimilarPositions();
        GoToFoundProblem(true, false, true);
    });
}

} // namespace dialogs
