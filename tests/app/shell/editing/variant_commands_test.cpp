#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/shell/command_dispatch.h"
#include "app/shell/commands/command_table.h"
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/open_boxes.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/editing/position_commands.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/menu_state.h"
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
#include "support/open_board_fixture.h"
#include "support/temp_dir.h"

namespace app_shell_editing_variant_commands_test {

using namespace shell;

// The window's widgets as state: what was opened, and the text "typed".
class FakeEditors : public IEditorWidgets {
  public:
    void OpenComboBox(TEditBox box, const std::vector<std::wstring>& items, const std::wstring& editText,
                      int selected) override {
        m_Items[box] = items;
        m_Texts[box] = editText;
        m_Selected[box] = selected;
        m_Open[box] = true;
    }
    void OpenEditBox(TEditBox box, const std::wstring& text) override {
        m_Texts[box] = text;
        m_Open[box] = true;
    }
    std::wstring BoxText(TEditBox box) override { return m_Texts[box]; }
    void CloseBox(TEditBox box) override { m_Open[box] = false; }
    std::map<TEditBox, std::vector<std::wstring>> m_Items;
    std::map<TEditBox, std::wstring> m_Texts;
    std::map<TEditBox, int> m_Selected;
    std::map<TEditBox, bool> m_Open;
};

struct VariantCommands : OpenBoardTest {
    AnsweringPrompt prompt;
    FakeEditors editors;
    uint8_t savedShowMain = ShowMainVariant.load();
    void SetUp() override {
        OpenBoardTest::SetUp();
        ResetVariantEditors();
        ResetOpenBoxes();
        SetEditorWidgets(&editors);
        ShowMainVariant = 0;
        OpenBoard("UTF-8\n1 #2\n{\n\tDesc: first\n\tWhite: Ke1, Qd1, Ra1\n\tBlack: Ke8\n}\n"
                  "2 #3\n{\n\tDesc: second\n\tWhite: Ke1, Rh1\n\tBlack: Ke8\n}\n");
        prompt.m_Texts.clear();
    }
    void TearDown() override {
        JoinAnimationThread();
        SetEditorWidgets(nullptr);
        ResetVariantEditors();
        ResetOpenBoxes();
        OpenBoardTest::TearDown();
        ShowMainVariant = savedShowMain;
    }
    void CommitVariantName(int purpose, const std::wstring& typed) {
        VariantComboPurpose = purpose;
        ShowVariantNameCombo();
        editors.m_Texts[TEditBox::VariantCombo] = typed;
        CommitOpenBoxes();
    }
    const TProblemVariant* Variant(const std::wstring& name) {
        auto it = Problem().m_mapVariants.find(name);
        return it == Problem().m_mapVariants.end() ? nullptr : &it->second;
    }
};

TEST_F(VariantCommands, SavingPlayedMovesAsTheMainVariantAsksOnlyBeforeReplacingOtherMoves) {
    Play("Qh5 Kd8 Qf7");
    SaveMainVariant();
    const TProblemVariant* main = Variant(L"Main variant");
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->m_vMoves.size(), 3u);
    EXPECT_EQ(main->m_vMoves[0].m_sText, "Qd1-h5");
    EXPECT_EQ(main->m_vMoves[2].m_sText, "Qh5-f7");
    EXPECT_EQ(UndoEditList.size(), 1u);
    EXPECT_TRUE(prompt.m_Texts.empty());

    // The same moves again: refused without a question.
    SaveMainVariant();
    EXPECT_TRUE(prompt.m_Texts.empty());
    EXPECT_EQ(UndoEditList.size(), 1u);

    // Other moves: the question, and No keeps the old variant.
    ReturnToStartPosition(true, true);
    Play("Qd7");
    prompt.m_bAnswer = false;
    SaveMainVariant();
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "Variant \"Main variant\" already exists. Do you want to overwrite it?\n");
    EXPECT_EQ(Variant(L"Main variant")->m_vMoves.size(), 3u);
    prompt.m_bAnswer = true;
    SaveMainVariant();
    EXPECT_EQ(Variant(L"Main variant")->m_vMoves.size(), 1u);
    UndoEdit();
    EXPECT_EQ(Variant(L"Main variant")->m_vMoves.size(), 3u) << "undo brings the old main variant back";
}

