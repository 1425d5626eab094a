#include <gtest/gtest.h>

#include "app/shell/window_state.h"
#include "app/window_hooks.h"
#include "chess/board/board.h"
#include "chess/board/node_queries.h"
#include "chess/notation/move_text.h"
#include "problems/problem.h"

namespace app_window_hooks_test {

// The engine counts the line the window shows once the window installed its hooks.
TEST(WindowHooks, PlayedNodesOfTheShownLine) {
    TChessboard root{}, first{}, second{};
    first.m_pPrev = &root;
    second.m_pPrev = &first;
    EXPECT_EQ(CountPlayedNodes(), 0); // no window: no shown board
    InstallWindowHooks();
    shell::SetShownBoard(&second);
    EXPECT_EQ(CountPlayedNodes(), 3);
    shell::SetShownBoard(&root);
    EXPECT_EQ(CountPlayedNodes(), 1);
    shell::SetShownBoard(nullptr);
    EXPECT_EQ(CountPlayedNodes(), 0);
    SetCurrentBoardHook(nullptr);
    SetRedoListHooks(nullptr, nullptr);
}

// A solve that changes the thread count replaces the root object: the shown
// board must then be the new start board, never the freed one, and the
// display lock must be free again for the painter.
TEST(WindowHooks, ARebuiltRootObjectIsWhatTheWindowShows) {
    InstallWindowHooks();
    TChessProblem problem;
    problem.SetThreadCount(1);
    shell::SetShownBoard(problem.GetStartBoard());
    problem.SetThreadCount(2);
    EXPECT_EQ(shell::GetShownBoard(), problem.GetStartBoard());
    TChessboard other{};
    shell::SetShownBoard(&other); // another problem's board stays shown
    problem.SetThreadCount(1);
    EXPECT_EQ(shell::GetShownBoard(), &other);
    EXPECT_TRUE(shell::DisplayLock.try_lock());
    shell::DisplayLock.unlock();
    shell::SetShownBoard(nullptr);
    SetRootRebuildHooks(nullptr, nullptr);
    SetCurrentBoardHook(nullptr);
    SetRedoListHooks(nullptr, nullptr);
}

} // namespace app_window_hooks_test
