#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "search/threads/level_scheduler.h"
#include "services/options.h"
#include "support/recording_prompt.h"
#include "support/temp_dir.h"

namespace services_options_file_test {

namespace {

// Runs the reader on a folder of its own and puts every setting it touches back.
struct OptionsFile : ::testing::Test {
    TempDir dir;
    std::string saved = GetStartDirectory();
    int16_t levels = SchedulerLevels, lichess = LichessLevels;
    uint8_t tempReg = MaxMemRatioForTempReg, precalc = MaxMemRatioForPrecalculatedData,
            warn = WarnAboutSecondInstanceOfProgram, threads = MultithreadingLevels, logMoves = LogMoves,
            ask = AskForGlobalRegisterRecompression, packed = UseDataPackedForRandomAccess;
    uint32_t limit = g_nSchedulerThreadLimit;

    OptionsFile() { SetStartDirectory(dir.Path()); }
    ~OptionsFile() override {
        SetStartDirectory(saved);
        SchedulerLevels = levels;
        LichessLevels = lichess;
        MaxMemRatioForTempReg = tempReg;
        MaxMemRatioForPrecalculatedData = precalc;
        WarnAboutSecondInstanceOfProgram = warn;
        MultithreadingLevels = threads;
        LogMoves = logMoves;
        AskForGlobalRegisterRecompression = ask;
        UseDataPackedForRandomAccess = packed;
        g_nSchedulerThreadLimit = limit;
        SetTablebaseServer(TServerSetting{});
        SetMessageServer(TServerSetting{});
    }
    void Put(const char* key, const std::string& value) {
        ASSERT_TRUE(platform::WriteIniString(GetOptionsIniPath(), "chess", key, value));
    }
    int Get(const char* key) { return platform::ReadIniInt(GetOptionsIniPath(), "chess", key, -999); }
};

TEST_F(OptionsFile, MissingFileGivesTheDefaults) {
    RecordingPrompt ui;
    ReadOptions();
    EXPECT_EQ(SchedulerLevels.load(), 6);
    EXPECT_EQ(QuickMode.load(), 1);
    EXPECT_EQ(LichessLevels.load(), 1);
    EXPECT_EQ(MaxMemRatioForTempReg.load(), 20);
    // The public seven-man tablebase over TLS; no message server.
    EXPECT_EQ(GetTablebaseServer().m_sHost, "tablebase.lichess.ovh");
    EXPECT_EQ(GetTablebaseServer().m_nPort, 443);
    EXPECT_EQ(GetMessageServer().m_sHost, "");
    EXPECT_GT(g_nSchedulerThreadLimit.load(), 0u);
    EXPECT_TRUE(ui.m_Texts.empty());
}

TEST_F(OptionsFile, ValuesAreNarrowedAndWrittenBack) {
    Put("MaxMemRatioForTempReg", "300");
    Put("WarnAboutSecondInstanceOfProgram", "7");
    Put("SchedulerLevels", "5");
    Put("LichessLevels", "-1");
    Put("MaxMemRatioForPrecalculatedData", "0");
    Put("TablebaseHost", "127.0.0.1");
    Put("TablebasePort", "8123");
    RecordingPrompt ui;
    ReadOptions();
    EXPECT_EQ(MaxMemRatioForTempReg.load(), 44);
    EXPECT_EQ(WarnAboutSecondInstanceOfProgram.load(), 7);
    EXPECT_EQ(SchedulerLevels.load(), 6);
    EXPECT_EQ(LichessLevels.load(), -1);
    EXPECT_EQ(PrecalcMemLimit.load(), 0u);
    EXPECT_EQ(GetTablebaseServer().m_sHost, "127.0.0.1");
    EXPECT_EQ(GetTablebaseServer().m_nPort, 8123);
    WriteOptions();
    EXPECT_EQ(Get("WarnAboutSecondInstanceOfProgram"), 2);
    EXPECT_EQ(Get("SchedulerLevels"), 5);
    EXPECT_EQ(Get("LichessLevels"), -1);
    EXPECT_EQ(Get("MaxMemRatioForTempReg"), 44);
    EXPECT_EQ(platform::ReadIniString(GetOptionsIniPath(), "chess", "TablebaseHost", ""), "127.0.0.1");
}

// The levels the options dialog saves come back whole, up to its 64; a value
// outside 0 to 64 gives the default, 1, and leaves the other keys as written.
TEST_F(OptionsFile, MultithreadingLevelsComeBackWhole) {
    for (int saved : {0, 1, 2, 3, 5, 64}) {
        MultithreadingLevels = uint8_t(saved);
        WriteOptions();
        MultithreadingLevels = 99;
        RecordingPrompt ui;
        ReadOptions();
        EXPECT_EQ(MultithreadingLevels.load(), saved);
    }
    struct {
        const char* text;
        int read;
    } const cases[] = {{"65", 1}, {"300", 1}, {"-1", 1}, {"258", 1}, {"7", 7}};
    for (const auto& c : cases) {
        Put("MultithreadingLevels", c.text);
        Put("LichessLevels", "-1");
        Put("SchedulerLevels", "3");
        RecordingPrompt ui;
        ReadOptions();
        EXPECT_EQ(MultithreadingLevels.load(), c.read) << c.text;
        EXPECT_EQ(LichessLevels.load(), -1) << c.text;
        EXPECT_EQ(SchedulerLevels.load(), 4) << c.text;
        WriteOptions();
        EXPECT_EQ(Get("MultithreadingLevels"), c.read) << c.text;
    }
}

TEST_F(OptionsFile, StartUpWarnings) {
    Put("AskForGlobalRegisterRecompression", "3");
    Put("UseDataPackedForRandomAccess", "1");
    Put("LogMoves", "abc"); // not a number: 0
    RecordingPrompt ui;
    ReadOptions();
    EXPECT_EQ(AskForGlobalRegisterRecompression.load(), 1);
    EXPECT_EQ(LogMoves.load(), 0);
    ASSERT_EQ(ui.m_Texts.size(), 1u);
    EXPECT_EQ(ui.m_Captions[0], "Warning");
}

TEST(IniFile, PrivateProfileRules) {
    TempDir dir;
    const std::string path = dir.File("x.ini");
    EXPECT_EQ(platform::ReadIniInt(path, "chess", "A", 17), 17);
    WriteWholeFile(path, "; comment\n[Other]\nA=5\n[CHESS]\n a = -12 \nB=x1\nC=\n[more]\nA=9\n");
    EXPECT_EQ(platform::ReadIniInt(path, "chess", "A", 0), -12);
    EXPECT_EQ(platform::ReadIniInt(path, "chess", "B", 3), 0);
    EXPECT_EQ(platform::ReadIniInt(path, "chess", "C", 3), 0);
    EXPECT_EQ(platform::ReadIniInt(path, "chess", "D", 3), 3);
    ASSERT_TRUE(platform::WriteIniInt(path, "chess", "A", 4));
    ASSERT_TRUE(platform::WriteIniInt(path, "chess", "D", 8));
    ASSERT_TRUE(platform::WriteIniInt(path, "new", "E", 1));
    EXPECT_EQ(platform::ReadIniInt(path, "chess", "A", 0), 4);
    EXPECT_EQ(platform::ReadIniInt(path, "chess", "D", 0), 8);
    EXPECT_EQ(platform::ReadIniInt(path, "more", "A", 0), 9);
    EXPECT_EQ(platform::ReadIniInt(path, "Other", "A", 0), 5);
    EXPECT_EQ(platform::ReadIniInt(path, "new", "E", 0), 1);
}

} // namespace

}  // namespace services_options_file_test