// Braces cannot stand in a variant's name (the file closes the variants
// with them): a name typed with them is kept without them, and the box says so.
TEST_F(VariantCommands, ANameTypedWithBracesIsKeptWithoutThemAndSaysSo) {
    Play("Qh5");
    VariantComboPurpose = kVariantSave;
    ShowVariantNameCombo();
    editors.m_Texts[TEditBox::VariantCombo] = L"{Try} one";
    CommitOpenBoxes();
    EXPECT_NE(Variant(L"Try one"), nullptr);
    ASSERT_FALSE(prompt.m_Texts.empty());
    EXPECT_EQ(prompt.m_Texts.back(),
              "A variant name cannot hold braces { }: the variant is kept under the name \"Try one\".");
    SetLanguageId(0);
    VariantToRename = const_cast<TProblemVariant*>(Variant(L"Try one"));
    VariantComboPurpose = kVariantRename;
    ShowVariantNameCombo();
    editors.m_Texts[TEditBox::VariantCombo] = L"Try {two}";
    CommitOpenBoxes();
    SetLanguageId(1);
    EXPECT_NE(Variant(L"Try two"), nullptr);
    EXPECT_EQ(prompt.m_Texts.back(),
              "Nazwa wariantu nie może zawierać nawiasów klamrowych { }: wariant zapisano pod nazwą \"Try two\".");
    // A name without braces says nothing more.
    const size_t said = prompt.m_Texts.size();
    ReturnToStartPosition(true, true);
    Play("Qd7");
    VariantComboPurpose = kVariantSave;
    ShowVariantNameCombo();
    editors.m_Texts[TEditBox::VariantCombo] = L"plain";
    CommitOpenBoxes();
    EXPECT_NE(Variant(L"plain"), nullptr);
    EXPECT_EQ(prompt.m_Texts.size(), said);
}

TEST_F(VariantCommands, ShowingAVariantLeavesTheStartPositionAndTheVariantOnTheRedoList) {
    Play("Qh5 Kd8 Qf7");
    SaveMainVariant();
    ReturnToStartPosition(true, true);
    ASSERT_TRUE(DisplayMainVariant(true, true, false, true));
    EXPECT_EQ(GetShownBoard(), Problem().GetStartBoard());
    const std::vector<TRedoEntry> redo = RedoList();
    ASSERT_EQ(redo.size(), 3u);
    EXPECT_EQ(redo.back().m_Move.to, 39) << "the first move to replay is Qh5";
    RedoMove(true);
    RedoMove(true);
    RedoMove(true);
    EXPECT_EQ(GetShownBoard()->m_aBoard[53], 0x4C) << "the queen on f7";

    // Without always: only from the start position with nothing to redo.
    ReturnToStartPosition(false, true);
    EXPECT_FALSE(DisplayMainVariant(false, true, false, true));

    // Shown without taking back: the end of the line stays on the board.
    ASSERT_TRUE(DisplayMainVariant(true, false, false, true));
    EXPECT_EQ(PliesPlayed(), 3);
    EXPECT_TRUE(RedoList().empty());
}

TEST_F(VariantCommands, AVariantLongerThanTheStipulationStopsWithTheStatusText) {
    Play("Qh5 Kd8 Qf7");
    SaveMainVariant();
    TProblemVariant longer = *Variant(L"Main variant");
    ReturnToStartPosition(true, true);
    // One move: a mate in one cannot hold three plies.
    Problem().m_nPlies = Problem().m_nPliesCopy = 1;
    Problem().GetStartBoard()->m_nPlies = Problem().GetStartBoard()->m_nRootPlies = 1;
    ASSERT_TRUE(ShowVariant(longer, false, false, true));
    EXPECT_EQ(PliesPlayed(), 1);
    EXPECT_EQ(GetStatusText(), "The stored variant is too long: 2 moves");

    // A stored move that does not fit the board stops the display.
    longer.m_vMoves[0].m_Move.from = 20; // an empty square
    Problem().m_nPlies = Problem().m_nPliesCopy = 3;
    Problem().GetStartBoard()->m_nPlies = Problem().GetStartBoard()->m_nRootPlies = 3;
    EXPECT_FALSE(ShowVariant(longer, true, false, true));
    ASSERT_FALSE(prompt.m_Texts.empty());
    EXPECT_EQ(prompt.m_Texts.back(), "Move Qd1-h5 in the stored variant is invalid");
    EXPECT_EQ(GetShownBoard(), Problem().GetStartBoard());
}

