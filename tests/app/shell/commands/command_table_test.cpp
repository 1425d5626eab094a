#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/shell/command_dispatch.h"
#include "app/shell/commands/command_table.h"
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "chess/notation/move_text.h"
#include "problems/problem.h"
#include "services/options.h"
#include "support/answering_prompt.h"
#include "support/start_folder_fixture.h"

namespace app_shell_commands_command_table_test {

using namespace shell;

struct CommandTable : StartFolderTest {
    AnsweringPrompt prompt;
    void SetUp() override {
        StartFolderTest::SetUp();
        OpenFolderFile("table.cp", "UTF-8\n1 #2\n{\n\tWhite: Ke1, Qd1\n\tBlack: Ke8\n}\n");
        RegisterWindowCommands();
        prompt.m_Texts.clear();
        prompt.m_Captions.clear();
    }
    void TearDown() override {
        for (std::string& url : g_aLinkUrls)
            url.clear();
        g_nLinkIndex = 5;
        StartFolderTest::TearDown();
    }
};

// Addresses from a problem's description are outside input: only web
// addresses reach the launcher, and an index out of the list does nothing.
TEST_F(CommandTable, DescriptionLinksOpenOnlyWebAddressesThroughTheLauncher) {
    g_aLinkUrls[0] = "https://db.example/?id=7";
    g_aLinkUrls[1] = "file:///etc/passwd";
    g_aLinkUrls[2] = "http://a.example/x; rm -rf ~";
    for (int index : {0, 1, 2, 5, 7, -1}) {
        g_nLinkIndex = index;
        DispatchCommand(320);
    }
    EXPECT_EQ(prompt.m_Launched, std::vector<std::string>{"https://db.example/?id=7"});

    platform::Ui().SetClipboardText("before");
    g_nLinkIndex = 5;
    DispatchCommand(321);
    EXPECT_EQ(platform::Ui().GetClipboardText(), "before");
    g_nLinkIndex = 1; // copying is no launch: the text goes as it stands
    DispatchCommand(321);
    EXPECT_EQ(platform::Ui().GetClipboardText(), "file:///etc/passwd");
}

// A command that fails shows why and the window goes on.
TEST_F(CommandTable, AFailingCommandShowsItsErrorAndReturns) {
    SetCommandHandler(4321, [](int) { throw std::string("No global register found for position type KQk"); });
    EXPECT_TRUE(DispatchCommand(4321));
    SetCommandHandler(4321, nullptr);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Captions[0], "An error occurred");
    EXPECT_EQ(prompt.m_Texts[0], "No global register found for position type KQk");
    EXPECT_FALSE(DispatchCommand(4321));
}

TEST_F(CommandTable, AliasesAndIgnoredIds) {
    int progressArea = 0;
    SetCommandHandler(192, [&](int) { ++progressArea; });
    DispatchCommand(639);
    EXPECT_EQ(progressArea, 1);
    SetCommandHandler(192, nullptr);
    // Ctrl+V pastes like the menu's paste: a FEN on the clipboard sets the position.
    platform::Ui().SetClipboardText("8/8/8/8/8/8/8/K1k5 w - - 0 1");
    DispatchCommand(620);
    EXPECT_EQ(CurrentProblem()->GetStartBoard()->m_aBoard[0], 0x41);
    // Accepted, and nothing happens.
    const TChessboard before = *CurrentProblem()->GetStartBoard();
    prompt.m_Texts.clear();
    for (int id : {127, 197, 635}) {
        EXPECT_TRUE(HasCommandHandler(id)) << id;
        EXPECT_TRUE(DispatchCommand(id)) << id;
    }
    EXPECT_TRUE(prompt.m_Texts.empty());
    EXPECT_EQ(std::memcmp(before.m_aBoard, CurrentProblem()->GetStartBoard()->m_aBoard, 64), 0);
}

// A clipboard that cannot be read at all (its text does not fit in memory).
class FailingClipboardPrompt : public AnsweringPrompt {
  public:
    std::string GetClipboardText() override { throw std::bad_alloc(); }
};

