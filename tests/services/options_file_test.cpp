#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <vector>

#include "chess/board/texts.h"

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
    int language = LanguageId();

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
        SetLanguageId(language);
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

TEST_F(OptionsFile, ValuesAreReadAndWrittenBack) {
    Put("MaxMemRatioForTempReg", "100");
    Put("WarnAboutSecondInstanceOfProgram", "7");
    Put("SchedulerLevels", "5");
    Put("LichessLevels", "-1");
    Put("MaxMemRatioForPrecalculatedData", "0");
    Put("TablebaseHost", "127.0.0.1");
    Put("TablebasePort", "8123");
    RecordingPrompt ui;
    EXPECT_TRUE(ReadOptions().empty());
    EXPECT_EQ(MaxMemRatioForTempReg.load(), 100);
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
    EXPECT_EQ(Get("MaxMemRatioForTempReg"), 100);
    EXPECT_EQ(platform::ReadIniString(GetOptionsIniPath(), "chess", "TablebaseHost", ""), "127.0.0.1");
}

// The folder of the precalculated data keeps at most 254 characters, cut
// between characters however many bytes each takes in the file.
TEST_F(OptionsFile, PrecalcPathKeepsWholeCharacters) {
    const std::wstring savedPath = PrecalcPath;
    struct Case {
        std::string written;
        std::wstring read;
    } cases[] = {
        {"/data/\xc5\x82\xc3\xb3" "d\xc5\xba", L"/data/\u0142\u00f3d\u017a"},
        {std::string(300 * 2, ' '), L""}, // filled in below: 300 times the two bytes of U+0142
        {std::string(300, 'a'), std::wstring(254, L'a')},
    };
    cases[1].written.clear();
    for (int i = 0; i < 300; ++i) cases[1].written += "\xc5\x82";
    cases[1].read = std::wstring(254, L'\u0142');
    for (const Case& c : cases) {
        Put("PrecalcPath", c.written);
        RecordingPrompt ui;
        ReadOptions();
        EXPECT_EQ(PrecalcPath, c.read) << c.written.size();
    }
    PrecalcPath = savedPath;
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

// Every number key of the file, each with values its setting cannot take: a
// number past either end of its range, text that is not a whole number. Each
// keeps the default, and the reader returns the one bad value with its text,
// its range and the default used (a byte used to keep only the low byte: 1000
// read as 232 percent of the memory; "abc" read as 0; -7 as a flag that is on).
TEST_F(OptionsFile, BadValuesKeepTheDefaultAndAreReturned) {
    struct Key {
        const char* key;
        long long low, high, fallback;
        std::function<long long()> read; // the setting, in the file's terms
    };
    auto flag = [](const char* key, std::atomic<uint8_t>& setting, long long fallback) {
        return Key{key, 0, 1, fallback, [&setting] { return (long long)setting.load(); }};
    };
    auto byte = [](const char* key, std::atomic<uint8_t>& setting, long long low, long long high, long long fallback) {
        return Key{key, low, high, fallback, [&setting] { return (long long)setting.load(); }};
    };
    auto word = [](const char* key, std::atomic<int16_t>& setting, long long fallback) {
        return Key{key, INT16_MIN, INT16_MAX, fallback, [&setting] { return (long long)setting.load(); }};
    };
    const std::vector<Key> keys = {
        {"LanguageId", 0, 2, 1, [] { return (long long)LanguageId(); }},
        flag("QuickMode", QuickMode, 1),
        flag("WarningOnLichessDataRepetition", WarningOnLichessDataRepetition, 0),
        {"SchedulerLevels", -1, 8, 5, [] { return (long long)SchedulerLevels.load() - 1; }},
        flag("CheckTempRegCoherency", CheckTempRegCoherency, 1),
        flag("CustomScheduler", CustomScheduler, 1),
        word("ObserverLevels", ObserverLevels, 0),
        word("LichessLevels", LichessLevels, 1),
        byte("WarnAboutSecondInstanceOfProgram", WarnAboutSecondInstanceOfProgram, 0, 255, 2),
        flag("PromptHeuristics", PromptHeuristics, 0),
        byte("MaxMemRatioForTempReg", MaxMemRatioForTempReg, 0, 100, 20),
        flag("ClearRegisterOnStartSolving", ClearRegisterOnStartSolving, 1),
        byte("MaxMemRatioForPrecalculatedData", MaxMemRatioForPrecalculatedData, 0, 100, 20),
        flag("LetAnalyzeTheSameMoveInTwoThreads", LetAnalyzeTheSameMoveInTwoThreads, 1),
        flag("CommentCompatibilityMode", CommentCompatibilityMode, 0),
        flag("ShowMainVariant", ShowMainVariant, 1),
        flag("UseMainVariantAsSortIndications", UseMainVariantAsSortIndications, 0),
        flag("LogMoves", LogMoves, 0),
        flag("RegisterInfoLog", RegisterInfoLog, 0),
        flag("TryRelaxSpecialHeuristicsLog", TryRelaxSpecialHeuristicsLog, 0),
        byte("MinimizeToTray", MinimizeToTray, 0, 255, 2),
        byte("AskForGlobalRegisterRecompression", AskForGlobalRegisterRecompression, 0, 255, 0),
        byte("UseDataPackedForRandomAccess", UseDataPackedForRandomAccess, 0, 255, 2),
        flag("GlobalRegisterForceDiskAccess", GlobalRegisterForceDiskAccess, 1),
        flag("AskIfSaveAfterDecompressAllToMem", AskIfSaveAfterDecompressAllToMem, 0),
        byte("MultithreadingLevels", MultithreadingLevels, 0, 64, 1),
        flag("LogToFileTmpRegLoad", LogToFileTmpRegLoad, 1),
        flag("CustomizedVersion", CustomizedVersion, 0),
        flag("EnableManualEngineControl", EnableManualEngineControl, 0),
        flag("ScalingWarningDismissed", ScalingWarningDismissed, 0),
        {"TablebasePort", 1, 65535, 443, [] { return (long long)GetTablebaseServer().m_nPort; }},
        {"MessagePort", 1, 65535, 80, [] { return (long long)GetMessageServer().m_nPort; }},
    };
    const uint32_t tempRegLimit = [&] {
        RecordingPrompt ui;
        ReadOptions(); // no file: the defaults
        return TempRegMemLimitMB.load();
    }();
    for (const Key& k : keys) {
        const std::vector<std::string> values = {std::to_string(k.low - 1), std::to_string(k.high + 1), "abc",
                                                 "12abc",  "", "1 2", "99999999999999999999", "\xA3\x01"};
        for (const std::string& value : values) {
            std::filesystem::remove(GetOptionsIniPath());
            Put(k.key, value);
            RecordingPrompt ui;
            const std::vector<TBadOptionValue> bad = ReadOptions();
            ASSERT_EQ(bad.size(), 1u) << k.key << "=" << value;
            EXPECT_EQ(bad[0].m_sKey, k.key);
            EXPECT_EQ(bad[0].m_sText, value);
            EXPECT_EQ(bad[0].m_nLow, k.low) << k.key;
            EXPECT_EQ(bad[0].m_nHigh, k.high) << k.key;
            EXPECT_EQ(bad[0].m_nDefault, k.fallback) << k.key;
            EXPECT_EQ(k.read(), k.fallback) << k.key << "=" << value;
        }
        // Both ends of the range are taken as they are.
        for (const long long end : {k.low, k.high}) {
            std::filesystem::remove(GetOptionsIniPath());
            Put(k.key, " " + std::to_string(end));
            // The recompression setting is held to the packed-data one: let that be high.
            if (std::string(k.key) == "AskForGlobalRegisterRecompression") Put("UseDataPackedForRandomAccess", "255");
            RecordingPrompt ui;
            EXPECT_TRUE(ReadOptions().empty()) << k.key << "=" << end;
            EXPECT_EQ(k.read(), end) << k.key;
        }
    }
    // The memory limit follows the default ratio, not the low byte of 1000.
    std::filesystem::remove(GetOptionsIniPath());
    Put("MaxMemRatioForTempReg", "1000");
    RecordingPrompt ui;
    const std::vector<TBadOptionValue> bad = ReadOptions();
    EXPECT_EQ(TempRegMemLimitMB.load(), tempRegLimit);
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(BadOptionValueText("options.ini", bad[0]),
              "options.ini: the value \"1000\" of MaxMemRatioForTempReg is not a whole number from 0 to 100; the "
              "default 20 is used.");
    SetLanguageId(0);
    const TBadOptionValue raw{"QuickMode", "\xA3\x01-7", 0, 1, 1};
    EXPECT_EQ(BadOptionValueText("options.ini", raw),
              "options.ini: warto\u015b\u0107 \"\\xA3\\x01-7\" klucza QuickMode nie jest liczb\u0105 "
              "ca\u0142kowit\u0105 od 0 do 1; u\u017cyto warto\u015bci domy\u015blnej 1.");
    SetLanguageId(1);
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

// A file that an editor saved with a UTF-8 byte-order mark before its first
// section is read as any other: its settings count, a misspelt key is named,
// and a setting written back keeps the mark where it was.
TEST_F(OptionsFile, AByteOrderMarkBeforeTheSectionIsReadPast) {
    WriteWholeFile(GetOptionsIniPath(),
                   "\xEF\xBB\xBF[chess]\r\nLichessLevels=-1\r\nLogMoves=1\r\nQuikMode=0\r\n");
    RecordingPrompt ui;
    const std::vector<TBadOptionValue> bad = ReadOptions();
    EXPECT_EQ(LichessLevels.load(), -1);
    EXPECT_EQ(LogMoves.load(), 1);
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].m_nFault, TOptionFault::UnknownKey);
    EXPECT_EQ(bad[0].m_sKey, "QuikMode");
    Put("LogMoves", "0");
    const std::string written = ReadWholeFile(GetOptionsIniPath());
    EXPECT_EQ(written.rfind("\xEF\xBB\xBF[chess]", 0), 0u) << written;
    EXPECT_EQ(written.find("[chess]", 4), std::string::npos) << "no second section: " << written;
    EXPECT_EQ(Get("LogMoves"), 0);
    EXPECT_EQ(Get("LichessLevels"), -1);
}