TEST_F(VariantCommands, AStoredMoveIsMadeWithoutTheSearchsMaterialCuts) {
    // Kxb8 leaves White a rook pawn with the wrong bishop, which the search
    // gives up at once; the stored line is still shown to its end.
    OpenBoard("UTF-8\n1 #3\n{\n\tDesc: corner\n\tWhite: Ke1, Bc1, Nd7, Pa5\n\tBlack: Ka7\n}\n");
    prompt.m_Texts.clear();
    TProblemVariant corner;
    corner.m_sName = L"corner";
    corner.m_vMoves = {{MakeMove4(51, 57), "Nd7-b8", L""}, {MakeMove4(48, 57), "Ka7-b8", L""}};
    EXPECT_TRUE(ShowVariant(corner, false, false, true));
    EXPECT_TRUE(prompt.m_Texts.empty());
    EXPECT_EQ(PliesPlayed(), 2);
    EXPECT_EQ(GetShownBoard()->m_aBoard[57], BK);

    // A stored move that its piece cannot make is refused before it is made.
    ReturnToStartPosition(true, true);
    corner.m_vMoves = {{MakeMove4(32, 48), "a5-a7", L""}};
    EXPECT_FALSE(ShowVariant(corner, false, false, true));
    ASSERT_FALSE(prompt.m_Texts.empty());
    EXPECT_EQ(prompt.m_Texts.back(), "Move a5-a7 in the stored variant is invalid");
    // Animated, the line is checked first; a refused one starts no animation.
    prompt.m_Texts.clear();
    EXPECT_FALSE(ShowVariant(corner, false, true, true));
    EXPECT_EQ(prompt.m_Texts, std::vector<std::string>{"Move a5-a7 in the stored variant is invalid"});
    EXPECT_EQ(AnimationState.load(), 0);
}

// The animation plays its moves with the start board's heuristics off, like
// the line shown at once: a king held by a single-queen blockade still moves.
// It counts as a variant display while it runs, and gives the heuristics back.
TEST_F(VariantCommands, TheAnimationPlaysWithTheHeuristicsOffAndCountsAsADisplay) {
    OpenBoard("UTF-8\n1 #2\n{\n\tDesc: held\n\tWhite: Kc8, Rb8\n\tBlack: Kh8, Pg7, Ph7\n}\n");
    TProblemVariant line;
    line.m_sName = L"line";
    line.m_vMoves = {{MakeMove4(58, 50), "Kc8-c7", L""}};
    TChessboard* start = Problem().GetStartBoard();
    Problem().EnsureSearchData();
    start->m_nHeuristics |= SH_SINGLEQUEENMATE;
    start->m_pSearchData->m_aBlockadeSquares.Add(58);
    const uint32_t heuristics = start->m_nHeuristics;
    g_bRegressionRunning = true; // the short delay
    bStopAnimation = false;
    EXPECT_TRUE(ShowVariant(line, false, true, true));
    AnimationState = 2; // paused before the end
    EXPECT_EQ(VariantDisplayCount.load(), 1);
    AnimationState = 1;
    JoinAnimationThread();
    g_bRegressionRunning = false;
    EXPECT_EQ(PliesPlayed(), 1);
    EXPECT_EQ(VariantDisplayCount.load(), 0);
    EXPECT_EQ(start->m_nHeuristics, heuristics);
}

