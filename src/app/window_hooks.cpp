#include "app/window_hooks.h"

#include "app/redo_lists.h"
#include "app/window_board.h"
#include "chess/board/node_queries.h"
#include "chess/notation/move_text.h"

void InstallWindowHooks() {
    SetRedoListHooks(&SaveRedoListsBeforeMoveList, &ConsumeRedoMove);
    SetCurrentBoardHook(&GetWindowCurrentBoard);
}
