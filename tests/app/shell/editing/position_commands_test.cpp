#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/shell/command_dispatch.h"
#include "app/shell/commands/command_table.h"
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/editing/position_commands.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/board/texts.h"
#include "platform/text_encoding.h"
#include "problems/clipboard_text.h"
#include "problems/problem.h"
#include "services/options.h"
#include "support/answering_prompt.h"
#include "support/open_board_fixture.h"

namespace app_shell_editing_position_commands_test {

using namespace shell;

// The fake window services with a picture on the clipboard when one is set.
class ClipboardPrompt : public AnsweringPrompt {
  public:
    bool GetClipboardPicture(int& width, int& height, int& bits, std::vector<uint8_t>& pixels) override {
        if (m_Pixels.empty()) return false;
        width = m_nWidth;
        height = m_nHeight;
        bits = m_nBits;
        pixels = m_Pixels;
        return true;
    }
    int m_nWidth = 0, m_nHeight = 0, m_nBits = 32;
    std::vector<uint8_t> m_Pixels;
};

struct PositionCommands : OpenBoardTest {
    ClipboardPrompt prompt;
    void SetUp() override {
        OpenBoardTest::SetUp();
        OpenBoard("UTF-8\n1 #2\n{\n\tDesc: first\n\tWhite: Ke1, Qd1, Ra1\n\tBlack: Ke8\n}\n");
        prompt.m_Texts.clear();
    }
    void Paste(const std::string& text, bool mirror = false) {
        prompt.SetClipboardText(text);
        PasteFromClipboard(Problem(), mirror);
    }
};

TEST_F(PositionCommands, PastedMovesArePlayedAndAFailedPasteGivesTheRedoListBack) {
    Paste("1.Qh5 Kd8 2.Qf7");
    const TChessboard* shown = GetShownBoard();
    ASSERT_NE(shown, Problem().GetStartBoard());
    EXPECT_EQ(shown->m_aBoard[53], 0x4C) << "the queen on f7";
    EXPECT_EQ(shown->m_aBoard[59], 0x81) << "the black king on d8";
    EXPECT_EQ(shown->m_nRootPlies - shown->m_nPlies, 3);
    EXPECT_TRUE(prompt.m_Texts.empty());

    TakeBackMove(true, true);
    TakeBackMove(true, true);
    TakeBackMove(true, true);
    ASSERT_EQ(GetShownBoard(), Problem().GetStartBoard());
    const std::vector<TRedoEntry> redo = RedoList();
    ASSERT_EQ(redo.size(), 3u);
    const std::vector<uint8_t> start(Problem().GetStartBoard()->m_aBoard,
                                     Problem().GetStartBoard()->m_aBoard + 64);

    // Two moves agree with the redo list, the third is no move at all.
    const size_t undoSteps = UndoEditList.size();
    Paste("1.Qh5 Kd8 2.Qz9");
    ASSERT_EQ(RedoList().size(), redo.size());
    for (size_t i = 0; i < redo.size(); ++i)
        EXPECT_EQ(RedoList()[i].m_sText, redo[i].m_sText);
    ASSERT_FALSE(prompt.m_Texts.empty());
    EXPECT_EQ(prompt.m_Texts.back().rfind("Operation failed:\n", 0), 0u) << prompt.m_Texts.back();
    EXPECT_EQ(
        std::vector<uint8_t>(Problem().GetStartBoard()->m_aBoard, Problem().GetStartBoard()->m_aBoard + 64),
        start);
    EXPECT_EQ(UndoEditList.size(), undoSteps) << "the failed paste leaves no undo step";
}

TEST_F(PositionCommands, FenAndProblemEntriesSetTheStartPosition) {
    Paste("4k3/8/8/8/8/8/8/R3K2R w - - 0 1");
    EXPECT_EQ(GetShownBoard(), Problem().GetStartBoard());
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[7], 0x48) << "a rook on h1";
    ASSERT_FALSE(prompt.m_Texts.empty()) << "castling rights left out: the note";
    EXPECT_NE(prompt.m_Texts.back().find("does not consider additional information"), std::string::npos);
    EXPECT_EQ(Problem().m_sDescription, L"first") << "a FEN keeps the description";
    EXPECT_EQ(UndoEditList.size(), 1u);
    UndoEdit();
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[3], 0x4C) << "the queen on d1 again";

    // An entry copied with its problem number in front.
    const std::string entry =
        "17 " + platform::WideToUtf8(WriteSolutionText(*Problem().GetStartBoard(), false, 0, false));
    Problem().m_sDescription = L"changed";
    Paste(entry);
    EXPECT_EQ(Problem().m_sDescription, L"first");
}