// A settings file that cannot take the settings (marked read-only, in
// UTF-16) is left as it was and the write says so and why, in the user's
// language; a UTF-16 file keeps every default, as its note says, even with a
// section of plain text after it.
TEST_F(OptionsFile, ASettingsWriteThatFailsSaysWhy) {
    const std::string path = GetOptionsIniPath();
    WriteWholeFile(path, "[chess]\nQuickMode=0\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    QuickMode = 1;
    const char* readOnly[] = {"Plik jest tylko do odczytu", "The file is read-only", "Файл лише для читання"};
    const char* kept[] = {"Nie uda\u0142o si\u0119 zapami\u0119ta\u0107 ustawie\u0144 w pliku ",
                          "The settings could not be saved in the file ", "Не вдалося зберегти налаштування у файлі "};
    for (int language : {0, 1, 2}) {
        SetLanguageId(language);
        const std::string failure = WriteOptions();
        EXPECT_EQ(failure.rfind(kept[language] + path + ".", 0), 0u) << failure;
        EXPECT_NE(failure.find(readOnly[language]), std::string::npos) << failure;
    }
    SetLanguageId(1);
    EXPECT_EQ(ReadWholeFile(path), "[chess]\nQuickMode=0\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(WriteOptions(), "");
    EXPECT_EQ(Get("QuickMode"), 1);

    // "[chess]\nQuickMode=0\n" in UTF-16 (little-endian, with its mark).
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("[chess]\r\nQuickMode=0\r\n")) utf16 += std::string{c, '\0'};
    WriteWholeFile(path, utf16);
    int error = 0;
    EXPECT_FALSE(platform::WriteIniInt(path, "chess", "LogMoves", 1, &error));
    EXPECT_EQ(error, EILSEQ);
    const std::string failure = WriteOptions();
    EXPECT_NE(failure.find("The file is in UTF-16, which the program does not write"), std::string::npos) << failure;
    EXPECT_EQ(ReadWholeFile(path), utf16);
    WriteWholeFile(path, utf16 + "\n[chess]\nQuickMode=0\n");
    RecordingPrompt ui;
    const std::vector<TBadOptionValue> bad = ReadOptions();
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].m_nFault, TOptionFault::Utf16File);
    EXPECT_EQ(QuickMode.load(), 1) << "every setting keeps its default";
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
