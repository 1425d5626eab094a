#include <gtest/gtest.h>

#include <deque>

#include "app/shell/commands/command_table.h"
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/mouse/mouse_clicks.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/mouse/pointer_hover.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "app/solve/solve_control.h"
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "chess/notation/move_text.h"
#include "problems/problem.h"
#include "services/options.h"
#include "support/answering_prompt.h"
#include "support/open_board_fixture.h"

namespace app_shell_mouse_pointer_hover_test {

using namespace shell;

TEST(VariantEntryMenu, ListsEveryVariantThenTheMovesWhileIdsLast) {
    SetLanguageId(1);
    std::deque<TProblemVariant> store;
    auto make = [&](int count, int distinctMoves) {
        store.clear();
        TVariantSet set;
        for (int i = 0; i < count; ++i) {
            TProblemVariant v;
            v.m_sName = L"v" + std::to_wstring(100 + i);
            v.m_vMoves.resize(3);
            v.m_vMoves[2].m_sText = "Q" + std::to_string(i % distinctMoves);
            store.push_back(v);
            set.insert(&store.back());
        }
        return set;
    };
    // Two variants, one move each: the whole variants, a separator, then the moves.
    auto entries = BuildVariantEntryMenu(make(2, 2), 2);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].m_sLabel, L"Variant v100 (2. Q0 e.t.c.)");
    EXPECT_EQ(entries[0].m_nId, 1900);
    EXPECT_TRUE(entries[2].m_bSeparator);
    EXPECT_EQ(entries[3].m_sLabel, L"2. Q0 (v100)");
    EXPECT_EQ(g_VariantMenuNames.size(), 5u);
    EXPECT_EQ(g_VariantMenuMoveTexts[4], "2. Q1");
    EXPECT_EQ(g_VariantMenuMoveTexts[0], "") << "a whole-variant entry goes to the variant's end";
    // Black's move at an odd ply.
    EXPECT_EQ(BuildVariantEntryMenu(make(1, 1), 3)[0].m_sLabel, L"Variant v100 (2... e.t.c.)");
    // Sixty different moves: ids 1900-1959, no second group.
    entries = BuildVariantEntryMenu(make(60, 60), 2);
    ASSERT_EQ(entries.size(), 60u);
    EXPECT_EQ(entries.back().m_nId, 1959);
    // Sixty variants, two moves: the second group is cut at id 1999.
    entries = BuildVariantEntryMenu(make(60, 2), 2);
    EXPECT_EQ(entries.back().m_nId, 1999);
    EXPECT_TRUE(entries[60].m_bSeparator);
    EXPECT_EQ(g_VariantMenuNames.size(), 100u);
}

struct PointerHover : PointerTest {
    AnsweringPrompt prompt;
    std::vector<int> menus;
    void SetUp() override {
        PointerTest::SetUp();
        OpenBoardForClicks("UTF-8\n1 #30\n{\n\tFEN: 8/4P3/8/8/8/8/8/k3K3\n}\n");
        PointerActions().ShowContextMenu = [this](int menu, int, int, const std::vector<TMenuItemState>&) {
            menus.push_back(menu);
        };
    }
    // Kings walking: White e1-e2-e1..., Black a1-b1-a1..., `plies` moves in all.
    void PlayKingMoves(int plies) {
        const char* white[] = {"Ke1-e2", "Ke2-e1"};
        const char* black[] = {"Ka1-b1", "Kb1-a1"};
        for (int i = 0; i < plies; ++i) {
            const int n = PliesPlayed();
            ASSERT_NO_FATAL_FAILURE(PlayMove((n % 2 == 0 ? white : black)[(n / 2) % 2])) << i;
        }
    }
};

TEST_F(PointerHover, TheBackArrowTakesBackUpToTenMoves) {
    PlayKingMoves(3);
    HandleRightClick(440, 105);
    EXPECT_EQ(PliesPlayed(), 0);
    EXPECT_EQ(GetShownBoard(), Problem().GetStartBoard());
    // The redo arrow replays up to ten of them.
    HandleRightClick(470, 105);
    EXPECT_EQ(PliesPlayed(), 3);
    ClearAllRedoLists();
    PlayKingMoves(17); // 20 in all
    HandleRightClick(440, 105);
    EXPECT_EQ(PliesPlayed(), 10);
}

TEST_F(PointerHover, StipulationArrowsChangeByTenOnlyInTheSetUpMode) {
    g_PaintedTargets.m_StipulationArrows = TRect{80, 0, 102, 30};
    const uint16_t plies = Problem().m_nPlies;
    HandleRightClick(90, 25);
    EXPECT_EQ(Problem().m_nPlies, plies) << "outside the set-up mode the click falls through";
    bSetupMode = true;
    HandleRightClick(90, 25);
    EXPECT_EQ(Problem().m_nPlies, plies - 20);
    HandleRightClick(90, 5);
    EXPECT_EQ(Problem().m_nPlies, plies);
    EXPECT_TRUE(CanUndoEdit());
}

