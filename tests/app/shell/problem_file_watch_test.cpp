#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "app/shell/commands/file_commands.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/startup.h"
#include "app/shell/window_state.h"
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

} // namespace app_shell_problem_file_watch_test
