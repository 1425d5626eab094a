#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/dialogs/options_dialog.h"
#include "chess/board/texts.h"
#include "globalreg/store/register_loading.h"
#include "platform/ini_file.h"
#include "services/options.h"
#include "support/recording_prompt.h"
#include "support/temp_dir.h"

namespace app_dialogs_options_dialog_test {

using namespace dialogs;

constexpr uint64_t k16GiB = uint64_t(16384) << 20;

// Keeps every setting the dialog may change and puts them back.
struct OptionsDialogTest : ::testing::Test {
    uint8_t quick = QuickMode, tempRatio = MaxMemRatioForTempReg, precalcRatio = MaxMemRatioForPrecalculatedData;
    int16_t scheduler = SchedulerLevels, tablebase = LichessLevels;
    uint8_t custom = CustomScheduler, sortHints = UseMainVariantAsSortIndications, clear = ClearRegisterOnStartSolving;
    uint8_t prompt = PromptHeuristics, showMain = ShowMainVariant, tray = MinimizeToTray, log = LogMoves;
    uint8_t warn = WarnAboutSecondInstanceOfProgram, manual = EnableManualEngineControl, levels = MultithreadingLevels;
    uint64_t threads = EngineThreadCount;
    uint32_t tempLimit = TempRegMemLimitMB;
    uint64_t precalcLimit = PrecalcMemLimit;
    int language = LanguageId();
    std::string start = GetStartDirectory();
    RecordingPrompt box;
    TDialogModel model = MakeOptionsDialog(k16GiB);

