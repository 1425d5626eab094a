// A test of the window's solving threads: a fresh start folder (as
// StartFolderTest gives), answered boxes, one processor and one thread, the
// program log in the folder, short move animations, and the window's
// commands with solve control installed. At its end the solves are waited
// for and the animations and the log go back to their usual settings.
#pragma once
#include <string>

#include "support/answering_prompt.h"
#include "support/problem_test_helpers.h"
#include "support/start_folder_fixture.h"

class SolveWindowTest : public StartFolderTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    AnsweringPrompt prompt;
    ThreadSettingsScope threads{1, 1};
};
