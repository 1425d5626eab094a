#include "app/shell/command_dispatch.h"

#include <map>
#include <mutex>

#include "app/shell/menu_state.h"
#include "app/shell/window_state.h"
#include "chess/board/texts.h"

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
    handler(id);
    return true;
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