TEST_F(PointerHover, RightClickOnTheBoardRemovesAPieceInTheSetUpMode) {
    const int e7 = 52;
    HandleRightClick(SquareX(e7), SquareY(e7));
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[e7], WHITE | PAWN)
        << "outside the set-up mode nothing goes";
    bSetupMode = true;
    HandleRightClick(SquareX(e7), SquareY(e7));
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[e7], 0);
    UndoEdit();
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[e7], WHITE | PAWN);
}

TEST_F(PointerHover, StartButtonStartsAllSolutionsAndLinksOpenTheirMenu) {
    HandleRightClick(10, 470);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(starts[0]);
    EXPECT_TRUE(g_bKeepTempRegisterOnStart.load());
    g_PaintedTargets.m_nLinkCount = 2;
    g_PaintedTargets.m_Links[1] = TRect{300, 5, 340, 25};
    HandleRightClick(310, 10);
    EXPECT_EQ(g_nLinkIndex, 1);
    EXPECT_EQ(menus, std::vector<int>{118});
}

// A prompt whose Ctrl key can be held down.
class KeyPrompt : public AnsweringPrompt {
  public:
    bool IsKeyDown(int key) override { return key == platform::KeyControl && m_bCtrl; }
    bool m_bCtrl = false;
};

// While the problem is solved, the right button on the start button pauses
// every thread; with Ctrl held and a thread watched, that thread alone.
TEST_F(PointerHover, StartButtonPausesAllThreadsOrTheWatchedOneWithCtrl) {
    KeyPrompt keys;
    TChessProblem& problem = Problem();
    // No solving thread runs here, so each pause of every thread lowers a busy
    // count nothing raised and raises the paused count; what the pauses change
    // is put back as found, or later tests see a negative busy count.
    const int32_t busy = solve::g_nBusyRunning.load();
    const int32_t paused = solve::g_nBusyPaused.load();
    const uint8_t clockRunning = solve::g_bClockRunning.load();
    const int16_t pauseThread = g_nPauseThreadNo;
    solve::MarkProblemSolving(true, int32_t(problem.m_nId));
    // The watched thread's report recorded its own number (13), which the
    // engine compares; the ordinal the user sees is another.
    struct Case {
        bool ctrl;
        int16_t watched;
        int16_t target;
    } cases[] = {{false, 2, -1}, {false, -1, -1}, {true, 2, 13}, {true, 0, 13}, {true, -1, -1}};
    for (const Case& c : cases) {
        problem.m_nControl = 0;
        problem.m_shControlThreadNo = -1;
        keys.m_bCtrl = c.ctrl;
        g_nWatchedThread = c.watched;
        g_nPauseThreadNo = 13;
        HandleRightClick(10, 470);
        EXPECT_EQ(problem.m_nControl.load(), 1) << c.ctrl << " " << c.watched;
        EXPECT_EQ(problem.m_shControlThreadNo.load(), c.target) << c.ctrl << " " << c.watched;
    }
    EXPECT_TRUE(starts.empty());
    g_nWatchedThread = -1;
    problem.m_nControl = 0;
    solve::MarkProblemSolving(false, int32_t(problem.m_nId));
    solve::g_nBusyRunning = busy;
    solve::g_nBusyPaused = paused;
    solve::g_bClockRunning = clockRunning;
    g_nPauseThreadNo = pauseThread;
    platform::SetUiServices(&prompt);
}

TEST_F(PointerHover, CommentsOnlyOnVariantMoves) {
    PlayKingMoves(2);
    g_PaintedTargets.m_nLastCellRow = 0;
    g_PaintedTargets.m_nLastCellColumn = 1;
    HandleRightClick(450, 140);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "You can add comments only to moves that belong to a variant");
    EXPECT_TRUE(menus.empty());
}

TEST_F(PointerHover, DraggingAPawnOverTheLastRankMarksALegalPromotion) {
    const int e7 = 52, e8 = 60, d8 = 59;
    BeginBoardDrag(SquareX(e7), SquareY(e7));
    ASSERT_EQ(g_nDragSquare, e7);
    HandleMouseMove(SquareX(e8), SquareY(e8));
    EXPECT_EQ(g_nMarkedSquare, e8);
    EXPECT_TRUE(g_bPromotionPending);
    EXPECT_FALSE(g_bIllegalDropMark);
    HandleMouseMove(SquareX(d8), SquareY(d8));
    EXPECT_EQ(g_nMarkedSquare, d8);
    EXPECT_FALSE(g_bPromotionPending);
    EXPECT_TRUE(g_bIllegalDropMark);
    HandleMouseMove(500, 300); // off the board
    EXPECT_EQ(g_nMarkedSquare, kNoSquare);
    HandleButtonUp(500, 300, false);
    EXPECT_EQ(g_nDragStartSquare, kNoSquare);
    EXPECT_EQ(GetShownBoard(), Problem().GetStartBoard());
}

} // namespace app_shell_mouse_pointer_hover_test
