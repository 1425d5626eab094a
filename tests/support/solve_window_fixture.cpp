#include "support/log_folder.h"
#include "support/solve_window_fixture.h"

#include "app/shell/commands/command_table.h"
#include "app/solve/full_solve.h"
#include "app/solve/result_texts.h"
#include "app/solve/solve_control.h"
#include "platform/program_log.h"

void SolveWindowTest::SetUp() {
    StartFolderTest::SetUp();
    platform::SetProgramLogDirectory(dir.Path());
    solve::g_nKeyAnimationDelayMs = 1;
    solve::g_nRegressionAnimationDelayMs = 1;
    shell::RegisterWindowCommands();
    solve::InstallSolveControl();
}

void SolveWindowTest::TearDown() {
    solve::WaitForSolveThreads();
    solve::SetSolveThreadStarter(nullptr);
    solve::g_nKeyAnimationDelayMs = 800;
    solve::g_nRegressionAnimationDelayMs = 100;
    solve::g_bProgramClosing = 0;
    platform::SetProgramLogDirectory(TestLogFolder());
    StartFolderTest::TearDown();
}
