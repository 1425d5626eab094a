#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>

#include "app/shell/command_dispatch.h"
#include "app/shell/commands/command_table.h"
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/startup.h"
#include "app/shell/window_state.h"
#include "app/solve/engine_move.h"
#include "app/solve/full_solve.h"
#include "app/solve/result_texts.h"
#include "app/solve/solve_control.h"
#include "chess/board/texts.h"
#include "problems/collection_file.h"
#include "problems/problem.h"
#include "services/options.h"
#include "support/answering_prompt.h"
#include "support/start_folder_fixture.h"
#include "support/temp_dir.h"

namespace app_shell_problem_file_watch_test {

using namespace shell;

// The window's side of the hook: the watch's thread tells it at once.
std::mutex g_ReportMutex;
std::condition_variable g_ReportSignal;
int g_nReports = 0;
void CountReport() {
    std::lock_guard<std::mutex> lock(g_ReportMutex);
    ++g_nReports;
    g_ReportSignal.notify_all();
}
bool WaitForReportBeyond(int seen) {
    std::unique_lock<std::mutex> lock(g_ReportMutex);
    return g_ReportSignal.wait_for(lock, std::chrono::seconds(10), [&] { return g_nReports > seen; });
}
int Reported() {
    std::lock_guard<std::mutex> lock(g_ReportMutex);
    return g_nReports;
}

struct OpenFileWatch : StartFolderTest {
    AnsweringPrompt prompt;
    std::string path;
    void SetUp() override {
        StartFolderTest::SetUp();
        InstallProblemFileWatchHooks();
        SetProblemFileChangeHook(&CountReport);
        path = dir.File("watched.cp");
        CreateNewProblemFile(path, nullptr, 2);
        LoadFirstCollection(path);
        prompt.m_Texts.clear();
    }
    void TearDown() override {
        SetProblemFileChangeHook(nullptr);
        SetProblemFileWatchHooks(nullptr, nullptr);
        StartFolderTest::TearDown();
    }
    // Another program rewrites the file with two problems: a temporary file renamed over it.
    void RewriteFromOutside() {
        const std::string text = ReadWholeFile(path);
        const std::string second = "\n2 #3\n{\n\tWhite: Ke1, Qd1\n\tBlack: Ke8\n}\n";
        WriteWholeFile(path + ".new", text + second);
        // File times have the kernel tick's resolution: make this one differ.
        std::filesystem::last_write_time(path + ".new",
                                         std::filesystem::last_write_time(path) + std::chrono::seconds(2));
        std::filesystem::rename(path + ".new", path);
    }
};

TEST_F(OpenFileWatch, OutsideRewriteIsDeliveredAndOfferedOnce) {
    const int seen = Reported();
    RewriteFromOutside();
    // Delivered by the watch itself, with no window event in between.
    ASSERT_TRUE(WaitForReportBeyond(seen));
    EXPECT_FALSE(PollProblemFileChange(true)); // a solve runs: no box yet, the change waits
    EXPECT_TRUE(prompt.m_Texts.empty());
    prompt.m_bAnswer = true;
    EXPECT_TRUE(PollProblemFileChange(false));
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_NE(prompt.m_Texts[0].find("Do you want to reload the file?"), std::string::npos);
    EXPECT_EQ(OpenCollection().m_mapProblems.size(), 2u);
    EXPECT_FALSE(PollProblemFileChange(false)); // one box per change

    // With unsaved changes: the warning, and the edits stay.
    CurrentProblem()->m_sDescription = L"mine";
    const int again = Reported();
    RewriteFromOutside();
    ASSERT_TRUE(WaitForReportBeyond(again));
    EXPECT_TRUE(PollProblemFileChange(false));
    ASSERT_EQ(prompt.m_Texts.size(), 2u);
    EXPECT_NE(prompt.m_Texts[1].find("Any unsaved changes will be lost"), std::string::npos);
    EXPECT_EQ(CurrentProblem()->m_sDescription, L"mine");
}

TEST_F(OpenFileWatch, OurOwnSaveOffersNothing) {
    CurrentProblem()->m_sDescription = L"saved by us";
    ASSERT_EQ(SaveProblemFile(), TSaveResult::Saved);
    EXPECT_FALSE(PollProblemFileChange(false));
    EXPECT_TRUE(prompt.m_Texts.empty());
    EXPECT_EQ(WatchedFileTime(), GetFileLastWriteTime(path));
    // The watch runs again after the save: the next outside change is seen.
    const int seen = Reported();
    RewriteFromOutside();
    ASSERT_TRUE(WaitForReportBeyond(seen));
    prompt.m_bAnswer = false;
    EXPECT_TRUE(PollProblemFileChange(false));
}

// A save over the file another program changed since it was read asks
// first, whether the reload was declined or never offered; No writes nothing
// (the file and its backup keep the other program's problem, the edits stay
// unsaved), Yes replaces it, and the file then written asks no more.
TEST_F(OpenFileWatch, ASaveOverAnOutsideChangeAsksFirst) {
    RegisterWindowCommands();
    const std::string question =
        "The file " + path + " has been changed by another program since it was read here.";
    const int seen = Reported();
    RewriteFromOutside();
    ASSERT_TRUE(WaitForReportBeyond(seen));
    prompt.m_bAnswer = false; // no reload
    EXPECT_TRUE(PollProblemFileChange(false));
    const std::string outside = ReadWholeFile(path);
    ASSERT_NE(outside.find("2 #3"), std::string::npos);
    prompt.m_Texts.clear();
    DispatchCommand(638); // Ctrl+S, No
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0].rfind(question, 0), 0u) << prompt.m_Texts[0];
    DispatchCommand(638); // and again
    EXPECT_EQ(ReadWholeFile(path), outside);
    EXPECT_FALSE(std::filesystem::exists(path + ".BAK"));

    // Edited meanwhile: leaving the problem with Yes to saving, then No, keeps the edits.
    CurrentProblem()->m_sDescription = L"mine";
    prompt.m_nThreeWay = platform::Answer::Yes;
    EXPECT_EQ(AskToSaveChanges(false), kCancelled);
    EXPECT_EQ(ReadWholeFile(path), outside);
    EXPECT_TRUE(HasUnsavedChanges());

    // Yes replaces the file; the next save has nothing to ask.
    prompt.m_bAnswer = true;
    prompt.m_Texts.clear();
    EXPECT_EQ(SaveProblemFile(), TSaveResult::Saved);
    EXPECT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_NE(ReadWholeFile(path).find("mine"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(path + ".BAK"), outside);
    CurrentProblem()->m_sDescription = L"mine again";
    prompt.m_Texts.clear();
    EXPECT_EQ(SaveProblemFile(), TSaveResult::Saved);
    EXPECT_TRUE(prompt.m_Texts.empty()) << prompt.m_Texts[0];

    // A change the poll has not seen yet asks just the same, in the user's language.
    RewriteFromOutside();
    SetLanguageId(0);
    prompt.m_bAnswer = false;
    EXPECT_EQ(SaveProblemFile(), TSaveResult::Declined);
    SetLanguageId(1);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0].rfind("Plik " + path + " został zmieniony przez inny program", 0), 0u);
}

