#include <gtest/gtest.h>

#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/moves_panel.h"
#include "app/shell/position_details.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/texts.h"
#include "chess/notation/move_text.h"
#include "problems/problem.h"
#include "services/options.h"
#include "support/answering_prompt.h"
#include "support/board_builder.h"
#include "support/open_board_fixture.h"

namespace app_shell_moves_panel_test {

using namespace shell;

// The panel looks a position of eight men or more up in the global register
// only in the single-queen mate set-up, found on a copy with the window's own
// search data; the shown node and its search data keep what they had.
TEST(RegisterProbe, LargeMaterialOnlyInTheSingleQueenSetUp) {
    TSearchData window(nullptr);
    TChessboard copy{};
    TStandaloneBoard seven;
    PlacePieces(seven, "Kg1 Qd1 Pa3 ke8 pa4 ra7 rb7");
    EXPECT_EQ(RegisterProbeOfShownPosition(seven, copy, window), &seven);

    // Each black bishop and pawn is shut in; the white king and pawn stand
    // under the pawns the bishops defend.
    TStandaloneBoard blocked;
    PlacePieces(blocked, "Kg6 Qd1 Pb6 ke8 ba8 pb7 bh8 pg7");
    blocked.m_nPlies = blocked.m_nRootPlies = 9;
    const uint8_t pending = blocked.m_pSearchData->m_bSingleQueenPending;
    ASSERT_EQ(RegisterProbeOfShownPosition(blocked, copy, window), &copy);
    EXPECT_NE(copy.m_nHeuristics & SH_SINGLEQUEENMATE, 0u);
    EXPECT_LE(window.m_bSingleQueenPending, 1);
    EXPECT_EQ(blocked.m_nHeuristics & SH_SINGLEQUEENMATE, 0u) << "the shown node is left as it was";
    EXPECT_EQ(blocked.m_pSearchData->m_bSingleQueenPending, pending);

    TStandaloneBoard free;
    PlacePieces(free, "Kg5 Qd1 Pb6 ke8 ba8 pb7 bh8 pg7"); // the king stands free
    free.m_nPlies = free.m_nRootPlies = 9;
    EXPECT_EQ(RegisterProbeOfShownPosition(free, copy, window), nullptr);
    // A node of a solve line that already carries the heuristic is judged by
    // its board, not by the flag.
    free.m_nHeuristics |= SH_SINGLEQUEENMATE;
    EXPECT_EQ(RegisterProbeOfShownPosition(free, copy, window), nullptr);
}

TEST(DetailValueTexts, FollowTheSourceAndThePliesLeft) {
    uint32_t colour = 0;
    const struct {
        int16_t value;
        bool found, blackMen;
        int plies;
        const char* text;
        uint32_t colour;
    } fromRegister[] = {
        {3, true, true, 5, "#3", 0x2AAB0A},         {3, true, true, 4, "#3", 0x333F8A},
        {0, false, true, 5, "No #", 0xFCAD03},      {0, true, true, 5, "Draw", 0xFCAD03},
        {32767, false, false, 5, "Draw", 0xFCAD03}, {-32768, true, true, 5, "n.a.", 0},
        {-4, true, true, 5, "L#4", 0xFA052E},
    };
    for (const auto& c : fromRegister) {
        EXPECT_EQ(RegisterValueText(c.value, c.found, c.blackMen, c.plies, colour), c.text) << c.value;
        EXPECT_EQ(colour, c.colour) << c.value;
    }
    const struct {
        int16_t value;
        int plies;
        const char* text;
    } fromTablebase[] = {{-32768, 5, "n.a."}, {-32767, 5, "Lose"}, {32767, 5, "Win"},
                         {5, 5, "#3"},        {0, 5, "Draw"},      {-6, 5, "L#3"}};
    for (const auto& c : fromTablebase)
        EXPECT_EQ(TablebaseValueText(c.value, c.plies, colour), c.text) << c.value;
}

TEST(DetailLayout, WrapsToANewColumnAfterTwentyOneMoves) {
    TChessboard board{};
    board.m_nPlies = 5; // White to move
    TMoveValues values;
    for (int i = 0; i < 23; ++i)
        values[int16_t(i % 3 + 1)].push_back(TMoveWithText{MakeMove4(uint8_t(i), 40), "m", 0});
    const auto entries = LayoutPositionDetails(values, true, true, board);
    ASSERT_EQ(entries.size(), 23u);
    EXPECT_EQ(entries[0].m_sText, "m #1") << "White's quickest mates first";
    EXPECT_EQ(entries[20].m_Rect, (TRect{440, 450, 535, 465}));
    EXPECT_EQ(entries[21].m_Rect, (TRect{536, 130, 631, 145}));
    board.m_nPlies = 4; // Black to move: the longest first
    EXPECT_EQ(LayoutPositionDetails(values, true, true, board)[0].m_sText, "m #3");
}

struct MovesPanelVariants : OpenBoardTest {
    AnsweringPrompt prompt;
    void SetUp() override {
        OpenBoardTest::SetUp();
        OpenBoard("UTF-8\n1 #30\n{\n\tFEN: 8/4P3/8/8/8/8/8/k3K3\n}\n"
                  "2 #1\n{\n\tFEN: k7/8/1K6/8/8/8/8/7R\n}\n");
    }
    static TVariantMove Entry(const char* text, uint8_t from, uint8_t to, const wchar_t* comment = L"") {
        return TVariantMove{MakeMove4(from, to), text, comment};
    }
    std::vector<TMove> RedoInPlayOrder() {
        std::vector<TMove> moves;
        for (auto it = RedoMoveLists[Problem().m_nId].rbegin(); it != RedoMoveLists[Problem().m_nId].rend();
             ++it)
            moves.push_back(it->m_Move);
        return moves;
    }
};

TEST_F(MovesPanelVariants, MarksBranchesCommentsAndVariantMoves) {
    const uint8_t e1 = 4, e2 = 12, a1 = 0, b1 = 1, a2 = 8;
    Problem().m_mapVariants[L"Main variant"] = {L"Main variant",
                                                {Entry("Ke1-e2", e1, e2), Entry("Ka1-b1", a1, b1, L"only")}};
    Problem().m_mapVariants[L"alt"] = {L"alt", {Entry("Ke1-e2", e1, e2), Entry("Ka1-a2", a1, a2)}};
    PlayMove("Ke1-e2");
    // Two variants go on from here with different moves: one more cell carries the branch mark.
    TMovesPanel panel = LayoutMovesPanel(Problem(), *GetShownBoard(), false, {});
    ASSERT_EQ(panel.m_Cells.size(), 2u);
    EXPECT_TRUE(panel.m_Cells[0].m_bMainVariant);
    EXPECT_FALSE(panel.m_Cells[0].m_bBranch);
    EXPECT_TRUE(panel.m_Cells[1].m_bBranch);
    EXPECT_EQ(panel.m_Cells[1].m_BranchVariants.size(), 2u);
    EXPECT_EQ(panel.m_Cells[1].m_sText, "");
    PlayMove("Ka1-b1");
    panel = LayoutMovesPanel(Problem(), *GetShownBoard(), false, {});
    ASSERT_EQ(panel.m_Cells.size(), 2u);
    EXPECT_TRUE(panel.m_Cells[1].m_bMainVariant);
    EXPECT_EQ(panel.m_Cells[1].m_sComment, L"only");
    EXPECT_TRUE(panel.m_Cells[1].m_bBranch) << "the other variant left the line at Black's move";
    EXPECT_EQ(panel.m_Cells[1].m_BranchVariants.size(), 2u);
    EXPECT_TRUE(panel.m_bPlayedIsMainVariant);
    // Taken back, Black's move is a redo move that still belongs to the main variant.
    TakeBackMove(true, true);
    panel = LayoutMovesPanel(Problem(), *GetShownBoard(), false, RedoInPlayOrder());
    ASSERT_EQ(panel.m_Cells.size(), 2u);
    EXPECT_EQ(panel.m_Cells[1].m_Kind, TMoveCellKind::Redo);
    EXPECT_TRUE(panel.m_Cells[1].m_bMainVariant);
    EXPECT_EQ(panel.m_nRedoShown, 1);
    // The other variant's move played instead: it is coloured as a variant other than the main one.
    ClearAllRedoLists();
    PlayMove("Ka1-a2");
    panel = LayoutMovesPanel(Problem(), *GetShownBoard(), false, {});
    EXPECT_FALSE(panel.m_Cells[1].m_bMainVariant);
    EXPECT_TRUE(panel.m_Cells[1].m_bOtherVariant);
    EXPECT_FALSE(panel.m_bPlayedIsMainVariant);
}

TEST_F(MovesPanelVariants, TheLastMoveShowsItsMate) {
    GoToProblem(2, true, false, false);
    PlayMove("Rh1-h8");
    const TMovesPanel panel = LayoutMovesPanel(Problem(), *GetShownBoard(), false, {});
    ASSERT_EQ(panel.m_Cells.size(), 1u);
    EXPECT_EQ(panel.m_Cells[0].m_sText.back(), 'x') << panel.m_Cells[0].m_sText;
    // Taken back, the mate is the last move of the list still: its redo cell says so.
    TakeBackMove(true, true);
    const TMovesPanel redo = LayoutMovesPanel(Problem(), *GetShownBoard(), false, RedoInPlayOrder());
    ASSERT_EQ(redo.m_Cells.size(), 1u);
    EXPECT_EQ(redo.m_Cells[0].m_Kind, TMoveCellKind::Redo);
    EXPECT_EQ(redo.m_Cells[0].m_sText, "Rh1-h8x");
}

TEST(RootMoveList, TextsAndColours) {
    EXPECT_EQ(RootMoveText(MakeMove4(12, 28)), "e2-e4 ");
    EXPECT_EQ(RootMoveText(MakeMove4(52, 60, 16)), "e7-e8N");
    EXPECT_EQ(RootMoveText(MakeMove4(52, 60, 12)), "e7-e8Q");
    EXPECT_EQ(RootMoveText(MakeMove4(12, 12)), "") << "a null move is not listed";
    EXPECT_EQ(RootMoveText(MakeMove4(12, 70)), "");
    EXPECT_EQ(RootMoveText(MakeMove4(52, 60, 3)), "") << "no such piece kind";
    TRootMovesSnapshot moves;
    moves.m_Moves.assign(5, MakeMove4(12, 28));
    moves.m_nDone = 2;
    moves.m_nCurrent = 2;
    const uint32_t expected[5] = {0x808080, 0x808080, 0x008000, 0, 0};
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(RootMoveColour(j, j, moves), expected[j]) << j;
    moves.m_nDone = 1; // an earlier move is still open: the current one is orange
    EXPECT_EQ(RootMoveColour(2, 2, moves), 0xFF8000u);
    EXPECT_EQ(RootMoveColour(1, 1, moves), 0xFF8000u);

    // With the moves' states each move has its own colour, by its index:
    // not taken up dark red, a key green, the fewest passes black, more grey.
    moves.m_bStatusValid = true;
    moves.m_State = {0x80, 0x80, 0, 0x80, 0x80};
    moves.m_Result = {0, 1, 0, 0, 0};
    moves.m_Depth = {2, 1, 0, 1, 3};
    const uint32_t byState[5] = {0x808080, 0x008000, 0x800000, 0, 0x808080};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RootMoveColour(i, 0, moves), byState[i]) << i;
}

} // namespace app_shell_moves_panel_test
