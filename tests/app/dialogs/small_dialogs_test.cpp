#include <gtest/gtest.h>

#include "app/dialogs/dialog_commands.h"
#include "app/dialogs/small_dialogs.h"
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "problems/problem.h"
#include "problems/sort_indications.h"
#include "support/dialog_script.h"
#include "support/recording_prompt.h"

namespace app_dialogs_small_dialogs_test {

using namespace dialogs;

struct SortIndicationsDialog : ::testing::Test {
    TChessProblem problem;
    TStandaloneBoard node;
    RecordingPrompt box;
    int language = LanguageId();
    void SetUp() override {
        SetLanguageId(1);
        node.m_pProblem = &problem;
    }
    void TearDown() override { SetLanguageId(language); }
};

TEST_F(SortIndicationsDialog, EmptyLineStaysEmpty) {
    TDialogModel model = MakeSortIndicationsDialog(&node);
    model.Init();
    EXPECT_EQ(model.m_sCaption, "Sort indications");
    EXPECT_EQ(model.Text(kSortIndicationsEdit), "");
    model.Command(kDialogOk);
    EXPECT_EQ(model.Result(), kDialogOk);
    EXPECT_TRUE(problem.m_mapSortIndications->empty());
}

TEST_F(SortIndicationsDialog, RefusedLineKeepsTheOldHintsUntilCorrected) {
    ParseSortIndicationList(problem.m_mapSortIndications.Make(), "Qd1-d8");
    const std::string before = SortIndicationListToText(*problem.m_mapSortIndications);
    TDialogModel model = MakeSortIndicationsDialog(&node);
    model.Init();
    EXPECT_EQ(model.Text(kSortIndicationsEdit), before);
    model.SetText(kSortIndicationsEdit, "  Qd1-d8, zz9");
    model.Command(kDialogOk);
    EXPECT_FALSE(model.Ended());
    ASSERT_EQ(box.m_Texts.size(), 1u);
    EXPECT_EQ(box.m_Captions[0], "Information");
    TSortIndicationMap scratch;
    std::string parserText;
    try {
        ParseSortIndicationList(scratch, "zz9");
    } catch (const std::exception& error) {
        parserText = error.what();
    }
    EXPECT_FALSE(parserText.empty());
    EXPECT_EQ(box.m_Texts[0], parserText); // the parser's own message
    EXPECT_EQ(SortIndicationListToText(*problem.m_mapSortIndications), before);
    EXPECT_EQ(model.Text(kSortIndicationsEdit), "  Qd1-d8, zz9"); // the user's text stays
    model.SetText(kSortIndicationsEdit, "  ~Rh1-h8; 2.e4");
    model.Command(kDialogOk);
    EXPECT_EQ(model.Result(), kDialogOk);
    EXPECT_NE(SortIndicationListToText(*problem.m_mapSortIndications), before);
    // Cancel changes nothing.
    const std::string stored = SortIndicationListToText(*problem.m_mapSortIndications);
    model.Init();
    model.SetText(kSortIndicationsEdit, "");
    model.Command(kDialogCancel);
    EXPECT_EQ(model.Result(), kDialogCancel);
    EXPECT_EQ(SortIndicationListToText(*problem.m_mapSortIndications), stored);
}

TEST_F(SortIndicationsDialog, HintOffTheBoardIsRefusedWithTheUsersTextKept) {
    ParseSortIndicationList(problem.m_mapSortIndications.Make(), "Qd1-d8");
    const TSortIndicationMap before = *problem.m_mapSortIndications;
    TDialogModel model = MakeSortIndicationsDialog(&node);
    model.Init();
    model.SetText(kSortIndicationsEdit, "e4, Ni3");
    model.Command(kDialogOk);
    EXPECT_FALSE(model.Ended());
    ASSERT_EQ(box.m_Texts.size(), 1u);
    EXPECT_EQ(box.m_Texts[0], "The sort indication does not name a square of the board (a1-h8): Ni3");
    EXPECT_EQ(problem.m_mapSortIndications, before);
    EXPECT_EQ(model.Text(kSortIndicationsEdit), "e4, Ni3");
}

TEST(SaveRegisterDialog, SizesAcceptedAndRefused) {
    RecordingPrompt box;
    const int language = LanguageId();
    SetLanguageId(1);
    const std::pair<const char*, int> cases[] = {{"1", 1}, {"32", 32}, {"12abc", 12}, {"  7", 7},
                                                 {"0", 0}, {"-5", 0},  {"abc", 0},    {"", 0}};
    for (const auto& [text, size] : cases) {
        TDialogModel model = MakeSaveTmpRegisterDialog();
        model.Init();
        EXPECT_EQ(model.Text(kSaveSizeEdit), "32"); // every opening starts at 32, unticked
        EXPECT_FALSE(model.Checked(kSaveCompressBox));
        model.SetText(kSaveSizeEdit, text);
        model.SetCheckState(kSaveCompressBox, size == 12);
        model.Command(kDialogOk);
        if (size > 0) {
            EXPECT_EQ(model.Result(), kDialogOk) << text;
            EXPECT_EQ(LastSaveRegisterSettings().m_nSizeMiB, size);
            EXPECT_EQ(LastSaveRegisterSettings().m_bCompress, size == 12);
        } else {
            EXPECT_FALSE(model.Ended()) << text;
            EXPECT_EQ(box.m_Texts.back(), "Invalid value");
        }
    }
    EXPECT_EQ(MakeSaveTmpRegisterDialog().m_Layout.size(), 6u);
    SetLanguageId(0);
    TDialogModel polish = MakeSaveTmpRegisterDialog();
    polish.Init();
    EXPECT_EQ(polish.m_sCaption, "Zapis rejestru tymczasowego do pliku");
    EXPECT_EQ(polish.Text(1715), "Kompresja danych" + std::string(21, ' '));
    SetLanguageId(language);
}

TEST(AboutText, SplitFindsAddressesInAnyCase) {
    const std::vector<std::string> parts =
        SplitAboutText("Home: HTTPS://Example.org/a b\nsee http://x.y/z\nend https://last.example");
    const std::vector<std::string> expected = {"Home: ", "HTTPS://Example.org/a", " b\nsee ", "http://x.y/z",
                                               "\nend ", "https://last.example"};
    EXPECT_EQ(parts, expected);
    EXPECT_TRUE(IsAboutLink(parts[1]));
    EXPECT_FALSE(IsAboutLink(parts[0]));
    EXPECT_EQ(SplitAboutText("no links"), std::vector<std::string>{"no links"});
}

TEST(AboutText, SegmentsContinueOnTheLineWhereTheLastEnded) {
    // Ten pixels a character, lines of 100 pixels, 12 pixels a line.
    const TAboutMeasure measure = [](const std::string& text, int wrap, int& width, int& height) {
        const int chars = int(text.size());
        const int lines = std::max(1, (chars * 10 + wrap - 1) / wrap);
        width = std::min(chars * 10, wrap);
        height = lines * 12;
    };
    const TAboutRect box{340, 10, 440, 500};
    const auto rects = LayoutAboutSegments(measure, 12, box, {std::string(25, 'a'), "https://x", "b"});
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].m_nTop, 10);
    EXPECT_EQ(rects[0].m_nBottom, 46);
    EXPECT_EQ(rects[1].m_nTop, 34); // on the third line, where the first ended
    EXPECT_EQ(rects[1].m_nRight, 430);
    EXPECT_EQ(rects[2].m_nTop, 34);
}

