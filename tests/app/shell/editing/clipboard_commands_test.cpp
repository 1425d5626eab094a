#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/editing/clipboard_commands.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/editing/position_commands.h"
#include "app/shell/editing/variant_commands.h"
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

namespace app_shell_editing_clipboard_commands_test {

using namespace shell;

struct ClipboardCommands : OpenBoardTest {
    AnsweringPrompt prompt;
    uint8_t savedShowMain = ShowMainVariant.load();
    void SetUp() override {
        OpenBoardTest::SetUp();
        ResetVariantEditors();
        ShowMainVariant = 0;
        OpenBoard(
            "UTF-8\n"
            "1 #2\n{\n\tDesc: first\n\tWhite: Ke1, Qd1, Ra1\n\tBlack: Ke8\n}\n"
            "2 #1\n{\n\tDesc: mate\n\tWhite: Kg6, Qa1\n\tBlack: Kh8\n}\n"
            "3 #3\n{\n\tDesc: rooks\n\tWhite: Ke1, Ra1, Rh1, Pd2\n\tBlack: Ke8, Ra8, Rh8, Pd7, Pe7\n}\n");
        prompt.m_Texts.clear();
    }
    void TearDown() override {
        g_nHoveredLine = -1;
        ResetVariantEditors();
        OpenBoardTest::TearDown();
        ShowMainVariant = savedShowMain;
    }
    void GoTo(uint32_t id) {
        CurrentProblemId = id;
        ShowProblemPosition(Problem().GetStartBoard(), false, true);
    }
};

TEST_F(ClipboardCommands, PlayedMovesAreNumberedWithCheckAndMateMarks) {
    Play("Qe2 Kd8 Qe7");
    EXPECT_EQ(PlayedMovesText(*GetShownBoard(), false), "1. Qd1-e2+ Ke8-d8 2. Qe2-e7+ ");
    EXPECT_EQ(PlayedMovesText(*GetShownBoard(), true), "1. Qe2+ Kd8 2. Qe7+ ");
    CopyPlayedMovesToClipboard(true);
    EXPECT_EQ(prompt.GetClipboardText(), "1. Qe2+ Kd8 2. Qe7+ ");

    GoTo(2);
    Play("Qa8");
    EXPECT_EQ(PlayedMovesText(*GetShownBoard(), true), "1. Qa8x ");
    EXPECT_EQ(PlayedMovesText(*Problem().GetStartBoard(), true), "");

    // Nothing is copied while the problem is being solved.
    prompt.SetClipboardText("kept");
    Problem().m_bIdle = 0;
    CopyPlayedMovesToClipboard(false);
    Problem().m_bIdle = 1;
    EXPECT_EQ(prompt.GetClipboardText(), "kept");
}

TEST_F(ClipboardCommands, CopyingAPlayedPositionAsksAndWarnsWhereCastlingReadsOtherwise) {
    GoTo(3);
    CopyProblemToClipboard(GetShownBoard(), true, true);
    EXPECT_TRUE(prompt.m_Texts.empty()) << "the start position is copied without a question";
    EXPECT_EQ(prompt.GetClipboardText().rfind("3 #3", 0), 0u) << prompt.GetClipboardText();

    // The rook leaves a1 and comes back: alone the position would still castle long.
    Play("Ra2 Ra7 Ra1");
    prompt.SetClipboardText("kept");
    prompt.m_bOk = true;
    prompt.m_Texts.clear();
    CopyProblemToClipboard(GetShownBoard(), false, false);
    ASSERT_EQ(prompt.m_Texts.size(), 2u);
    EXPECT_EQ(prompt.m_Texts[0],
              "Current position is not a starting position of the problem.\nDo you want to continue?");
    EXPECT_EQ(prompt.m_Texts[1].rfind("Current position treated independently", 0), 0u);
    EXPECT_NE(prompt.GetClipboardText().find("After "), std::string::npos) << prompt.GetClipboardText();

    // Moves that change no castling right ask only the first question.
    TakeBackMove(true, true);
    TakeBackMove(true, true);
    TakeBackMove(true, true);
    Play("d3 d6");
    prompt.m_Texts.clear();
    CopyProblemToClipboard(GetShownBoard(), false, false);
    EXPECT_EQ(prompt.m_Texts.size(), 1u);

    // Cancel leaves the clipboard alone.
    prompt.SetClipboardText("kept");
    prompt.m_bOk = false;
    CopyProblemToClipboard(GetShownBoard(), false, false);
    EXPECT_EQ(prompt.GetClipboardText(), "kept");
}

TEST_F(ClipboardCommands, EnPassantAfterATwoStepAsksToo) {
    GoTo(3);
    Play("d4 Kf8 d5 e5");
    prompt.m_bOk = true;
    prompt.m_Texts.clear();
    CopyProblemToClipboard(GetShownBoard(), false, false);
    ASSERT_EQ(prompt.m_Texts.size(), 2u) << "d5 may take e6 en passant only right now";
}

TEST_F(ClipboardCommands, TheHoveredLineIsCopiedWithoutAProblemNumber) {
    g_nHoveredLine = 0;
    std::memcpy(g_HoveredLineBoard, Problem().GetStartBoard()->m_aBoard, 64);
    g_HoveredLineBoard[3] = 0;
    g_HoveredLineBoard[39] = 0x4C; // the queen went to h5
    CopyProblemToClipboard(nullptr, true, true);
    const std::string text = prompt.GetClipboardText();
    EXPECT_NE(text.rfind("1 ", 0), 0u) << text;
    EXPECT_NE(text.find("After 1* move(s): first"), std::string::npos) << text;
    CopyHoveredFenToClipboard();
    EXPECT_EQ(prompt.GetClipboardText(), "4k3/8/8/7Q/8/8/8/R3K3");
}

TEST_F(ClipboardCommands, VariantsAreCopiedMainFirstAndCancelLeavesTheClipboard) {
    Play("Qh5 Kd8 Qf7");
    SaveMainVariant();
    ReturnToStartPosition(true, true);
    Play("Qh5 Kd7");
    TProblemVariant near{L"a near", {}};
    BuildVariantFromPlayedMoves(near);
    Problem().m_mapVariants[near.m_sName] = near;
    ReturnToStartPosition(true, true);
    Play("Qd7");
    TProblemVariant far{L"b far", {}};
    BuildVariantFromPlayedMoves(far);
    far.m_vMoves[0].m_sComment = L"check";
    Problem().m_mapVariants[far.m_sName] = far;

    prompt.SetClipboardText("kept");
    prompt.m_nThreeWay = platform::Answer::Cancel;
    CopyVariantsToClipboard(true);
    EXPECT_EQ(prompt.GetClipboardText(), "kept");
    EXPECT_EQ(prompt.m_Texts.back(), "Do you want to include comments?");

    prompt.m_nThreeWay = platform::Answer::Yes;
    CopyVariantsToClipboard(true);
    EXPECT_EQ(GetShownBoard(), Problem().GetStartBoard()) << "the moves are taken back first";
    const std::string text = prompt.GetClipboardText();
    const size_t main = text.find("{Main variant}"), nearAt = text.find("{a near}"),
                 farAt = text.find("{b far}");
    ASSERT_NE(main, std::string::npos) << text;
    ASSERT_NE(nearAt, std::string::npos) << text;
    ASSERT_NE(farAt, std::string::npos) << text;
    EXPECT_LT(main, nearAt);
    EXPECT_LT(nearAt, farAt);
    EXPECT_NE(text.find("(check)"), std::string::npos) << text;
    prompt.m_nThreeWay = platform::Answer::No;
    CopyVariantsToClipboard(false);
    EXPECT_EQ(prompt.GetClipboardText().find("(check)"), std::string::npos);
}

TEST(PalettePieces, ColumnsAndPiecesMatchAndBadValuesThrow) {
    const uint8_t kinds[7] = {1, 12, 8, 4, 16, 2, 2};
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(ColumnToPiece(column), kinds[column]);
        EXPECT_EQ(PieceToColumn(uint8_t(0x80 | kinds[column])), column == 6 ? 5 : column);
    }
    EXPECT_EQ(PieceToColumn(0), 255);
    EXPECT_THROW(ColumnToPiece(7), std::runtime_error);
    EXPECT_THROW(ColumnToPiece(-1), std::runtime_error);
    EXPECT_THROW(PieceToColumn(0x43), std::runtime_error);
}

