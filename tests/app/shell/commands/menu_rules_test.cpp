#include <gtest/gtest.h>

#include <map>

#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/menu_state.h"
#include "app/shell/menu_texts.h"
#include "app/shell/problem_file.h"
#include "app/shell/progress_state.h"
#include "app/shell/startup.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "problems/problem.h"
#include "services/options.h"
#include "support/recording_prompt.h"
#include "support/temp_dir.h"

namespace app_shell_commands_menu_rules_test {

using namespace shell;

struct EnabledStates : IMenuView {
    std::map<int, bool> enabled, checked;
    void SetCommandLabel(int, int, const std::string&) override {}
    void SetPopupLabel(int, const std::string&) override {}
    void CheckCommand(int id, bool on) override { checked[id] = on; }
    void SetTooltipTitle(int, const std::string&) override {}
    void EnableCommand(int id, bool on) override { enabled[id] = on; }
};

TEST(MenuRules, SolveControlCommandsFollowThePause) {
    struct Case {
        const char* what;
        TMenuTerms terms;
        std::map<int, bool> expected;
    };
    TMenuTerms running;
    running.m_bRunning = true;
    running.m_bThreadWatched = true;
    TMenuTerms pausedWhole = running;
    pausedWhole.m_bPaused = true;
    TMenuTerms showPaused; // solve-and-show paused: resume, not pause
    showPaused.m_nShowMainVariant = 2;
    TMenuTerms idle;
    idle.m_bPlies = true;
    const Case cases[] = {
        {"running", running, {{142, true}, {143, true}, {169, true}, {144, false}, {178, false}, {193, false}, {149, true}}},
        {"paused as a whole", pausedWhole,
         {{142, true}, {143, false}, {169, false}, {144, true}, {178, true}, {193, true}, {184, false}}},
        // One thread paused: the solve does not count as paused.
        {"one thread paused", running, {{144, false}, {143, true}}},
        {"show paused", showPaused, {{144, true}, {143, false}, {142, true}, {178, false}}},
        {"idle", idle, {{142, false}, {143, false}, {144, false}, {178, true}, {184, true}, {140, true}, {149, false}}},
    };
    for (const Case& c : cases) {
        const std::map<int, bool> states = MenuCommandStates(c.terms);
        for (const auto& [id, on] : c.expected) EXPECT_EQ(states.at(id), on) << c.what << " " << id;
    }
}

TEST(MenuRules, PositionAndHistoryTerms) {
    struct Case {
        const char* what;
        bool white, played, plies, moved, first, back;
        std::map<int, bool> expected;
    };
    const Case cases[] = {
        // Start position with Black to move: no solve, the best-defence commands.
        {"black at start", false, false, true, false, false, false, {{140, false}, {141, false}, {152, true}, {153, true}}},
        {"black, no plies", false, false, false, false, false, false, {{152, false}, {164, false}}},
        {"white after moves", true, true, true, true, false, true,
         {{140, true}, {141, false}, {150, true}, {135, true}, {270, true}, {176, true}, {167, true}}},
        {"first problem", true, false, true, false, true, false, {{146, false}, {167, false}, {150, false}}},
    };
    for (const Case& c : cases) {
        TMenuTerms t;
        t.m_bWhite = c.white;
        t.m_bPlayed = c.played;
        t.m_bPlies = c.plies;
        t.m_bMoved = c.moved;
        t.m_bFirstProblem = c.first;
        t.m_bHistoryBack = c.back;
        const std::map<int, bool> states = MenuCommandStates(t);
        for (const auto& [id, on] : c.expected) EXPECT_EQ(states.at(id), on) << c.what << " " << id;
    }
}

// The whole road: a problem whose solve is paused for all threads, then for one.
TEST(MenuRules, RefreshSetsTheWindowsCommands) {
    TempDir dir;
    RecordingPrompt prompt;
    const std::string savedStart = GetStartDirectory();
    ResetWindowState();
    SetStartDirectory(dir.Path());
    LoadFirstCollection("");
    EnabledStates view;
    SetMenuView(&view);
    g_bStartupDone = true;
    TChessProblem* problem = CurrentProblem();
    ASSERT_NE(problem, nullptr);
    const int16_t watched = g_nWatchedThread;
    g_nWatchedThread = 1;
    problem->m_bIdle = 0;
    problem->m_nControl = 1;
    problem->m_shControlThreadNo = -1;
    RefreshUI();
    for (int id : {142, 144, 178, 193}) EXPECT_TRUE(view.enabled.at(id)) << id;
    for (int id : {143, 169}) EXPECT_FALSE(view.enabled.at(id)) << id;
    EXPECT_TRUE(view.checked.at(195));
    EXPECT_FALSE(view.enabled.at(196));
    // The analysis-order commands follow the manual engine control option.
    const uint8_t manual = EnableManualEngineControl.load();
    for (uint8_t on : {0, 1}) {
        EnableManualEngineControl = on;
        RefreshUI();
        for (int id : {255, 256, 257}) EXPECT_EQ(view.enabled.at(id), on != 0) << id;
    }
    EnableManualEngineControl = manual;
    problem->m_shControlThreadNo = 2; // one thread paused
    RefreshUI();
    EXPECT_FALSE(view.enabled.at(144));
    EXPECT_FALSE(view.enabled.at(178));
    problem->m_bIdle = 1;
    problem->m_nControl = 0;
    problem->m_shControlThreadNo = -1;
    // The redo list enables redo once idle.
    RedoMoveLists[problem->m_nId].push_back({TMove{12, 28, 0, 0}, "e2-e4"});
    RefreshUI();
    EXPECT_TRUE(view.enabled.at(151));
    // The tooltips say what their controls do now.
    SetLanguageId(1);
    EXPECT_EQ(TooltipTextByState(kTipSave), "");
    EXPECT_EQ(TooltipTextByState(kTipRedo), TooltipText(kTipRedo));
    EXPECT_EQ(TooltipTextByState(kTipTag), "Tags");
    problem->m_mapTags = {L"Zugzwang", L"Bristol"};
    problem->m_sDescription = L"edited";
    EXPECT_EQ(TooltipTextByState(kTipTag), "Tags: Bristol, Zugzwang");
    EXPECT_EQ(TooltipTextByState(kTipSave), TooltipText(kTipSave));
    g_nWatchedThread = watched;
    SetMenuView(nullptr);
    CloseProblemFileWatch();
    ResetWindowState();
    ResetAppliedLanguage();
    SetStartDirectory(savedStart);
}

} // namespace app_shell_commands_menu_rules_test

