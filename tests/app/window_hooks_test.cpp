#include <gtest/gtest.h>

#include "app/shell/window_state.h"
#include "app/window_hooks.h"
#include "chess/board/board.h"
#include "chess/board/node_queries.h"
#include "chess/notation/move_text.h"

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

} // namespace app_window_hooks_test
