// The window's command dispatch: every menu item, accelerator and painted
// control ends in a command id; a handler registered for the id runs it on
// the window thread. Ids without a handler are accepted and ignored.
#pragma once
#include <functional>

namespace shell {

using TCommandHandler = std::function<void(int id)>;
// Registers (or, with an empty handler, removes) the handler of an id.
void SetCommandHandler(int id, TCommandHandler handler);
// Runs the id's handler; false when the id has none.
bool DispatchCommand(int id);
bool HasCommandHandler(int id);
// The handlers of the commands this layer owns: the languages (285-287)
// and the board view (190). The window adds its own (exit, tray, progress area).
void RegisterShellCommands();

} // namespace shell