TEST_F(ClipboardCommands, PlayModeFindTextAndEmptyClipboard) {
    EXPECT_TRUE(CanPlayMovesOnBoard());
    bSetupMode = true;
    EXPECT_FALSE(CanPlayMovesOnBoard());
    Play("Qh5");
    EXPECT_TRUE(CanPlayMovesOnBoard()) << "off the start board moves go on";
    bSetupMode = false;

    std::string find = "  4k3/8/8/8/8/8/8/4K3 w - - 0 1 ";
    EXPECT_TRUE(CleanFindTextFen(find));
    EXPECT_EQ(find, "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    std::string words = " mate theme ";
    EXPECT_FALSE(CleanFindTextFen(words));
    EXPECT_EQ(words, " mate theme ");
    std::string plain = "4k3/8/8/8/8/8/8/4K3";
    EXPECT_FALSE(CleanFindTextFen(plain)) << "no blank to take away";

    prompt.SetClipboardText("");
    EXPECT_EQ(ReadClipboardText(), "");
    EXPECT_EQ(prompt.m_Texts.back(), "No text data in clipboard");
    prompt.SetClipboardText("abc");
    EXPECT_EQ(ReadClipboardText(), "abc");
}

// A clipboard that refuses every text.
struct RefusingClipboard : AnsweringPrompt {
    bool SetClipboardText(const std::string&) override { return false; }
};

TEST_F(ClipboardCommands, ACopyTheClipboardRefusesSaysSo) {
    RefusingClipboard refusing;
    for (int language : {0, 1, 2}) {
        SetLanguageId(language);
        refusing.m_Texts.clear();
        CopyFenToClipboard(false);
        ASSERT_EQ(refusing.m_Texts.size(), 1u) << language;
        const char* expected[] = {"Operacja nie powiodła się", "Operation failed",
                                  "Не вдалося виконати операцію з буфером обміну"};
        EXPECT_EQ(refusing.m_Texts[0], expected[language]);
    }
    SetLanguageId(1);
    refusing.m_Texts.clear();
    CopyPlayedMovesToClipboard(false);
    EXPECT_EQ(refusing.m_Texts, std::vector<std::string>{"Operation failed"});
}

} // namespace app_shell_editing_clipboard_commands_test
