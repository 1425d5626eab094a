#include "app/shell/command_dispatch.h"

#include <map>
#include <mutex>

#include "app/shell/menu_state.h"
#include "app/shell/progress_state.h"
#include "app/shell/text_utilities.h"
#include "app/shell/window_state.h"
#include "chess/board/texts.h"
#include "platform/prompt.h"

namespace shell {

namespace {
std::map<int, TCommandHandler>& CommandHandlers() {
    static std::map<int, TCommandHandler> handlers;
    return handlers;
}
} // namespace

void SetCommandHandler(int id, TCommandHandler handler) {
    if (handler)
        CommandHandlers()[id] = std::move(handler);
    else
        CommandHandlers().erase(id);
}

bool DispatchCommand(int id) {
    auto it = CommandHandlers().find(id);
    if (it == CommandHandlers().end()) return false;
    TCommandHandler handler = it->second; // a handler may replace itself
    ClearCommandEndStatusText(); // the last command's outcome no longer stands for the window
    try {
        handler(id);
    } catch (...) {
        // A failed command tells why and the window goes on: nothing may
        // leave the window's event loop.
        platform::ShowMessageBox(AnErrorOccurred(), HandledExceptionText(), platform::MessageKind::Warning);
    }
    return true;
}

bool HasCommandHandler(int id) {
    return CommandHandlers().count(id) != 0;
}

void RegisterShellCommands() {
    for (int id : {285, 286, 287})
        SetCommandHandler(id, [](int command) {
            SetLanguageId(command - 285);
            RefreshUI();
            RequestRepaint();
        });
    SetCommandHandler(190, [](int) {
        g_bBoardFlipped = !g_bBoardFlipped.load();
        RequestRepaint();
    });
}

} // namespace shell
