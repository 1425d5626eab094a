#include <gtest/gtest.h>

#include "app/shell/database_links.h"
#include "app/shell/server_messages.h"
#include "app/shell/startup.h"
#include "app/shell/text_utilities.h"
#include "globalreg/files/register_files.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/program_log.h"
#include "services/options.h"
#include "support/fake_http_server.h"
#include "support/recording_prompt.h"
#include "support/temp_dir.h"

namespace app_shell_server_messages_test {

namespace {

TEST(ServerMessages, VersionRule) {
    for (const char* v : {"7.3", "7.3.0", "7.3.15", "7.10", "8.0", "*", "ANY", "ALL"})
        EXPECT_TRUE(shell::AnnouncementVersionMatches(v)) << v;
    for (const char* v : {"7.2.9", "6.9", "8", "7.3.1.2", "", "7.2"})
        EXPECT_FALSE(shell::AnnouncementVersionMatches(v)) << v;
}

TEST(ServerMessages, FirstNewAnnouncementIsShownOnce) {
    TempDir dir;
    const std::string ini = dir.File("options.ini");
    platform::WriteIniInt(ini, "chess", "LastProcessedMsgId", 4);
    {
        RecordingPrompt ui;
        shell::ProcessServerMessages("// note\n3;*;;Old\n5;*;x;Hello\n6;*;;Later\n", ini);
        ASSERT_EQ(ui.m_Texts.size(), 1u);
        EXPECT_EQ(ui.m_Texts[0], "Hello");
        EXPECT_EQ(platform::ReadIniInt(ini, "chess", "LastProcessedMsgId", 0), 5);
    }
    {
        RecordingPrompt ui;
        shell::ProcessServerMessages("5;*;x;Hello\n", ini);
        EXPECT_TRUE(ui.m_Texts.empty());
    }
    {
        RecordingPrompt ui; // wrong versions, five fields, a comment: nothing; then the spaced line
        shell::ProcessServerMessages("6;7.2;;New\n9;*;;a;b\n//9;*;;c\n 9 ; any ; ; Text \n", ini);
        ASSERT_EQ(ui.m_Texts.size(), 1u);
        EXPECT_EQ(ui.m_Texts[0], "Text");
        EXPECT_EQ(platform::ReadIniInt(ini, "chess", "LastProcessedMsgId", 0), 9);
    }
}

// The start-up reads the options and then asks the message server named
// there (here one of the test's own on the loopback address) for its page.
TEST(ServerMessages, TheStartUpFetchesTheAnnouncements) {
    // Every setting the start-up reads is put back from a file written now.
    TempDir saved;
    const std::string before = GetStartDirectory();
    SetStartDirectory(saved.Path());
    WriteOptions();
    const uint64_t threads = EngineThreadCount.load();
    const int language = LanguageId();

    FakeHttpServer server;
    server.SetReply(200, "3;*;;Welcome to the new version\n");
    TempDir dir;
    platform::WriteIniString(dir.File("options.ini"), "chess", "MessageHost", "127.0.0.1");
    platform::WriteIniInt(dir.File("options.ini"), "chess", "MessagePort", server.Port());
    platform::WriteIniString(dir.File("options.ini"), "chess", "LinkHostY", "yacpdb.example");
    {
        RecordingPrompt ui;
        shell::PrepareStartup(dir.Path(), "brenvolt-window");
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Requests()[0].rfind("GET /cfg/config.cfg ", 0), 0u) << server.Requests()[0];
        ASSERT_EQ(ui.m_Texts.size(), 1u);
        EXPECT_EQ(ui.m_Texts[0], "Welcome to the new version");
        EXPECT_EQ(platform::ReadIniInt(dir.File("options.ini"), "chess", "LastProcessedMsgId", 0), 3);
        EXPECT_EQ(shell::GetDatabaseLinkHost('Y'), "yacpdb.example") << "the link hosts are read as well";
        // Without a message host nothing is sent.
        TempDir quiet;
        shell::PrepareStartup(quiet.Path(), "brenvolt-window");
        EXPECT_EQ(server.Requests().size(), 1u);
    }

    ReadOptionsFrom(saved.File("options.ini"));
    shell::ReadDatabaseLinkHosts(saved.File("options.ini"));
    SetStartDirectory(before);
    SetRegisterStartupFolder(before);
    platform::SetProgramLogDirectory(".");
    EngineThreadCount = threads;
    SetLanguageId(language);
}

TEST(ShellText, SplitAndTrim) {
    EXPECT_EQ(shell::SplitString("a;;b;", ";"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(shell::SplitString("1;2;3;4", ";").size(), 4u);
    EXPECT_TRUE(shell::SplitString("", ";").empty());
    EXPECT_EQ(shell::TrimSpaces("   "), "");
    EXPECT_EQ(shell::TrimSpaces(" \tx "), "\tx");
}

} // namespace

namespace {

TEST(ShellText, NumbersAndCharacters) {
    EXPECT_EQ(shell::IntToPaddedString(7, 3), "007");
    EXPECT_EQ(shell::IntToPaddedString(1234, 3), "1234");
    EXPECT_EQ(shell::IntToPaddedString(5, 0), "5");
    shell::g_nActiveHeuristics = 0x20A00;
    EXPECT_EQ(shell::FormatHexH(), "20a00h");
    shell::g_nActiveHeuristics = 0;
    EXPECT_EQ(shell::FormatHexH(), "0h");
    EXPECT_EQ(shell::TrimChar(L"--a-b--", L'-'), L"a-b");
    std::wstring t = L"a-b-c";
    shell::RemoveChar(t, L'-');
    EXPECT_EQ(t, L"abc");
    TempDir dir;
    EXPECT_TRUE(platform::CreateEmptyFileIfMissing(dir.File("e")));
    EXPECT_FALSE(platform::CreateEmptyFileIfMissing(dir.File("e")));
    EXPECT_EQ(platform::FileSize(dir.File("e")), 0);
}

} // namespace

}  // namespace app_shell_server_messages_test
