#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/editing/position_commands.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "chess/notation/move_text.h"
#include "problems/problem.h"
#include "services/options.h"
#include "support/answering_prompt.h"
#include "support/open_board_fixture.h"

namespace app_shell_editing_edit_history_test {

using namespace shell;

struct EditHistory : OpenBoardTest {
    AnsweringPrompt prompt;
    void SetUp() override {
        OpenBoardTest::SetUp();
        OpenBoard("UTF-8\n"
                  "1 #2\n{\n\tDesc: first\n\tWhite: Ke1, Qd1, Ra1\n\tBlack: Ke8\n}\n"
                  "2 #3\n{\n\tDesc: second\n\tWhite: Ke1, Rh1\n\tBlack: Ke8\n}\n");
        ASSERT_EQ(CurrentProblemId.load(), 1u);
        prompt.m_bOk = true; // a shift that drops the rook is done
    }
    std::vector<uint8_t> Squares() {
        const uint8_t* s = Problem().GetStartBoard()->m_aBoard;
        return {s, s + 64};
    }
    bool Enabled(int command) { return MenuCommandStates(CurrentMenuTerms())[command]; }
};

TEST_F(EditHistory, ShiftThenUndoAndRedoAndANewEditEmptiesTheRedoList) {
    const std::vector<uint8_t> before = Squares();
    EXPECT_FALSE(Enabled(208));
    ShiftStartPosition(-1);
    const std::vector<uint8_t> shifted = Squares();
    EXPECT_EQ(shifted[0], 0) << "the rook on a1 is pushed off the board";
    EXPECT_EQ(shifted[3], 0x41) << "the king goes to d1";
    EXPECT_TRUE(Enabled(208));
    EXPECT_FALSE(Enabled(209));

    UndoEdit();
    EXPECT_EQ(Squares(), before);
    EXPECT_EQ(Problem().GetStartBoard()->m_chWhiteKingFile, 4) << "the board is recounted";
    EXPECT_FALSE(Enabled(208));
    EXPECT_TRUE(Enabled(209));
    RedoEdit();
    EXPECT_EQ(Squares(), shifted);

    UndoEdit();
    ShiftStartPosition(1);
    EXPECT_TRUE(RedoEditList.empty());
    EXPECT_FALSE(Enabled(209));
    const std::vector<uint8_t> up = Squares();
    RedoEdit();
    EXPECT_EQ(Squares(), up);
}

TEST_F(EditHistory, UndoTakesThePlayedMovesBackForGood) {
    const std::vector<uint8_t> before = Squares();
    ShiftStartPosition(1); // the queen goes to e1
    Problem().EnsureSearchData();
    TChessboard* played = PlayMoveList(Problem().GetStartBoard(), "Qe2");
    ASSERT_NE(played, nullptr);
    ShowProblemPosition(played, false, true);
    UndoEdit();
    EXPECT_EQ(GetShownBoard(), Problem().GetStartBoard());
    EXPECT_EQ(Squares(), before);
    EXPECT_FALSE(HasRedoMoves(Problem().m_nId));

    // The moves go back one at a time as the take-back command takes them,
    // so the line that the last move wrote goes with them.
    RecordUndoStep(*Problem().GetStartBoard(), true);
    Problem().m_sDescription = L"edited";
    played = PlayMoveList(Problem().GetStartBoard(), "Qh5");
    ASSERT_NE(played, nullptr);
    ShowProblemPosition(played, false, true);
    SetStatusText("threat: Qe8 (#1)");
    UndoEdit();
    EXPECT_EQ(GetShownBoard(), Problem().GetStartBoard());
    EXPECT_EQ(Problem().m_sDescription, L"first");
    EXPECT_EQ(GetStatusText(), "");
    EXPECT_FALSE(HasRedoMoves(Problem().m_nId));
}

TEST_F(EditHistory, WhileSolvingOnlyTextChangesUndo) {
    ShiftStartPosition(-1);
    const std::vector<uint8_t> shifted = Squares();
    const std::wstring old = Problem().m_sDescription;
    Problem().m_sDescription = L"typed";
    RecordUndoStep(*Problem().GetStartBoard(), true, old);
    EXPECT_TRUE(UndoStepChangesOnlyText());

    Problem().m_bIdle = 0;
    EXPECT_TRUE(Enabled(208));
    EXPECT_TRUE(CanUndoEdit());
    UndoEdit();
    EXPECT_EQ(Problem().m_sDescription, old);
    EXPECT_EQ(Squares(), shifted);
    EXPECT_TRUE(RedoStepChangesOnlyText());

    // The shift is next: refused while the problem is being solved.
    EXPECT_FALSE(UndoStepChangesOnlyText());
    EXPECT_FALSE(CanUndoEdit());
    UndoEdit();
    EXPECT_EQ(Squares(), shifted);
    EXPECT_EQ(UndoEditList.size(), 1u);
    Problem().m_bIdle = 1;
    UndoEdit();
    EXPECT_NE(Squares(), shifted);
}

// An animation or a solve-and-show plays from the start board: a position
// undo must wait until it ends, running or paused.
TEST_F(EditHistory, APositionUndoWaitsForTheAnimationAndTheSolveAndShow) {
    ShiftStartPosition(-1);
    const std::vector<uint8_t> shifted = Squares();
    for (std::atomic<int>* state : {&AnimationState, &g_bShowMainVariantAfterSolve})
        for (int value : {1, 2}) {
            *state = value;
            EXPECT_FALSE(CanUndoEdit());
            EXPECT_FALSE(Enabled(208));
            UndoEdit();
            EXPECT_EQ(Squares(), shifted);
            *state = 0;
        }
    g_bRegressionRunning = true;
    EXPECT_FALSE(CanUndoEdit());
    g_bRegressionRunning = false;
    UndoEdit();
    EXPECT_NE(Squares(), shifted);
    AnimationState = 1;
    EXPECT_FALSE(CanRedoEdit());
    AnimationState = 0;
    EXPECT_TRUE(CanRedoEdit());
}

TEST_F(EditHistory, TagsAndVariantsComeBackAndAnotherProblemEmptiesTheHistory) {
    const auto oldVariants = Problem().m_mapVariants;
    Problem().m_mapVariants[L"v"] = TProblemVariant{L"v", {TVariantMove{TMove{3, 59, 0, 0}, "Qd1-d8", L""}}};
    RecordUndoStep(*Problem().GetStartBoard(), true, std::nullopt, oldVariants);
    RecordUndoStep(*Problem().GetStartBoard(), true);
    Problem().m_mapTags.Make().insert(L"tag");
    EXPECT_TRUE(UndoStepChangesOnlyText()) << "a tag differs, nothing else";
    UndoEdit();
    EXPECT_TRUE(Problem().m_mapTags->empty());
    EXPECT_EQ(Problem().m_mapVariants.size(), 1u);
    UndoEdit();
    EXPECT_TRUE(Problem().m_mapVariants.empty());

    GoToProblem(1, false, true, true);
    GoToProblem(-1, false, true, true);
    EXPECT_EQ(CurrentProblemId.load(), 1u);
    EXPECT_TRUE(UndoEditList.empty());
    EXPECT_TRUE(RedoEditList.empty());
    EXPECT_FALSE(Enabled(209));
}

TEST(EditHistoryCompare, TagSetsAndVariants) {
    EXPECT_FALSE(TagSetsDiffer({}, {}));
    EXPECT_TRUE(TagSetsDiffer({L"a"}, {}));
    EXPECT_TRUE(TagSetsDiffer({L"a"}, {L"b"}));
    EXPECT_FALSE(TagSetsDiffer({L"a", L"b"}, {L"b", L"a"}));
    std::map<std::wstring, TProblemVariant> a{
        {L"x", {L"x", {TVariantMove{TMove{12, 28, 0, 0}, "e2-e4", L""}}}}};
    auto b = a;
    EXPECT_TRUE(VariantsEqual(a, b));
    b[L"x"].m_vMoves[0].m_sComment = L"!";
    EXPECT_FALSE(VariantsEqual(a, b));
    b = a;
    b[L"x"].m_vMoves[0].m_Move.to = 20;
    EXPECT_FALSE(VariantsEqual(a, b));
}

} // namespace app_shell_editing_edit_history_test