TEST_F(VariantCommands, NamesWithBracesRenamesAndRemovals) {
    Play("Qh5");
    CommitVariantName(kVariantSave, L"  {wild} ");
    ASSERT_NE(Variant(L"wild"), nullptr) << "braces and blanks are taken out";
    EXPECT_FALSE(IsBoxOpen(TEditBox::VariantCombo));

    // A name with braces, as a file may hold it, is found for removal as typed.
    Problem().m_mapVariants[L"{odd}"] = TProblemVariant{L"{odd}", {}};
    prompt.m_bAnswer = true;
    CommitVariantName(kVariantRemove, L"{odd}");
    EXPECT_EQ(Variant(L"{odd}"), nullptr);
    EXPECT_EQ(prompt.m_Texts.back(), "Do you really want to delete variant \"{odd}\"?");
    CommitVariantName(kVariantRemove, L"nothing");
    EXPECT_EQ(prompt.m_Texts.back(), "An error occurred");

    // Renames: to its own name nothing changes; onto another name is refused.
    Problem().m_mapVariants[L"other"] = TProblemVariant{L"other", {}};
    const size_t steps = UndoEditList.size();
    VariantToRename = &Problem().m_mapVariants[L"wild"];
    CommitVariantName(kVariantRename, L"wild");
    EXPECT_EQ(UndoEditList.size(), steps);
    VariantToRename = &Problem().m_mapVariants[L"wild"];
    CommitVariantName(kVariantRename, L"other");
    EXPECT_EQ(prompt.m_Texts.back(),
              "Cannot rename variant \"wild\" to \"other\" (such variant already exists)");
    ASSERT_NE(Variant(L"wild"), nullptr);
    VariantToRename = &Problem().m_mapVariants[L"wild"];
    CommitVariantName(kVariantRename, L"tame");
    EXPECT_EQ(Variant(L"wild"), nullptr);
    ASSERT_NE(Variant(L"tame"), nullptr);
    EXPECT_EQ(Variant(L"tame")->m_sName, L"tame");
    EXPECT_EQ(Variant(L"tame")->m_vMoves.size(), 1u);
    EXPECT_EQ(UndoEditList.size(), steps + 1);
}

TEST_F(VariantCommands, TagsAreAddedAndTheLastUseOfATagLeavesTheCollection) {
    ShowTagCombo(true);
    EXPECT_EQ(prompt.m_Texts.back(), "No tags are assigned to this problem");
    EXPECT_FALSE(IsBoxOpen(TEditBox::TagCombo));

    prompt.m_bOk = true;
    ShowTagCombo(false);
    ASSERT_TRUE(IsBoxOpen(TEditBox::TagCombo));
    EXPECT_EQ(editors.m_Texts[TEditBox::TagCombo], L"Select or enter tag/label");
    editors.m_Texts[TEditBox::TagCombo] = L"miniature";
    CommitOpenBoxes();
    EXPECT_EQ(prompt.m_Texts.back(), "Are you sure you want to create a new tag:\nminiature");
    EXPECT_EQ(Problem().m_mapTags->count(L"miniature"), 1u);
    EXPECT_EQ(CollectionTagSet.count(L"miniature"), 1u);
    EXPECT_FALSE(IsBoxOpen(TEditBox::TagCombo));

    // Removing asks for a tag of the list; an unknown text keeps the box open.
    ShowTagCombo(true);
    EXPECT_EQ(editors.m_Items[TEditBox::TagCombo], std::vector<std::wstring>{L"miniature"});
    editors.m_Texts[TEditBox::TagCombo] = L"unknown";
    CommitOpenBoxes();
    EXPECT_EQ(prompt.m_Texts.back(), "Select the tag to delete from the list");
    EXPECT_TRUE(IsBoxOpen(TEditBox::TagCombo));
    editors.m_Texts[TEditBox::TagCombo] = L"miniature";
    CommitOpenBoxes();
    EXPECT_TRUE(Problem().m_mapTags->empty());
    EXPECT_EQ(CollectionTagSet.count(L"miniature"), 0u) << "no problem uses it any more";
    UndoEdit();
    EXPECT_EQ(Problem().m_mapTags->count(L"miniature"), 1u);
}

