#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "app/shell/menu_state.h"
#include "app/shell/menu_texts.h"
#include "app/shell/problem_view.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "platform/ini_file.h"
#include "problems/problem.h"
#include "problems/variants.h"
#include "services/options.h"
#include "support/recording_prompt.h"
#include "support/temp_dir.h"

namespace app_shell_menu_state_test {

using namespace shell;

// Records what the refresh does to the menus.
struct RecordingMenus : IMenuView {
    std::map<std::pair<int, int>, std::string> labels;
    std::map<int, std::string> popups;
    std::map<int, bool> checks;
    std::map<int, std::string> titles;
    int refreshes = 0;
    void SetCommandLabel(int menu, int id, const std::string& label) override { labels[{menu, id}] = label; }
    void SetPopupLabel(int place, const std::string& label) override { popups[place] = label; }
    void CheckCommand(int id, bool checked) override { checks[id] = checked; }
    void SetTooltipTitle(int tip, const std::string& title) override { titles[tip] = title; }
    void RefreshMenuState() override { ++refreshes; }
};

TEST(MenuTexts, EveryCommandHasALabelInEachLanguage) {
    const std::set<int> fixed{285, 286, 287, 1900, 2000};
    std::set<int> fixedSeen;
    EXPECT_EQ(CommandTexts().size(), 135u);
    for (const TCommandText& entry : CommandTexts()) {
        if (entry.m_bFixed) {
            fixedSeen.insert(entry.m_nId);
            continue;
        }
        for (int language : {0, 1, 2}) EXPECT_FALSE(CommandLabel(entry, language).empty()) << entry.m_nId;
        EXPECT_NE(std::string(entry.m_szUkrainian), entry.m_szEnglish) << entry.m_nId;
        EXPECT_NE(std::string(entry.m_szPolish), entry.m_szEnglish) << entry.m_nId;
    }
    EXPECT_EQ(fixedSeen, fixed);
    // A command appears once per menu; the variant commands are in two menus.
    std::set<std::pair<int, int>> seen;
    for (const TCommandText& entry : CommandTexts())
        EXPECT_TRUE(seen.insert({entry.m_nMenu, entry.m_nId}).second) << entry.m_nId;
    EXPECT_NE(FindCommandText(115, 270), nullptr);
    EXPECT_NE(std::string(FindCommandText(115, 270)->m_szEnglish), FindCommandText(100, 270)->m_szEnglish);
    EXPECT_EQ(CommandLabel(*FindCommandText(100, 209), 0), "Ponów ostatnią zmianę\tCtrl+Y");
    EXPECT_EQ(CommandLabel(*FindCommandText(100, 196), 2), "Cáмомат");
    EXPECT_EQ(TooltipTitle(kTipSave, 0), "");
    EXPECT_EQ(TooltipTitle(kTipSave, 1), "Save changes to file");
    EXPECT_EQ(TooltipTitle(kTipSave, 5), "Save changes to file");
    EXPECT_EQ(TooltipText(kTipSave), "Zapisz zmiany do pliku");
}

TEST(MenuTexts, PolishLabelsOfTheMainMenuAreTheProgramsOwn) {
    const std::pair<int, const char*> cases[] = {
        {123, "&Zapisz zmiany\tCtrl+S"},
        {140, "&Rozwiąż\tF5"},
        {142, "&Zatrzymaj rozwiązywanie problemu"},
        {143, "&Pauza (prawy klawisz myszy)"},
        {149, "Zaniechaj analizy bieżącego ruchu i przejdź do &następnego"},
        {150, "&Cofnij ostatni ruch"},
        {151, "W&ykonaj ruch ponownie"},
        {164, "Rozwiąż i pokaż cały główny wariant\tAlt+F5 lub śr.kl.myszy"},
        {167, "Przejdź do poprzednio oglądanego problemu\tCtrl Minus"},
        {169, "Pauza &jednego wątku (prawy klawisz myszy + ctrl)"},
        {171, "&Wskazówki sortowania...\tCtrl+W"},
        {176, "Dodaj/edytuj komentarz do ost.ruchu\tprawy kl.myszy"},
        {195, "Dwu-/Trzy-/Wielochodówka"},
        {218, "Sprawdź czy kody FEN z wybranego pliku (dow.format tekstowy) istnieją w bieżącym pliku..."},
        {275, "Zaprezentuj wariant główny"},
        {277, "Zaprezentuj wariant..."},
        {278, "Zatrzymaj prezentację wariantu"},
        // Rows whose Polish text differs from the menu resource on purpose.
        {141, "Znajdź wszystkie rozwiązania(prawy przycisk myszy)\tShift+F5"},
        {144, "&Wznów rozwiązywanie"},
        {197, "Mat pomocniczy"},
    };
    for (const auto& [id, polish] : cases) {
        const TCommandText* entry = FindCommandText(100, id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(CommandLabel(*entry, 0), polish) << id;
    }
}

// The analysis-order commands in the three languages, as the board's menu and the Advanced menu show them.
TEST(MenuTexts, AnalysisOrderLabelsInEveryLanguage) {
    struct Case {
        int menu, id;
        const char* polish;
        const char* english;
        const char* ukrainian;
    };
    const Case cases[] = {
        {110, 257, "Przesuń bieżący ruch na koniec analizy", "Shift current move to be analyzed as the last one",
         "Перемістіть поточний хід до кінця аналізу"},
        {110, 256, "Zamień kolejność analizy z następnym ruchem", "Swap order of analysis with the next move",
         "Поміняйте порядок аналізу на наступний хід"},
        {110, 255, "Przejdź do analizy następnego ruchu", "Skip to analysis of next move",
         "Приступайте до аналізу свого наступного ходу"},
        {100, 149, "Zaniechaj analizy bieżącego ruchu i przejdź do &następnego",
         "Skip analysis of current move and go to the &next one",
         "Припиніть поточний аналіз трафіку та перейдіть до наступного"},
    };
    for (const Case& c : cases) {
        const TCommandText* entry = FindCommandText(c.menu, c.id);
        ASSERT_NE(entry, nullptr) << c.id;
        EXPECT_EQ(CommandLabel(*entry, 0), c.polish) << c.id;
        EXPECT_EQ(CommandLabel(*entry, 1), c.english) << c.id;
        EXPECT_EQ(CommandLabel(*entry, 2), c.ukrainian) << c.id;
    }
}

struct LanguageSwitch : ::testing::Test {
    TempDir dir;
    RecordingPrompt prompt;
    RecordingMenus menus;
    std::string savedStart = GetStartDirectory();
    void SetUp() override {
        ResetWindowState();
        ResetAppliedLanguage();
        SetStartDirectory(dir.Path());
        for (uint32_t id : {1u, 2u}) {
            auto problem = std::make_unique<TChessProblem>();
            problem->m_nId = id;
            problem->m_pBoard->m_aBoard[4] = 0x41;
            problem->m_pBoard->m_aBoard[60] = 0x81;
            TProblemVariant variant;
            variant.m_sName = L"Main variant";
            problem->m_mapVariants[L"Main variant"] = variant;
            OpenCollection().m_mapProblems[id] = std::move(problem);
        }
        CurrentProblemId = 1;
        TakeSavedProblemState();
        SetMenuView(&menus);
        g_bStartupDone = true;
    }
    void TearDown() override {
        SetMenuView(nullptr);
        ResetWindowState();
        ResetAppliedLanguage();
        SetLanguageId(1);
        SetStartDirectory(savedStart);
    }
};

TEST_F(LanguageSwitch, FromEnglishToUkrainian) {
    SetLanguageId(1);
    RefreshUI();
    EXPECT_EQ((menus.labels[{100, 140}]), "&Solve problem\tF5");
    EXPECT_EQ(menus.popups[kFileMenu], "&File");
    EXPECT_TRUE(menus.checks[286]);
    EXPECT_EQ(menus.refreshes, 1);

    SetLanguageId(2);
    RefreshUI();
    EXPECT_EQ(platform::ReadIniInt(dir.File("options.ini"), "chess", "LanguageId", -1), 2);
    for (auto& [id, problem] : OpenCollection().m_mapProblems) {
        EXPECT_EQ(problem->m_mapVariants.count(L"Main variant"), 0u);
        EXPECT_EQ(problem->m_mapVariants.count(L"Основний варіант"), 1u);
    }
    EXPECT_FALSE(HasUnsavedChanges()); // a rename is no change of the problem
    EXPECT_EQ((menus.labels[{100, 140}]), "&Розв'язати задачу\tF5");
    EXPECT_EQ(menus.titles[kTipSave], "Збережіть зміни у файлі");
    EXPECT_TRUE(menus.checks[287]);
    EXPECT_FALSE(menus.checks[285]);
    EXPECT_FALSE(menus.checks[286]);
    // The fixed labels are never touched.
    EXPECT_EQ(menus.labels.count({100, 285}), 0u);
    EXPECT_EQ(menus.labels.count({100, 2000}), 0u);
}

TEST_F(LanguageSwitch, UnknownLanguageShowsEnglishAndPolishHasNoTitles) {
    SetLanguageId(5);
    RefreshUI();
    EXPECT_EQ((menus.labels[{100, 209}]), "Redo last change\tCtrl+Y");
    EXPECT_EQ(menus.titles[kTipStartButton].rfind("Start/stop (right click", 0), 0u);
    EXPECT_FALSE(menus.checks[285] || menus.checks[286] || menus.checks[287]);
    SetLanguageId(0);
    RefreshUI();
    EXPECT_EQ((menus.labels[{100, 209}]), "Ponów ostatnią zmianę\tCtrl+Y");
    EXPECT_EQ(menus.titles[kTipStartButton], "");
    EXPECT_EQ(platform::ReadIniInt(dir.File("options.ini"), "chess", "LanguageId", -1), 0);
}

TEST_F(LanguageSwitch, NothingBeforeStartUpAndNoRewriteWithoutAChange) {
    g_bStartupDone = false;
    SetLanguageId(2);
    RefreshUI();
    EXPECT_TRUE(menus.labels.empty());
    g_bStartupDone = true;
    SetLanguageId(0);
    RefreshUI(); // Polish at the first application: nothing to store
    EXPECT_FALSE(std::filesystem::exists(dir.File("options.ini")));
    EXPECT_FALSE(menus.labels.empty());
}

} // namespace app_shell_menu_state_test