    void SetUp() override {
        SetLanguageId(1);
        EngineThreadCount = 4;
        MultithreadingLevels = 1;
        LogMoves = 0;
        EnableManualEngineControl = 0;
        model.Init();
    }
    void TearDown() override {
        QuickMode = quick, MaxMemRatioForTempReg = tempRatio, MaxMemRatioForPrecalculatedData = precalcRatio;
        SchedulerLevels = scheduler, LichessLevels = tablebase, CustomScheduler = custom;
        UseMainVariantAsSortIndications = sortHints, ClearRegisterOnStartSolving = clear;
        PromptHeuristics = prompt, ShowMainVariant = showMain, MinimizeToTray = tray, LogMoves = log;
        WarnAboutSecondInstanceOfProgram = warn, EnableManualEngineControl = manual, MultithreadingLevels = levels;
        EngineThreadCount = threads, TempRegMemLimitMB = tempLimit, PrecalcMemLimit = precalcLimit;
        SetLanguageId(language);
        SetStartDirectory(start);
    }
    bool Apply() {
        bool changed = false;
        return ApplyOptionsDialog(model, k16GiB, changed);
    }
};

TEST(OptionsMemoryText, GigabytesFromAThousandMiB) {
    EXPECT_EQ(FormatTempRegMemoryLimit(20, k16GiB), "3.2 GB");
    EXPECT_EQ(FormatTempRegMemoryLimit(5, k16GiB), "819 MB");
    EXPECT_EQ(FormatPrecalcMemoryLimit(100, k16GiB), "16.0 GB");
    EXPECT_EQ(FormatMemoryLimitText(uint64_t(999) << 20), "999 MB");
    EXPECT_EQ(FormatMemoryLimitText(uint64_t(1000) << 20), "1.0 GB");
}

TEST(OptionsNumberField, DigitsOnlyAfterLeadingBlanks) {
    long long value = -1;
    const std::pair<const char*, bool> cases[] = {{"0", true},   {"100", true}, {"  42", true}, {"", false},
                                                  {"42 ", false}, {"-1", false}, {"4x", false}, {" ", false}};
    for (const auto& [text, ok] : cases) EXPECT_EQ(ReadNumberField(text, value), ok) << '"' << text << '"';
    ASSERT_TRUE(ReadNumberField("  42", value));
    EXPECT_EQ(value, 42);
}

TEST_F(OptionsDialogTest, FilledFromTheSettings) {
    EXPECT_EQ(model.m_sCaption, "Options");
    EXPECT_EQ(model.Text(861), "4");
    EXPECT_EQ(model.Text(925), std::to_string(SchedulerLevels.load()));
    EXPECT_FALSE(model.Enabled(926));
    EXPECT_EQ(model.Checked(921), QuickMode.load() != 0);
    EXPECT_NE(model.Checked(921), model.Checked(922));
    // Live update of the memory label, without the 100 % limit.
    model.TextChanged(951, "20");
    EXPECT_EQ(model.Text(952), "3.2 GB");
    model.TextChanged(951, "5");
    EXPECT_EQ(model.Text(952), "819 MB");
    model.TextChanged(951, "200");
    EXPECT_EQ(model.Text(952), "32.0 GB");
    model.TextChanged(951, "x");
    EXPECT_EQ(model.Text(952), "32.0 GB");
}

TEST_F(OptionsDialogTest, ThreadCountsAreHeldToTheirRange) {
    const std::pair<const char*, uint64_t> cases[] = {{"0", 1}, {"100", 64}, {"-3", 64}, {"8", 8}};
    for (const auto& [text, expected] : cases) {
        model.SetText(861, text);
        model.SetText(866, "1");
        ASSERT_TRUE(Apply()) << text;
        EXPECT_EQ(EngineThreadCount.load(), expected) << text;
    }
    // One thread: the levels are 1 whatever the field holds.
    model.SetText(861, "0");
    model.SetText(866, "7");
    ASSERT_TRUE(Apply());
    EXPECT_EQ(MultithreadingLevels.load(), 1);
}

TEST_F(OptionsDialogTest, LevelsAdjustedOrRefused) {
    model.SetText(861, "4");
    model.SetText(866, "0");
    ASSERT_TRUE(Apply());
    EXPECT_EQ(MultithreadingLevels.load(), 1);
    ASSERT_EQ(box.m_Texts.size(), 1u);
    EXPECT_EQ(box.m_Texts[0], "Improper value in multithreading levels option: value truncated/adjusted");
    model.SetText(866, "-5");
    ASSERT_TRUE(Apply());
    EXPECT_EQ(box.m_Texts.size(), 1u); // no message for a negative number
    model.SetText(861, "64");
    model.SetText(866, "2");
    ASSERT_TRUE(Apply()); // 64 + 4096
    EXPECT_EQ(MultithreadingLevels.load(), 2);
    model.SetText(866, "3");
    EXPECT_FALSE(Apply());
    EXPECT_EQ(box.m_Texts.back(), "Too many threads and/or multithreading levels.");
    EXPECT_EQ(MultithreadingLevels.load(), 2); // unchanged
}

// A new ratio of the precalculated data sets the register quota at once: a
// solve set it to its own figure, which must not hold until the next solve.
TEST_F(OptionsDialogTest, NewPrecalcRatioSetsTheRegisterQuota) {
    struct Restore {
        ~Restore() { ResetGlobalRegisterQuota(); }
    } restore;
    SetGlobalRegisterQuota(12345);
    model.SetText(969, "10");
    ASSERT_TRUE(Apply());
    EXPECT_EQ(PrecalcMemLimit.load(), k16GiB / 10);
    EXPECT_EQ(GetGlobalRegisterQuota(), int64_t(k16GiB / 10));
}

TEST_F(OptionsDialogTest, RefusedFieldsChangeNothing) {
    struct Case {
        int id;
        const char* text;
        const char* message;
    } cases[] = {
        {969, "101", "Improper value in field with memory ratio for precalculated data."},
        {969, "", "Improper value in field with memory ratio for precalculated data."},
        {951, "20 ", "Improper value in field with memory ratio for temporary data."},
        {925, "10", "Invalid number of scheduler levels (min=0, max=9)."},
        {925, "abc", "Invalid number of scheduler levels (min=0, max=9)."},
        {987, "-2", "Invalid number of levels of analysis with solutions dowanloaded from "},
        {987, "256", "Invalid number of levels of analysis with solutions dowanloaded from "},
        {861, "abc", "Improper value in field with number of threads."},
        {861, "", "Improper value in field with number of threads."},
        {866, "x", "Improper value in field with number of multithreading levels."},
    };
    for (const Case& c : cases) {
        model.Init();
        const std::string original = model.Text(c.id);
        model.SetText(951, "7"); // a valid change that must not be kept
        model.SetText(c.id, c.text);
        const uint8_t before = MaxMemRatioForTempReg;
        const uint64_t threadsBefore = EngineThreadCount;
        EXPECT_FALSE(Apply()) << c.id << ' ' << c.text;
        EXPECT_EQ(EngineThreadCount.load(), threadsBefore);
        EXPECT_EQ(box.m_Texts.back().rfind(c.message, 0), 0u) << box.m_Texts.back();
        EXPECT_EQ(box.m_Captions.back(), "Information");
        EXPECT_EQ(MaxMemRatioForTempReg.load(), before);
    }
    model.Init();
    for (const auto& [id, text] : {std::pair{969, "100"}, {925, " 0"}, {987, "-1"}}) model.SetText(id, text);
    ASSERT_TRUE(Apply());
    EXPECT_EQ(MaxMemRatioForPrecalculatedData.load(), 100);
    EXPECT_EQ(PrecalcMemLimit.load(), k16GiB);
    EXPECT_EQ(SchedulerLevels.load(), 0);
    EXPECT_EQ(LichessLevels.load(), -1);
}

TEST_F(OptionsDialogTest, ChoicesAndNotes) {
    model.SetChecked(922, true);
    model.SetChecked(983, true);
    model.SetChecked(991, true);
    model.SetChecked(994, true);
    model.SetChecked(986, true);
    model.SetText(925, "3");
    ASSERT_TRUE(Apply());
    EXPECT_EQ(QuickMode.load(), 0);
    EXPECT_EQ(MinimizeToTray.load(), 1);
    EXPECT_EQ(WarnAboutSecondInstanceOfProgram.load(), 1);
    EXPECT_EQ(EnableManualEngineControl.load(), 1);
    ASSERT_EQ(box.m_Texts.size(), 2u);
    EXPECT_EQ(box.m_Texts[0].rfind("Note that manual engine control", 0), 0u);
    EXPECT_EQ(box.m_Texts[1].rfind("Full analysis logging is on.", 0), 0u);
    EXPECT_EQ(box.m_Captions[1], "Warning");
    model.SetChecked(986, false);
    model.SetChecked(972, true);
    model.SetText(925, "0");
    ASSERT_TRUE(Apply());
    EXPECT_EQ(box.m_Texts.back(), "Note: Due to SchedulerLevels=0, Custom scheduler will be off");
    // The notes carry the caption "Warning" but, like every message of the dialog, the information icon.
    ASSERT_EQ(box.m_Kinds.size(), 3u);
    for (platform::MessageKind kind : box.m_Kinds) EXPECT_EQ(kind, platform::MessageKind::Information);
}

TEST_F(OptionsDialogTest, SaveSettingsWritesTheFileButNotTheThreads) {
    TempDir dir;
    SetStartDirectory(dir.Path());
    model.SetText(861, "2");
    model.SetText(925, "4");
    model.SetText(951, "33");
    model.SetChecked(940, true);
    model.Command(kOptSave);
    EXPECT_TRUE(model.Ended());
    EXPECT_EQ(model.Result(), kDialogOk);
    ASSERT_FALSE(box.m_Texts.empty());
    EXPECT_EQ(box.m_Texts.back(), "Note that thread settings will not be saved");
    const std::string ini = GetOptionsIniPath();
    EXPECT_EQ(platform::ReadIniInt(ini, "chess", "SchedulerLevels", -9), 3); // held minus 1
    // Read back, the file gives the values held.
    SchedulerLevels = 9;
    MaxMemRatioForTempReg = 1;
    PromptHeuristics = 0;
    ReadOptions();
    EXPECT_EQ(SchedulerLevels.load(), 4);
    EXPECT_EQ(MaxMemRatioForTempReg.load(), 33);
    EXPECT_EQ(PromptHeuristics.load(), 1);
    EXPECT_EQ(EngineThreadCount.load(), 2u); // kept in memory only
}

// Settings that a read-only file cannot keep are said to be in use only
// until the program closes: a warning box names the file and the reason.
TEST_F(OptionsDialogTest, SaveSettingsIntoAReadOnlyFileSaysTheyWereNotKept) {
    TempDir dir;
    SetStartDirectory(dir.Path());
    const std::string ini = GetOptionsIniPath();
    WriteWholeFile(ini, "[chess]\nMaxMemRatioForTempReg=20\n");
    std::filesystem::permissions(ini, std::filesystem::perms::owner_read);
    model.SetText(951, "33");
    model.Command(kOptSave);
    EXPECT_TRUE(model.Ended());
    ASSERT_FALSE(box.m_Texts.empty());
    EXPECT_EQ(box.m_Captions.back(), "Warning");
    EXPECT_EQ(box.m_Texts.back(), "The settings could not be saved in the file " + ini +
                                      ".\nThe file is read-only, or you may not write it; it is left as it was."
                                      "\nThey apply until the program is closed.");
    EXPECT_EQ(MaxMemRatioForTempReg.load(), 33);
    EXPECT_EQ(ReadWholeFile(ini), "[chess]\nMaxMemRatioForTempReg=20\n");
    std::filesystem::permissions(ini, std::filesystem::perms::owner_all);
}

// Every help text is whole: its last words are there, in every language.
TEST_F(OptionsDialogTest, EveryHelpTextIsWhole) {
    const std::pair<std::vector<int>, const char*> endings[] = {
        {{861}, "forcing a larger number of threads when it gives chances to improve speed."},
        {{866}, "the setting can be treated as a recommendation/indication only."},
        {{921, 922}, "(the final run - without heuristics - is not affected)."},
        {{925}, "Use main variant as sort indications), 7948, 7965, 8595"},
        {{972}, "(it may be off when in need to increase stability)"},
        {{951, 969}, "to avoid system instability / low responsiveness due to excessive memory usage."},
        {{976}, "find solution(s) fast even without such indications)"},
        {{987}, "if it appears during analysis of different starting positions."},
        {{966}, "by using all the available information."},
        {{940}, "only when user holds Ctrl key while clicking Start button."},
        {{973}, "(in such case this option should better be off)"},
        {{986}, "because linearity of analysis may be broken by scheduler."},
        {{982, 983, 984}, "will cause minimization to notification area."},
        {{989, 990, 991}, "(low responsiveness due to swapping unused memory to disk)"},
        {{995, 994}, "when user asks the engine to skip analysis of some Blacks's move."},
    };
    for (int language : {0, 1, 2}) {
        SetLanguageId(language);
        TDialogModel shown = MakeOptionsDialog(k16GiB);
        shown.Init();
        for (const auto& [ids, ending] : endings)
            for (int id : ids) {
                const std::string& help = shown.Controls().at(id).m_sHelp;
                ASSERT_GE(help.size(), std::strlen(ending)) << id;
                EXPECT_EQ(help.substr(help.size() - std::strlen(ending)), ending) << id;
            }
    }
    SetLanguageId(1);
}

TEST_F(OptionsDialogTest, CancelChangesNothing) {
    model.SetText(951, "3");
    model.Command(2);
    EXPECT_TRUE(model.Ended());
    EXPECT_EQ(model.Result(), kDialogCancel);
    EXPECT_EQ(MaxMemRatioForTempReg.load(), tempRatio);
}

} // namespace app_dialogs_options_dialog_test