// An entry with a line the entry format does not know before its position:
// the message names that line, and the position stays as it was.
TEST_F(PositionCommands, APastedEntryWithAnUnknownLineNamesIt) {
    Paste("#2\n{\n\tDescription: pasted\n\tSource: a magazine, 1900\n\tFEN: 4k3/8/8/8/8/8/8/R3K3\n}");
    ASSERT_FALSE(prompt.m_Texts.empty());
    EXPECT_NE(prompt.m_Texts.back().find("The line not understood: Source: a magazine, 1900"),
              std::string::npos)
        << prompt.m_Texts.back();
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[3], 0x4C) << "the queen on d1 stays";
    EXPECT_EQ(Problem().m_sDescription, L"first");
}

// The enlarged progress area's height follows the move count: a paste that
// may bring another stipulation fits the window again; a refused one does not.
TEST_F(PositionCommands, APasteRefitsTheEnlargedWindow) {
    int refits = 0;
    PointerActions().RefitWindow = [&refits] { ++refits; };
    g_bProgressPanelEnlarged = true;
    const std::string entry = platform::WideToUtf8(WriteSolutionText(*Problem().GetStartBoard(), false, 0, false));
    Paste(entry);
    EXPECT_EQ(refits, 1);
    g_bProgressPanelEnlarged = false;
    Paste(entry);
    EXPECT_EQ(refits, 1) << "nothing to refit while the area is small";
    g_bProgressPanelEnlarged = true;
    AnimationState = 1; // a paste is refused while a variant is animated
    Paste(entry);
    AnimationState = 0;
    EXPECT_EQ(refits, 1);
    g_bProgressPanelEnlarged = false;
    PointerActions().RefitWindow = nullptr;
}

TEST_F(PositionCommands, PasteAsMirrorTogglesTheMirrorPrefix) {
    Problem().m_sDescription = L"Mirror: study";
    const std::string mirrored =
        platform::WideToUtf8(WriteSolutionText(*Problem().GetStartBoard(), false, 0, false));
    Problem().m_sDescription = L"study";
    const std::string plain =
        platform::WideToUtf8(WriteSolutionText(*Problem().GetStartBoard(), false, 0, false));

    Paste(mirrored, true);
    EXPECT_EQ(Problem().m_sDescription, L"study");
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[7], 0x48) << "the rook of a1 stands on h1";
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[4], 0x4C) << "the queen of d1 stands on e1";
    Paste(plain, true);
    EXPECT_EQ(Problem().m_sDescription, L"Mirror: study");
}

TEST_F(PositionCommands, RefusalsAndEmptyClipboards) {
    Problem().m_bIdle = 0;
    Paste("4k3/8/8/8/8/8/8/4K3");
    Problem().m_bIdle = 1;
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "Analysis pending - position cannot be modified");
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[3], 0x4C);
    EXPECT_TRUE(UndoEditList.empty());

    // Neither text nor picture.
    Paste("");
    EXPECT_EQ(prompt.m_Texts.back(), "Operation failed");
    EXPECT_TRUE(UndoEditList.empty());

    // A picture without any chequered area.
    prompt.m_nWidth = prompt.m_nHeight = 64;
    prompt.m_Pixels.assign(64 * 64 * 4, 255);
    Paste("");
    EXPECT_EQ(prompt.m_Texts.back(), "Image was not recognized properly");
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[3], 0x4C);
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[0], 0x48);

    // A picture with 24 bits a pixel is refused for its format.
    prompt.m_nBits = 24;
    Paste("");
    EXPECT_EQ(prompt.m_Texts.back(), "Program is unable handle this format");
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[3], 0x4C);
}