// Whatever reads the open collection's problems or plays on the shown board
// keeps the reload question back until it has ended: a reload frees those
// problems. Then the one change waiting is offered once.
TEST_F(OpenFileWatch, TheReloadWaitsForEveryoneReadingTheProblems) {
    struct TUse {
        const char* m_sName;
        std::function<void(bool)> m_Set;
    };
    const TUse uses[] = {
        {"variant presented", [](bool on) { AnimationState = on ? 1 : 0; }},
        {"variant presentation paused", [](bool on) { AnimationState = on ? 2 : 0; }},
        {"variant shown", [](bool on) { VariantDisplayCount += on ? 1 : -1; }},
        {"move played out", [](bool on) { solve::g_nAnimationCounter += on ? 1 : -1; }},
        {"full solve", [](bool on) { solve::g_nFullSolvesRunning += on ? 1 : -1; }},
        {"played-position solve", [](bool on) { solve::g_nPlayedPositionSolves += on ? 1 : -1; }},
        {"best defence", [](bool on) { solve::g_nBestDefenceAnalyses += on ? 1 : -1; }},
        {"engine move", [](bool on) { solve::g_bEngineMoveRunning = on; }},
        {"regression test", [](bool on) { g_bRegressionRunning = on; }},
        {"regression thread", [](bool on) { g_bRegressionThreadActive = on; }},
    };
    prompt.m_bAnswer = false;
    ASSERT_FALSE(IsOpenCollectionInUse());
    for (const TUse& use : uses) {
        const int seen = Reported();
        RewriteFromOutside();
        ASSERT_TRUE(WaitForReportBeyond(seen)) << use.m_sName;
        use.m_Set(true);
        EXPECT_TRUE(IsOpenCollectionInUse()) << use.m_sName;
        EXPECT_FALSE(PollProblemFileChange(IsOpenCollectionInUse())) << use.m_sName;
        EXPECT_TRUE(prompt.m_Texts.empty()) << use.m_sName;
        use.m_Set(false);
        EXPECT_TRUE(PollProblemFileChange(IsOpenCollectionInUse())) << use.m_sName;
        EXPECT_EQ(prompt.m_Texts.size(), 1u) << use.m_sName;
        prompt.m_Texts.clear();
    }
}

} // namespace app_shell_problem_file_watch_test