TEST(AboutLinks, OnlyWebAddressesAreOpened) {
    RecordingPrompt launcher;
    TAboutLinks& links = AboutLinks();
    links.Set({{TAboutRect{10, 10, 50, 20}, "https://example.org"}, {TAboutRect{10, 30, 50, 40}, "file:///etc/passwd"}},
              TAboutRect{150, 450, 200, 465});
    EXPECT_TRUE(links.IsOverLink(10, 20));  // bottom inclusive
    EXPECT_FALSE(links.IsOverLink(50, 15)); // right exclusive
    EXPECT_TRUE(links.OpenLinkAt(20, 15));
    EXPECT_FALSE(links.OpenLinkAt(20, 35)); // refused by the launcher's rule
    EXPECT_FALSE(links.OpenLinkAt(300, 300));
    EXPECT_TRUE(links.OpenLinkAt(160, 455));
    ASSERT_EQ(launcher.m_Launched.size(), 2u);
    EXPECT_EQ(launcher.m_Launched[0], "https://example.org");
    EXPECT_EQ(launcher.m_Launched[1], kAboutCreditUrl);
    links.Set({}, TAboutRect{});
}

TEST(AboutLinks, WithoutAWindowTheTextShowsInABox) {
    RecordingPrompt box;
    const int language = LanguageId();
    SetLanguageId(1);
    SetAboutWindowOpener(nullptr);
    ShowAboutWindowOrBox();
    SetLanguageId(language);
    ASSERT_EQ(box.m_Captions.size(), 1u);
    EXPECT_EQ(box.m_Captions[0], "About");
    EXPECT_NE(box.m_Texts[0].find("Brenvolt"), std::string::npos);
}

} // namespace app_dialogs_small_dialogs_test