// A pasted FEN goes through the checks of a position set up by hand; a
// refused one shows the fault and leaves the problem as it was, unchanged
// and with nothing to save.
TEST_F(PositionCommands, PastedFenOfNoLegalPositionIsRefusedAndChangesNothing) {
    TakeSavedProblemState();
    Play("1.Qh5 Kd8");
    const TChessboard* played = GetShownBoard();
    ASSERT_NE(played, Problem().GetStartBoard());
    uint8_t before[64];
    std::memcpy(before, Problem().GetStartBoard()->m_aBoard, 64);
    struct Case {
        const char* fen;
        const char* fault;
    };
    const Case cases[] = {
        {"8/8/8/8/8/8/8/K7 w - - 0 1", "Illegal number of kings."}, // no black king
        {"8/8/8/8/8/8/8/Kk6 w - - 0 1", "Both kings attacked."},    // adjacent kings
        {"k7/8/8/8/8/8/8/KP6 w - - 0 1", "Pawns cannot occupy"},    // a pawn on the first rank
        {"kP6/8/8/8/8/8/8/K7 w - - 0 1", "Pawns cannot occupy"},    // and on the last
        {"k7/8/8/8/8/8/8/K6r b", "The side not to move cannot be in check."},
        {"k6R/8/8/8/8/8/8/K7 w", "Black king cannot be checked in the mate task"},
        {"#2\n{\n  Description: checked\n  FEN: k6R/8/8/8/8/8/8/K7\n}", "Black king cannot be checked"},
        // Placements that cannot be read at all: no later reader may take them.
        {"4k3/8/8/8/8/8/8/4K2X w - - 0 1", "Improper FEN code.\nUnknown figure letter: X"},
        {"4k3/8/8/9/8/8/8/4K3 w - - 0 1", "Improper FEN code.\n'9' is no number of empty squares (1 to 8)"},
        {"4k4/8/8/8/8/8/8/4K3 w - - 0 1", "Improper FEN code.\nrank 8 has more than eight squares"},
        {"4k3/8/8/8/8/8/4K3", "Improper FEN code.\nthe placement has 7 ranks instead of eight"},
    };
    for (const Case& c : cases) {
        prompt.m_Texts.clear();
        Paste(c.fen);
        ASSERT_EQ(prompt.m_Texts.size(), 1u) << c.fen;
        EXPECT_EQ(prompt.m_Texts[0].rfind("Operation failed:\n", 0), 0u) << prompt.m_Texts[0];
        EXPECT_NE(prompt.m_Texts[0].find(c.fault), std::string::npos) << prompt.m_Texts[0];
        EXPECT_EQ(std::memcmp(Problem().GetStartBoard()->m_aBoard, before, 64), 0) << c.fen;
        EXPECT_EQ(Problem().m_sDescription, L"first") << c.fen;
        EXPECT_FALSE(HasUnsavedChanges()) << c.fen;
        EXPECT_TRUE(UndoEditList.empty()) << c.fen;
        EXPECT_EQ(GetShownBoard(), played) << "the played position stays shown: " << c.fen;
    }
    // With White to move the same men are a legal position (White in check).
    Paste("k7/8/8/8/8/8/8/K6r w");
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[7], 0x88) << "the black rook on h1";
}

// A FEN with a letter of no man, or a rank of nine files, pasted over a
// problem of the sample collection: the fault in the user's language, and
// the collection saved afterwards is the sample byte for byte.
TEST_F(PositionCommands, AnUnreadableFenIsRefusedInTheUsersLanguageAndTheSaveWritesTheSample) {
    const std::string sample = ReadWholeFile(std::string(BRENVOLT_SOURCE_DIR) + "/sample_problems.cp");
    const std::string path = OpenFolderFile("sample.cp", sample);
    RegisterWindowCommands();
    DispatchCommand(145); // Ctrl+Shift+Right: problem 2
    struct Case {
        int language;
        const char* fen;
        const char* message;
    };
    const Case cases[] = {
        {1, "4k3/8/8/8/8/8/8/4K2X w - - 0 1",
         "Operation failed:\nImproper FEN code.\nUnknown figure letter: X"},
        {0, "4k3/8/8/8/9/8/8/4K3 w - - 0 1",
         "Operacja nie powiodła się:\nNieprawidłowy kod FEN.\n'9' nie jest liczbą pustych pól (od 1 do 8)"},
        {2, "4k3/8/8/8/8/8/8/4K2X w - - 0 1",
         "Операція не вдалася:\nНедійсний код FEN.\nUnknown figure letter: X"},
    };
    for (const Case& c : cases) {
        SetLanguageId(c.language);
        prompt.m_Texts.clear();
        platform::Ui().SetClipboardText(c.fen);
        DispatchCommand(620); // Ctrl+V
        EXPECT_EQ(prompt.m_Texts, std::vector<std::string>{c.message}) << c.fen;
        EXPECT_FALSE(HasUnsavedChanges()) << c.fen;
    }
    SetLanguageId(1);
    DispatchCommand(638); // Ctrl+S
    EXPECT_EQ(ReadWholeFile(path), sample);
}

