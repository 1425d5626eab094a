#include "app/window_hooks.h"

#include "app/shell/commands/redo_lists.h"
#include "app/shell/window_state.h"
#include "chess/board/node_queries.h"
#include "chess/notation/move_text.h"
#include "problems/problem.h"

namespace {
const TChessboard* ShownBoardForEngine() { return shell::GetShownBoard(); }

// The painter holds the display lock while it reads the shown board: holding
// it from before the old root object goes until the view points into the new
// one, no paint can read a freed board. Begin tells whether the window shows
// a board of this problem (asked while that board still stands).
bool BeginRootRebuild(const TChessProblem& problem) {
    shell::DisplayLock.lock();
    const TChessboard* shown = shell::GetShownBoard();
    return shown && shown->m_pProblem == &problem;
}

void EndRootRebuild(TChessProblem& problem, bool wasShown) {
    if (wasShown) shell::SetShownBoard(problem.GetStartBoard());
    shell::DisplayLock.unlock();
}
} // namespace

void InstallWindowHooks() {
    SetRedoListHooks(&shell::SaveRedoListsBeforeMoveList, &shell::ConsumeRedoMove);
    SetCurrentBoardHook(&ShownBoardForEngine);
    SetRootRebuildHooks(&BeginRootRebuild, &EndRootRebuild);
}