// Whatever escapes a paste, the box says the paste failed, in the user's
// language, and the position stays.
TEST_F(CommandTable, APasteThatThrowsSaysThePasteFailed) {
    const int language = LanguageId();
    const uint8_t before = CurrentProblem()->GetStartBoard()->m_aBoard[4];
    {
        FailingClipboardPrompt failing;
        SetLanguageId(1);
        for (int id : {133, 620, 134}) {
            failing.m_Texts.clear();
            failing.m_Captions.clear();
            EXPECT_TRUE(DispatchCommand(id));
            ASSERT_EQ(failing.m_Texts.size(), 1u) << id;
            EXPECT_EQ(failing.m_Captions[0], "Error") << id;
            EXPECT_EQ(failing.m_Texts[0], "Error pasting data from clipboard") << id;
        }
        SetLanguageId(0);
        failing.m_Texts.clear();
        DispatchCommand(133);
        ASSERT_EQ(failing.m_Texts.size(), 1u);
        EXPECT_EQ(failing.m_Texts[0], "Błąd wczytywania danych ze schowka");
        EXPECT_EQ(CurrentProblem()->GetStartBoard()->m_aBoard[4], before);
    }
    platform::SetUiServices(&prompt);
    SetLanguageId(language);
}

// The problem type takes the moves played back first: they go to the redo list.
TEST_F(CommandTable, ProblemTypeTakesTheMovesBack) {
    TChessProblem* problem = CurrentProblem();
    problem->EnsureSearchData();
    TChessboard* after = PlayMoveList(problem->GetStartBoard(), "Qd1-h5");
    ASSERT_NE(after, nullptr);
    ShowProblemPosition(after, false, true);
    DispatchCommand(196);
    EXPECT_EQ(GetShownBoard(), problem->GetStartBoard());
    ASSERT_EQ(RedoMoveLists[problem->m_nId].size(), 1u);
    EXPECT_EQ(RedoMoveLists[problem->m_nId][0].m_Move.to, 39); // h5
    EXPECT_EQ(GetStipulationText(*problem), "s#2");
}

// The diagnostics box: the heuristics of the shown board and whether the
// position is doubtful under them.
TEST_F(CommandTable, DiagnosticsTellWhetherThePositionIsDoubtful) {
    TChessboard* shown = GetShownBoard();
    ASSERT_NE(shown, nullptr);
    DispatchCommand(695);
    ASSERT_EQ(prompt.m_Captions.size(), 1u);
    EXPECT_EQ(prompt.m_Captions[0], "IsMateDoubtful");
    EXPECT_EQ(prompt.m_Texts[0].substr(prompt.m_Texts[0].size() - 3), " No");
    // White to move and checkmated (Ka1 against Kc3, Qb2): no mate can come, doubtful.
    std::memset(shown->m_aBoard, 0, 64);
    shown->m_aBoard[0] = 0x41;
    shown->m_aBoard[18] = 0x81;
    shown->m_aBoard[9] = 0x80 | 12;
    ASSERT_TRUE(RecountPosition(*shown, false));
    shown->m_nHeuristics = SH_KEEPKINGONTHEEDGE;
    const std::string text = HeuristicsDiagnosticsText();
    EXPECT_EQ(text.rfind("SH_KEEPKINGONTHEEDGE", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 9), " Doubtful") << text;
    EXPECT_EQ(CurrentProblem()->GetStartBoard()->m_pSearchData, nullptr); // lent for the look only
}

// The global-register commands reach their routines: without data for the
// position's type each one says so, the position stays, and a verification
// leaves the problem idle again.
TEST_F(CommandTable, RegisterCommandsReportAMissingRegister) {
    uint8_t before[64];
    std::memcpy(before, GetShownBoard()->m_aBoard, 64);
    platform::Ui().SetClipboardText("12");
    DispatchCommand(180);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0].rfind("Current size of global register in memory: 0 MB", 0), 0u);
    for (int id : {175, 181, 182, 205, 173, 174, 188, 206}) {
        prompt.m_Texts.clear();
        DispatchCommand(id);
        ASSERT_FALSE(prompt.m_Texts.empty()) << id; // stepping says it, then the information does
        EXPECT_EQ(prompt.m_Texts.back(), "No information about positions of this type") << id;
        EXPECT_EQ(std::memcmp(GetShownBoard()->m_aBoard, before, 64), 0) << id;
        EXPECT_EQ(CurrentProblem()->m_bIdle.load(), 1) << id;
    }
    // The files on disk: the missing types of the first group, then the question whether to go on (No).
    for (int id : {189, 199}) {
        prompt.m_Texts.clear();
        DispatchCommand(id);
        ASSERT_FALSE(prompt.m_Texts.empty()) << id;
        EXPECT_EQ(
            prompt.m_Texts.back().rfind("List of missing precalculated data for positions with 3 pieces", 0),
            0u)
            << id;
    }
}

} // namespace app_shell_commands_command_table_test