// A new position drops the keys of the old one: its answer and its variants;
// the same position pasted again keeps them.
TEST_F(PositionCommands, ANewPositionDropsTheAnswerAndTheVariantsOfTheOldOne) {
    OpenBoard("UTF-8\n2 #2\n{\n\tDesc: two\n\tWhite: Ke1, Qf7\n\tBlack: Ka8\n\tAnswer:  Qf7-f3\n}\n");
    TakeSavedProblemState();
    Play("1.Qb7");
    SaveMainVariant();
    ReturnToStartPosition(false, true);
    ASSERT_EQ(Problem().m_vAnswer.size(), 1u);
    ASSERT_EQ(Problem().m_mapVariants.size(), 1u);
    const std::string same = GetFENString(*Problem().GetStartBoard(), true);
    Paste(same);
    EXPECT_EQ(Problem().m_vAnswer.size(), 1u) << "the same position keeps its answer";
    EXPECT_EQ(Problem().m_mapVariants.size(), 1u);

    Paste("k7/8/8/8/8/8/1Q6/K7 w - - 0 1");
    EXPECT_TRUE(Problem().m_vAnswer.empty());
    EXPECT_TRUE(Problem().m_mapVariants.empty());
    ASSERT_EQ(SaveProblemFile(), TSaveResult::Saved);
    const std::string file = ReadWholeFile(OpenCollection().m_sPath);
    EXPECT_EQ(file.find("Answer"), std::string::npos) << file;
    EXPECT_EQ(file.find("f7"), std::string::npos) << file;
    // Undo brings the old position back with its answer and variant.
    UndoEdit();
    EXPECT_EQ(Problem().m_vAnswer.size(), 1u);
    EXPECT_EQ(Problem().m_mapVariants.size(), 1u);
    // Pasted as a mirror, the position's own variant is mirrored with it and stays.
    Paste(same, true);
    EXPECT_TRUE(Problem().m_vAnswer.empty());
    ASSERT_EQ(Problem().m_mapVariants.size(), 1u);
    EXPECT_EQ(Problem().m_mapVariants.begin()->second.m_vMoves[0].m_Move.to, 54) << "b7 became g7";
}

// A whole entry copied from a collection file, with its Answer line, pastes
// (Ctrl+V) with its answer, which the save then writes; undo brings the old
// problem back with its own. A line the paste does not take is named in the
// user's language.
TEST_F(PositionCommands, AWholeEntryOfTheFilePastesWithItsAnswer) {
    RegisterWindowCommands();
    OpenBoard("UTF-8\n2 #2\n{\n\tDesc: two\n\tWhite: Ke1, Qf7\n\tBlack: Ka8\n\tAnswer:  Qf7-f3\n}\n");
    const std::string entry = "116 #5\n{\n\tDescription: vukcevich:81 shortest=yes | 6th WCCT\n"
                              "\tFEN: 2b2r2/1pBk1pp1/3P2p1/7r/p2N2Pb/2p2Nnq/K4Qp1/4RBn1\n\tAnswer:  Nf3-g5\n}";
    prompt.SetClipboardText(entry);
    DispatchCommand(620); // Ctrl+V
    EXPECT_TRUE(prompt.m_Texts.empty()) << prompt.m_Texts.front();
    EXPECT_EQ(Problem().m_sDescription, L"vukcevich:81 shortest=yes | 6th WCCT");
    EXPECT_EQ(Problem().m_nPlies, 9);
    ASSERT_EQ(Problem().m_vAnswer.size(), 1u);
    EXPECT_EQ(Problem().m_vAnswer[0].from, 21) << "f3";
    EXPECT_EQ(Problem().m_vAnswer[0].to, 38) << "g5";
    DispatchCommand(638); // Ctrl+S
    const std::string file = ReadWholeFile(OpenCollection().m_sPath);
    EXPECT_NE(file.find("\tAnswer:  Nf3-g5\n"), std::string::npos) << file;
    EXPECT_EQ(file.find("Qf7-f3"), std::string::npos) << file;
    UndoEdit();
    ASSERT_EQ(Problem().m_vAnswer.size(), 1u);
    EXPECT_EQ(Problem().m_vAnswer[0].to, 21) << "Qf7-f3 again";

    // Pasted as a mirror, the entry's answer does not fit the mirrored position.
    prompt.SetClipboardText(entry);
    DispatchCommand(134);
    EXPECT_TRUE(Problem().m_vAnswer.empty());
    UndoEdit();

    // A MOVES section is not pasted: the message names its line, and nothing changes.
    prompt.m_Texts.clear();
    SetLanguageId(0);
    prompt.SetClipboardText("#2\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K2R\n\tMOVES: e2-e4\n}");
    DispatchCommand(620);
    SetLanguageId(1);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0],
              "Operacja nie powiodła się:\nClosing bracket expected.\nNierozpoznany wiersz: MOVES: e2-e4");
    ASSERT_EQ(Problem().m_vAnswer.size(), 1u);
    EXPECT_EQ(Problem().m_sDescription, L"two");
}