TEST_F(VariantCommands, ACommentTypedWithABracketIsStoredWithoutIt) {
    Play("Qh5 Kd8");
    SaveMainVariant();
    EditCommentOfLastMove();
    ASSERT_TRUE(IsBoxOpen(TEditBox::Comment));
    const size_t steps = UndoEditList.size();
    UpdateCommentFromEdit(L"only] move]");
    EXPECT_EQ(Variant(L"Main variant")->m_vMoves[1].m_sComment, L"only move");
    CommitOpenBoxes();
    EXPECT_EQ(prompt.m_Texts.back(), "Komentarze nie mogą zawierać znaku ']'");
    EXPECT_EQ(UndoEditList.size(), steps + 1);
    UndoEdit();
    EXPECT_EQ(Variant(L"Main variant")->m_vMoves[1].m_sComment, L"") << "the step holds the variants before";

    // Escape puts the comment back (the undo took the moves back).
    Play("Qh5 Kd8");
    EditCommentOfLastMove();
    ASSERT_TRUE(IsBoxOpen(TEditBox::Comment));
    UpdateCommentFromEdit(L"typed");
    CancelOpenBoxes();
    EXPECT_EQ(Variant(L"Main variant")->m_vMoves[1].m_sComment, L"");

    // A move outside every variant takes no comment.
    ReturnToStartPosition(true, true);
    Play("Qd7");
    EditCommentOfLastMove();
    EXPECT_EQ(prompt.m_Texts.back(), "You can add comments only to moves that belong to a variant");
    EXPECT_FALSE(IsBoxOpen(TEditBox::Comment));
}

TEST_F(VariantCommands, DescriptionEditKeepsOrCancelsAndRecordsOneStep) {
    ShowDescriptionEdit();
    UpdateDescriptionFromEdit(L"typed");
    CancelOpenBoxes();
    EXPECT_EQ(Problem().m_sDescription, L"first");
    EXPECT_TRUE(UndoEditList.empty());
    ShowDescriptionEdit();
    UpdateDescriptionFromEdit(L"new text");
    CommitOpenBoxes();
    EXPECT_EQ(Problem().m_sDescription, L"new text");
    ASSERT_EQ(UndoEditList.size(), 1u);
    EXPECT_EQ(UndoEditList.back().Description, L"first");
}

int g_nNumberBoxRepaints = 0;
void CountNumberBoxRepaint() { ++g_nNumberBoxRepaints; }

TEST_F(VariantCommands, TheNumberBoxGoesOnlyToProblemsThatExist) {
    ShowProblemNumberCombo(true);
    ASSERT_TRUE(bNumberComboOpen.load());
    EXPECT_EQ(editors.m_Items[TEditBox::NumberCombo],
              (std::vector<std::wstring>{L"1. #2 first", L"2. #3 second"}));
    EXPECT_EQ(editors.m_Selected[TEditBox::NumberCombo], 0);
    editors.m_Texts[TEditBox::NumberCombo] = L"7";
    // The answer is painted, not only kept: the window is asked to repaint.
    SetRepaintHook(&CountNumberBoxRepaint);
    g_nNumberBoxRepaints = 0;
    CommitOpenBoxes();
    SetRepaintHook(nullptr);
    EXPECT_GT(g_nNumberBoxRepaints, 0);
    EXPECT_TRUE(bNumberComboOpen.load()) << "no problem 7: the box stays open";
    EXPECT_EQ(CurrentProblemId.load(), 1u);
    EXPECT_EQ(GetStatusText(), "There is no problem number 7 in this file (numbers from 1 to 2)");
    editors.m_Texts[TEditBox::NumberCombo] = L"abc";
    CommitOpenBoxes();
    EXPECT_EQ(GetStatusText(), "There is no problem number abc in this file (numbers from 1 to 2)");
    EXPECT_TRUE(bNumberComboOpen.load());
    editors.m_Texts[TEditBox::NumberCombo] = L"2";
    CommitOpenBoxes();
    EXPECT_EQ(CurrentProblemId.load(), 2u);
    EXPECT_FALSE(bNumberComboOpen.load());

    ShowProblemNumberCombo(false);
    GoToSelectedProblemNumber(1, L"1");
    EXPECT_EQ(CurrentProblemId.load(), 1u);
    EXPECT_TRUE(bNumberComboOpen.load()) << "moving through the list keeps the box";
    GoToSelectedProblemNumber(9, L"2");
    EXPECT_FALSE(bNumberComboOpen.load());
}