namespace app_shell_commands_menu_rules_test {

// The start/stop button: STOP or resume whenever anything runs (a solve, a
// solve-and-show, a variant animation), and the known results' books.
TEST(MenuRules, TheStartButtonFollowsWhatRunsAndWhatIsKnown) {
    TChessProblem problem;
    problem.m_nType = 1;
    problem.m_nPlies = 3;
    TChessboard& start = *problem.GetStartBoard();
    start.m_nPlies = start.m_nRootPlies = 3;
    start.m_aBoard[4] = 0x41;
    start.m_aBoard[60] = 0x81;
    TChessboard played = start; // Black to move after White's first move
    played.m_nPlies = 2;
    played.m_aBoard[11] = 0x42;
    TChessboard later = played; // White to move again
    later.m_nPlies = 1;
    later.m_aBoard[52] = 0x82;

    EXPECT_EQ(StartButtonBitmap(problem, start, false, false), 379);
    EXPECT_EQ(StartButtonBitmap(problem, start, false, true), 387);
    problem.m_nControl = 1;
    EXPECT_EQ(StartButtonBitmap(problem, start, false, true), 389);
    problem.m_nControl = 0;
    struct Run {
        std::atomic<int>* state;
        int value, bitmap;
    } const runs[] = {{&AnimationState, 1, 387}, {&AnimationState, 2, 389},
                      {&g_bShowMainVariantAfterSolve, 1, 387}, {&g_bShowMainVariantAfterSolve, 2, 389}};
    for (const Run& run : runs) {
        *run.state = run.value;
        EXPECT_EQ(StartButtonBitmap(problem, played, false, false), run.bitmap) << run.value;
        *run.state = 0;
    }

    TProblemResultInfo& record = *problem.m_ResultRegister.GetSolveRecord();
    record.m_shPlies = 3;
    record.m_bSingleResult = 1;
    EXPECT_EQ(StartButtonBitmap(problem, start, false, false), 384); // the first solution is known
    EXPECT_EQ(StartButtonBitmap(problem, start, true, false), 379);  // not in the set-up mode
    record.m_bAllSolutionsResult = 1;
    EXPECT_EQ(StartButtonBitmap(problem, start, false, false), 383);

    EXPECT_EQ(StartButtonBitmap(problem, played, false, false), 380); // Black to move, nothing known
    problem.m_ResultRegister.Insert(1, played.m_aBoard, true);
    EXPECT_EQ(StartButtonBitmap(problem, played, false, false), 381);
    EXPECT_EQ(StartButtonBitmap(problem, later, false, false), 379);
    problem.m_ResultRegister.Insert(1, later.m_aBoard, true);
    EXPECT_EQ(StartButtonBitmap(problem, later, false, false), 384);
    EXPECT_EQ(StartButtonBitmap(problem, later, true, false), 379);
}

} // namespace app_shell_commands_menu_rules_test