// Shifting, turning or recolouring the position leaves the old answer behind;
// undo brings it back.
TEST_F(PositionCommands, TransformsDropTheAnswerOfTheOldPosition) {
    OpenBoard("UTF-8\n2 #2\n{\n\tDesc: two\n\tWhite: Ke1, Qf7\n\tBlack: Ka8\n\tAnswer:  Qf7-f3\n}\n");
    const std::pair<const char*, void (*)()> transforms[] = {
        {"shift", [] { ShiftStartPosition(1); }},
        {"rotate", [] { RotateStartPosition(); }},
        {"swap", [] { SwapStartPositionColours(); }},
    };
    for (const auto& [name, transform] : transforms) {
        ASSERT_EQ(Problem().m_vAnswer.size(), 1u) << name;
        transform();
        EXPECT_TRUE(Problem().m_vAnswer.empty()) << name;
        UndoEdit();
        EXPECT_EQ(Problem().m_vAnswer.size(), 1u) << name;
    }
}

// A shift never takes a king off the board: Ctrl+L with the white king on the
// a-file is refused with a message and changes nothing; one that drops other
// men counts them first, and Cancel keeps them. No transform turns a legal
// position into one the file could not give back (a pawn turned onto the
// first rank).
TEST_F(PositionCommands, TransformsKeepTheKingsAndALegalPosition) {
    RegisterWindowCommands();
    OpenBoard("UTF-8\n1 #3\n{\n\tDesc: edge\n\tWhite: Ka2, Rh4, Pc3\n\tBlack: Ke8\n\tAnswer:  Rh4-h8\n}\n");
    const std::vector<uint8_t> start(Problem().GetStartBoard()->m_aBoard, Problem().GetStartBoard()->m_aBoard + 64);
    auto unchanged = [&] {
        return std::memcmp(start.data(), Problem().GetStartBoard()->m_aBoard, 64) == 0 &&
               Problem().m_vAnswer.size() == 1 && UndoEditList.empty() && !HasUnsavedChanges();
    };
    TakeSavedProblemState();
    DispatchCommand(295); // Ctrl+L: the king on a2 would leave the board
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "The shift would take a king off the board: it is not done.");
    EXPECT_EQ(prompt.m_Captions[0], "Information");
    EXPECT_TRUE(unchanged());

    // Right: the rook of h4 would go. Cancel keeps it, OK shifts without it.
    prompt.m_Texts.clear();
    prompt.m_bOk = false;
    DispatchCommand(296);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "Men that the shift takes off the board: 1.\nDo you want to continue?");
    EXPECT_TRUE(unchanged());
    prompt.m_bOk = true;
    DispatchCommand(296);
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[9], 0x41) << "the king on b2";
    EXPECT_EQ(Problem().GetStartBoard()->m_aPieceCounts[CNT_WR], 0);
    UndoEdit();
    EXPECT_EQ(std::memcmp(start.data(), Problem().GetStartBoard()->m_aBoard, 64), 0);

    // A quarter turn would take the pawn of a3 to c8, onto the eighth rank.
    prompt.m_Texts.clear();
    OpenBoard("UTF-8\n1 #3\n{\n\tDesc: pawn\n\tWhite: Kc1, Pa3\n\tBlack: Kf5\n}\n");
    TakeSavedProblemState();
    const std::vector<uint8_t> pawn(Problem().GetStartBoard()->m_aBoard, Problem().GetStartBoard()->m_aBoard + 64);
    DispatchCommand(139); // rotate
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0].rfind("The position after this change would not be legal, so it is not done:\n", 0),
              0u)
        << prompt.m_Texts[0];
    EXPECT_EQ(std::memcmp(pawn.data(), Problem().GetStartBoard()->m_aBoard, 64), 0);
    EXPECT_EQ(Problem().m_sDescription, L"pawn");
    EXPECT_FALSE(HasUnsavedChanges());

    // In Polish and Ukrainian the refusal speaks the user's language.
    OpenBoard("UTF-8\n1 #3\n{\n\tDesc: edge\n\tWhite: Ka2\n\tBlack: Ke8\n}\n");
    prompt.m_Texts.clear();
    SetLanguageId(0);
    DispatchCommand(295);
    SetLanguageId(2);
    DispatchCommand(295);
    SetLanguageId(1);
    ASSERT_EQ(prompt.m_Texts.size(), 2u);
    EXPECT_EQ(prompt.m_Texts[0], "Przesunięcie zdjęłoby króla z szachownicy - nie zostało wykonane.");
    EXPECT_EQ(prompt.m_Texts[1], "Зсув зняв би короля з дошки - його не виконано.");
}