// Ctrl+G and Ctrl+Shift+Right ask the same question before an edited problem
// is left, and an edit made while the number box is open is asked about too
// when Return leaves the problem: nothing is written without Yes.
TEST_F(VariantCommands, LeavingByTheNumberBoxAsksBeforeSaving) {
    RegisterWindowCommands();
    TakeSavedProblemState();
    const std::string path = OpenCollection().m_sPath;
    const std::string saved = ReadWholeFile(path);
    const std::string question = "There are changes in the current problem.\nDo you want to save them?";
    for (int command : {634, 145}) {
        Problem().m_sDescription = L"edited";
        prompt.m_Texts.clear();
        prompt.m_nThreeWay = platform::Answer::Cancel;
        DispatchCommand(command);
        ASSERT_EQ(prompt.m_Texts.size(), 1u) << command;
        EXPECT_EQ(prompt.m_Texts[0], question) << command;
        EXPECT_FALSE(bNumberComboOpen.load());
        EXPECT_EQ(CurrentProblemId.load(), 1u);
    }
    prompt.m_nThreeWay = platform::Answer::No; // reverted: the box opens
    DispatchCommand(634);
    ASSERT_TRUE(bNumberComboOpen.load());
    EXPECT_EQ(Problem().m_sDescription, L"first");

    // An edit while the box is open, then a number picked in the list
    // (moving through it goes to each problem) or typed and Return.
    Problem().m_sDescription = L"edited while the box is open";
    prompt.m_Texts.clear();
    prompt.m_nThreeWay = platform::Answer::Cancel;
    GoToSelectedProblemNumber(1, L"2");
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], question);
    EXPECT_EQ(CurrentProblemId.load(), 1u);
    EXPECT_EQ(ReadWholeFile(path), saved) << "nothing written without Yes";
    prompt.m_Texts.clear();
    editors.m_Texts[TEditBox::NumberCombo] = L"2";
    CommitOpenBoxes();
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], question);
    EXPECT_EQ(CurrentProblemId.load(), 1u);
    EXPECT_EQ(ReadWholeFile(path), saved) << "nothing written without Yes";

    prompt.m_nThreeWay = platform::Answer::Yes;
    DispatchCommand(634);
    ASSERT_TRUE(bNumberComboOpen.load());
    editors.m_Texts[TEditBox::NumberCombo] = L"2";
    CommitOpenBoxes();
    EXPECT_EQ(CurrentProblemId.load(), 2u);
    EXPECT_NE(ReadWholeFile(path).find("edited while the box is open"), std::string::npos);
}

// The new-game command closes the description and comment boxes keeping
// their texts; a variant-name box still showing its prompt stores nothing.
TEST_F(VariantCommands, ANewGameKeepsTheTypedDescriptionAndStoresNoPromptVariant) {
    RegisterWindowCommands();
    TakeSavedProblemState();
    prompt.SetClipboardText("1.Qh5");
    PasteFromClipboard(Problem(), false);
    DispatchCommand(325);
    UpdateDescriptionFromEdit(L"typed");
    DispatchCommand(271);
    ASSERT_TRUE(IsBoxOpen(TEditBox::VariantCombo));
    prompt.m_nThreeWay = platform::Answer::Yes;
    DispatchCommand(166);
    const TChessProblem& old = *OpenCollection().m_mapProblems[1];
    EXPECT_EQ(old.m_sDescription, L"typed");
    EXPECT_EQ(old.m_mapVariants.count(L"Select/enter name"), 0u);
    EXPECT_TRUE(old.m_mapVariants.empty());
    EXPECT_EQ(CurrentProblemId.load(), 3u);
}

TEST_F(VariantCommands, AVariantMenuEntryStopsJustAfterTheClickedMove) {
    Play("Qh5 Kd8 Qf7");
    SaveMainVariant();
    ReturnToStartPosition(true, true);
    g_VariantMenuNames = {L"Main variant", L"Main variant", L""};
    g_VariantMenuMoveTexts = {"", "1. ", ""};
    RunVariantMenuEntry(1900);
    EXPECT_EQ(PliesPlayed(), 3);
    EXPECT_EQ(GetStatusText(), "Main variant");
    RunVariantMenuEntry(1901);
    EXPECT_EQ(PliesPlayed(), 1) << "just after White's first move";
    RunVariantMenuEntry(1902); // no name: nothing
    EXPECT_EQ(PliesPlayed(), 1);
}

