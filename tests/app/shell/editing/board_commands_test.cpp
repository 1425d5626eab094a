#include <gtest/gtest.h>

#include <vector>

#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/editing/position_commands.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/texts.h"
#include "problems/problem.h"
#include "services/options.h"
#include "support/answering_prompt.h"
#include "support/open_board_fixture.h"
#include "support/threat_node_probe.h"

namespace app_shell_editing_board_commands_test {

using namespace shell;

TEST(NextSpaceTokenReader, GivesTheTokensThenEmpty) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {" a  b ", {"a", "b", ""}},
        {"a b", {"a", "b", ""}},
        {"single", {"single", ""}},
        {"", {""}},
        {"   ", {""}},
    };
    for (const auto& [text, tokens] : cases) {
        size_t cursor = std::string::npos;
        for (const std::string& token : tokens)
            EXPECT_EQ(NextSpaceToken(text, cursor), token) << '"' << text << '"';
    }
}

TEST(ThreatText, GroupsTheMovesByLength) {
    SetLanguageId(1);
    EXPECT_EQ(FormatThreatText({{1, {L"m1", L"m2"}}, {3, {L"m3"}}}), L"threat: m1, m2 (#1)m3 (#2)");
    EXPECT_EQ(FormatThreatText({}), L"");
}

struct BoardCommands : OpenBoardTest {
    AnsweringPrompt prompt;
    void SetUp() override {
        OpenBoardTest::SetUp();
        OpenBoard("UTF-8\n1 #2\n{\n\tDesc: first\n\tWhite: Ke1, Qd1\n\tBlack: Ke8\n}\n"
                  "2 #2\n{\n\tDesc: bare\n\tWhite: Ke1\n\tBlack: Ke8\n}\n");
    }
};

TEST_F(BoardCommands, TakeBackAndRedoWalkThePlayedMoves) {
    TakeBackMove(true, true);
    EXPECT_FALSE(HasRedoMoves(Problem().m_nId)) << "nothing to take back on the start board";
    RedoMove(true);
    EXPECT_EQ(GetShownBoard(), Problem().GetStartBoard());

    prompt.SetClipboardText("1.Qh5 Kd8 2.Qf7");
    PasteFromClipboard(Problem(), false);
    ReturnToStartPosition(false, true);
    EXPECT_EQ(GetShownBoard(), Problem().GetStartBoard());
    EXPECT_FALSE(bSetupMode.load());
    ASSERT_EQ(RedoMoveLists[Problem().m_nId].size(), 3u);
    EXPECT_EQ(RedoMoveLists[Problem().m_nId].back().m_sText, "Qd1-h5");

    RedoMove(true);
    RedoMove(true);
    RedoMove(true);
    EXPECT_EQ(GetShownBoard()->m_aBoard[53], 0x4C);
    EXPECT_FALSE(HasRedoMoves(Problem().m_nId));
    EXPECT_NE(GetStatusText().find("Last move, no mate"), std::string::npos) << GetStatusText();

    // A redo entry that no longer fits the board stays and is refused.
    ReturnToStartPosition(true, true);
    RedoMoveLists[Problem().m_nId].push_back(TRedoEntry{TMove{3, 59, 0, 0}, "Qd1-d8"});
    RedoMoveLists[Problem().m_nId].back().m_Move.to = 63; // d1-h8 is no queen move
    RedoMove(true);
    EXPECT_EQ(prompt.m_Texts.back(), "Illegal move");
    EXPECT_EQ(GetShownBoard(), Problem().GetStartBoard());
    EXPECT_TRUE(HasRedoMoves(Problem().m_nId));
}

TEST_F(BoardCommands, AReplayedWhiteMoveLooksForThreatsWithoutTheSolvesFilters) {
    prompt.SetClipboardText("1.Qh5");
    PasteFromClipboard(Problem(), false);
    ReturnToStartPosition(false, true);
    Problem().GetStartBoard()->m_nHeuristics = SH_SINGLEQUEENMATE;
    Problem().GetStartBoard()->m_nSubproblemKey = 0x5A5A;
    {
        ThreatNodeProbe probe;
        RedoMove(true);
    }
    EXPECT_EQ(ThreatNodeProbe::Seen().m_nHeuristics, 0u);
    EXPECT_EQ(ThreatNodeProbe::Seen().m_nKey, ThreatNodeProbe::Seen().m_nKeyOfNode);
    EXPECT_NE(GetShownBoard(), Problem().GetStartBoard());
}

TEST_F(BoardCommands, PositionInfoCountsTheMen) {
    ShowPositionInfo(*Problem().GetStartBoard());
    EXPECT_EQ(GetStatusText().rfind("2+1", 0), 0u) << GetStatusText();
    // Two bare kings.
    TChessboard* bare = OpenCollection().m_mapProblems[2]->GetStartBoard();
    ShowPositionInfo(*bare);
    EXPECT_EQ(GetStatusText(), "1+1");
}

TEST_F(BoardCommands, NewGameStartsFromTheInitialPosition) {
    StartNewGameProblem();
    EXPECT_EQ(CurrentProblemId.load(), 3u);
    EXPECT_EQ(Problem().m_nType, 4);
    EXPECT_EQ(Problem().m_nPlies, 255);
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[4], 0x41);
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[59], 0x8C) << "the black queen on d8";
    EXPECT_TRUE(bSetupMode.load());
    EXPECT_TRUE(UndoEditList.empty());
}

} // namespace app_shell_editing_board_commands_test