// Text that is neither moves, a position nor a problem entry is refused with
// the entry reader's message; its words never become a description. An
// outside database's entry comes with its position and is read.
TEST_F(PositionCommands, PlainTextIsRefusedAndADatabaseEntryWithItsPositionRead) {
    TakeSavedProblemState();
    const char* plain[] = {"hello world, this is not a chess position!", "Kowalski, Jan\n1999"};
    for (const char* text : plain) {
        prompt.m_Texts.clear();
        Paste(text);
        ASSERT_EQ(prompt.m_Texts.size(), 1u) << text;
        EXPECT_EQ(prompt.m_Texts[0], "Operation failed:\nInvalid chessboard definition") << text;
        EXPECT_EQ(Problem().m_sDescription, L"first") << text;
        EXPECT_FALSE(HasUnsavedChanges()) << text;
        EXPECT_TRUE(UndoEditList.empty()) << text;
    }
    prompt.m_Texts.clear();
    Paste("Kowalski, Jan\n1999\n4k3/8/8/8/8/8/8/4K2R");
    EXPECT_TRUE(prompt.m_Texts.empty()) << prompt.m_Texts.front();
    EXPECT_EQ(Problem().m_sDescription, L"Jan Kowalski, 1999");
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[7], 0x48) << "a rook on h1";
}

TEST_F(PositionCommands, TransformsAskOffTheStartBoardAndRefuseWhileSolving) {
    Paste("1.Qh5");
    ASSERT_NE(GetShownBoard(), Problem().GetStartBoard());
    prompt.m_bOk = false;
    ShiftStartPosition(1);
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[0], 0x48) << "Cancel changes nothing";
    EXPECT_NE(GetShownBoard(), Problem().GetStartBoard());
    prompt.m_bOk = true;
    ShiftStartPosition(1);
    EXPECT_EQ(GetShownBoard(), Problem().GetStartBoard());
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[1], 0x48);

    Problem().m_bIdle = 0;
    RotateStartPosition();
    Problem().m_bIdle = 1;
    EXPECT_EQ(prompt.m_Texts.back(), "Analiza problemu w toku - modyfikacja pozycji nie jest możliwa.");
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[1], 0x48);
    SwapStartPositionColours();
    EXPECT_EQ(Problem().GetStartBoard()->m_aBoard[57], 0x88) << "the rook of b1 is a black rook on b8";
    EXPECT_EQ(Problem().m_sDescription.rfind(L"B&Wh.swapped: ", 0), 0u);
}

TEST(PastedMoveNumbers, AreDropped) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.e4 e5 2.Nf3", "e4 e5 Nf3"},
        {"1. e4 e5 12. Nf3", " e4 e5  Nf3"},
        {"e4 0-0", "e4 0-0"},
        {"1 e4", "e4"},
        {"Qh5", "Qh5"},
    };
    for (const auto& [text, moves] : cases)
        EXPECT_EQ(DropMoveNumbers(text), moves) << text;
}

} // namespace app_shell_editing_position_commands_test