TEST_F(VariantCommands, UndoOfAVariantChangeShowsTheMainVariantAgain) {
    Play("Qh5 Kd8 Qf7");
    SaveMainVariant();
    ReturnToStartPosition(true, true);
    const std::map<std::wstring, TProblemVariant> before = Problem().m_mapVariants;
    Problem().m_mapVariants.clear();
    RecordUndoStep(*Problem().GetStartBoard(), true, std::nullopt, before);
    ShowMainVariant = 1;
    UndoEdit();
    ASSERT_NE(Variant(L"Main variant"), nullptr);
    EXPECT_EQ(GetShownBoard(), Problem().GetStartBoard());
    EXPECT_EQ(RedoList().size(), 3u) << "the main variant waits on the redo list";
}

TEST_F(VariantCommands, TheAnimationPlaysTheVariantOnTheBoardAndStopsOnRequest) {
    Play("Qh5 Kd8 Qf7");
    SaveMainVariant();
    ReturnToStartPosition(true, true);
    g_bRegressionRunning = true; // the short delay
    StartMainVariantAnimation();
    JoinAnimationThread();
    g_bRegressionRunning = false;
    EXPECT_EQ(PliesPlayed(), 3);
    EXPECT_EQ(AnimationState.load(), 0);
    EXPECT_TRUE(RedoList().empty()) << "every replayed move took its redo entry";

    ReturnToStartPosition(true, true);
    bStopAnimation = false;
    ShowVariant(*Variant(L"Main variant"), false, true, true);
    bStopAnimation = true; // command 278 before the first move is due
    JoinAnimationThread();
    EXPECT_LT(PliesPlayed(), 3);
}

TEST_F(VariantCommands, ALanguageChangeTranslatesThemeTagsAndTheMainVariant) {
    Play("Qh5");
    SaveMainVariant();
    Problem().m_mapTags = {L"castling", L"own label"};
    CollectionTagSet = {L"castling", L"own label", L"pendulum"};
    ResetAppliedLanguage();
    ApplyLanguageToMenus(); // English taken as applied
    SetLanguageId(0);
    ApplyLanguageToMenus();
    EXPECT_EQ(Problem().m_mapTags, (std::set<std::wstring>{L"roszada", L"own label"}));
    EXPECT_EQ(CollectionTagSet, (std::set<std::wstring>{L"roszada", L"own label", L"wahadło"}));
    EXPECT_NE(Variant(L"Wariant główny"), nullptr);
    ShowTagCombo(false);
    EXPECT_EQ(editors.m_Items[TEditBox::TagCombo], std::vector<std::wstring>{L"wahadło"});
    SetLanguageId(1);
    ApplyLanguageToMenus();
    ResetAppliedLanguage();
}

TEST(VariantEquality, TheTwoComparisonsLookAtDifferentFields) {
    TProblemVariant a{L"x", {{MakeMove4(12, 28), "e2-e4", L"good"}}};
    TProblemVariant b = a;
    b.m_vMoves[0].m_sText = "e4";
    EXPECT_TRUE(VariantsEqual(a, b)) << "texts are not compared";
    EXPECT_FALSE(VariantEquals(a, b, false));
    b = a;
    b.m_vMoves[0].m_Move.to = 20;
    EXPECT_FALSE(VariantsEqual(a, b));
    EXPECT_TRUE(VariantEquals(a, b, true)) << "moves are not compared";
    b = a;
    b.m_sName = L"y";
    EXPECT_FALSE(VariantsEqual(a, b));
    EXPECT_TRUE(VariantEquals(a, b, false));
    EXPECT_FALSE(VariantEquals(a, b, true));

    std::wstring comment;
    GetVariantComment(a.m_vMoves, 5, 5, comment);
    EXPECT_EQ(comment, L"good");
    GetVariantComment(a.m_vMoves, 5, 4, comment);
    EXPECT_EQ(comment, L"");
}

} // namespace app_shell_editing_variant_commands_test
