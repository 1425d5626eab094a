#include "app/window_hooks.h"

#include "app/shell/commands/redo_lists.h"
#include "app/shell/window_state.h"
#include "chess/board/node_queries.h"
#include "chess/notation/move_text.h"

namespace {
const TChessboard* ShownBoardForEngine() { return shell::GetShownBoard(); }
} // namespace

void InstallWindowHooks() {
    SetRedoListHooks(&shell::SaveRedoListsBeforeMoveList, &shell::ConsumeRedoMove);
    SetCurrentBoardHook(&ShownBoardForEngine);
}
