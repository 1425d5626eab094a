// A problem file opened in the window for playing and editing on its board:
// the edit history and the redo lists empty around the test, the window's
// hooks in the engine and setup mode off. PointerTest adds the mouse.
#pragma once
#include <string>
#include <vector>

#include "app/shell/commands/redo_lists.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/mouse/mouse_state.h"
// The engine plays the tests' moves into the redo lists through the window's hooks.
#include "app/window_hooks.h"
#include "problems/problem.h"
#include "support/start_folder_fixture.h"

// The virtual members are defined here, in the tests that use them: the test
// support library is also linked into programs without the window library,
// where InstallWindowHooks lives.
class OpenBoardTest : public StartFolderTest {
  protected:
    void SetUp() override {
        StartFolderTest::SetUp();
        shell::ClearEditHistory();
        shell::ClearAllRedoLists();
        InstallWindowHooks();
    }
    void TearDown() override {
        shell::ClearEditHistory();
        shell::ClearAllRedoLists();
        StartFolderTest::TearDown();
    }
    // Opens `text` as "open.cp" (a problem must come of it) and leaves setup mode.
    void OpenBoard(const std::string& text);
    TChessProblem& Problem();
    // Plays the moves from the shown board and shows the position reached.
    void Play(const std::string& moves);
    // Plays one move from the shown board and shows it; unlike Play it goes
    // past the redo lists' hooks.
    void PlayMove(const char* text);
    // The moves played from the start board to the shown one.
    int PliesPlayed();
    // The current problem's redo list, newest first; empty when it has none.
    std::vector<shell::TRedoEntry> RedoList();
};

// The pointer's state reset around the test as well; the solves that a
// click starts are recorded in `starts` (each one's all-solutions flag).
class PointerTest : public OpenBoardTest {
  protected:
    void SetUp() override {
        OpenBoardTest::SetUp();
        shell::ResetPointerState();
    }
    void TearDown() override {
        shell::PointerActions() = shell::TPointerActions{};
        OpenBoardTest::TearDown();
        shell::ResetPointerState();
    }
    // Opens the board as OpenBoard does, with the start-up done, so that clicks count.
    void OpenBoardForClicks(const std::string& text);

    std::vector<bool> starts;
};

// The window pixel at the middle of a square of the unflipped board.
int SquareX(int square);
int SquareY(int square);
