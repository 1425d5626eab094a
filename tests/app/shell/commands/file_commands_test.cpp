#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>

#include "app/dialogs/find_problems.h"
#include "app/shell/command_dispatch.h"
#include "app/shell/commands/command_table.h"
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/commands/open_boxes.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/startup.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "chess/notation/move_text.h"
#include "platform/text_encoding.h"
#include "problems/collection_file.h"
#include "problems/problem.h"
#include "services/options.h"
#include "support/answering_prompt.h"
#include "support/start_folder_fixture.h"
#include "support/temp_dir.h"

namespace app_shell_commands_file_commands_test {

using namespace shell;

// One collection entry: id, number of moves and the two sides' men.
std::string Entry(int id, int moves, const std::string& white, const std::string& black,
                  const std::string& extra = "") {
    return std::to_string(id) + " #" + std::to_string(moves) + "\n{\n\tDesc: problem " + std::to_string(id) +
           "\n\tWhite: " + white + "\n\tBlack: " + black + "\n" + extra + "}\n";
}

struct FileCommands : StartFolderTest {
    AnsweringPrompt prompt;
    std::string path;
    void SetUp() override {
        StartFolderTest::SetUp();
        path = OpenFolderFile("open.cp", "UTF-8\n" + Entry(1, 2, "Ke1, Qd1", "Ke8") +
                                             Entry(2, 3, "Ke1, Rh1", "Ke8") + Entry(3, 2, "Ke1, Bc1", "Ke8"));
        prompt.m_Texts.clear();
        prompt.m_Captions.clear();
    }
    size_t ProblemCount() { return OpenCollection().m_mapProblems.size(); }
    // Runs `command` on `file` with its question whether to keep the changes
    // answered No, then Yes: each time its one message is `message` and
    // problem 1 stays current; No leaves the three problems, Yes `kept`.
    void AnswerNoThenYes(void (*command)(), const std::string& file, const std::string& message,
                         size_t kept) {
        for (bool keep : {false, true}) {
            prompt.m_Texts.clear();
            prompt.m_Paths.push_back(file);
            prompt.m_bAnswer = keep;
            command();
            ASSERT_EQ(prompt.m_Texts.size(), 1u);
            EXPECT_EQ(prompt.m_Texts[0], message);
            EXPECT_EQ(ProblemCount(), keep ? kept : 3u);
            EXPECT_EQ(CurrentProblemId.load(), 1u);
        }
    }
};

TEST_F(FileCommands, OpenShowsTheFirstProblemAndAnEmptyFileGivesTheDefaultProblem) {
    ASSERT_EQ(ProblemCount(), 3u);
    EXPECT_EQ(CurrentProblemId.load(), 1u);
    EXPECT_EQ(GetShownBoard(), CurrentProblem()->GetStartBoard());
    EXPECT_FALSE(HasUnsavedChanges());
    EXPECT_TRUE(NavigationHistory.empty()); // the open commands enter nothing

    // A file without problems cannot be read: its error, and the open file stays.
    const std::string empty = dir.File("empty.cp");
    for (const char* text : {"", "UTF-8\n"}) {
        WriteWholeFile(empty, text);
        prompt.m_Texts.clear();
        OpenProblemFile(empty, false);
        ASSERT_EQ(prompt.m_Texts.size(), 1u);
        ASSERT_EQ(ProblemCount(), 3u);
        EXPECT_EQ(OpenCollection().m_sPath, path);
    }
    // The find's text belongs to the file left.
    dialogs::FindDialogCriteria().m_sText = "problem 2";
    OpenProblemFile(path, false);
    EXPECT_EQ(dialogs::FindDialogCriteria().m_sText, "");
    // A program started on a file it cannot read has one problem (kings e1, e8) and no path.
    LoadFirstCollection(dir.Path());
    ASSERT_EQ(ProblemCount(), 1u);
    EXPECT_TRUE(OpenCollection().m_sPath.empty());
    EXPECT_EQ(CurrentProblem()->GetStartBoard()->m_aBoard[4], 0x41);
    EXPECT_EQ(CurrentProblem()->GetStartBoard()->m_aBoard[60], 0x81);
    EXPECT_TRUE(bSetupMode.load());

    // Its first save goes through the save dialog; cancelling it writes nothing
    // and is no failed write.
    CurrentProblem()->m_sDescription = L"edited";
    EXPECT_EQ(SaveProblemFile(), TSaveResult::Declined);
    EXPECT_EQ(prompt.m_DialogExtensions.back(), "cp");
    prompt.m_Paths.push_back(dir.File("chosen.cp"));
    EXPECT_EQ(SaveProblemFile(), TSaveResult::Saved);
    EXPECT_EQ(OpenCollection().m_sPath, dir.File("chosen.cp"));
    EXPECT_NE(ReadWholeFile(dir.File("chosen.cp")).find("edited"), std::string::npos);
    EXPECT_FALSE(HasUnsavedChanges());
}

// Answering No to the duplicate question writes nothing, and the action that
// asked to save must not go on as if the edits were kept.
TEST_F(FileCommands, DeclinedSaveOfADuplicatePositionCancelsTheAction) {
    const std::string before = ReadWholeFile(path);
    std::memcpy(CurrentProblem()->GetStartBoard()->m_aBoard,
                OpenCollection().m_mapProblems[3]->GetStartBoard()->m_aBoard, 64);
    ASSERT_TRUE(HasUnsavedChanges());
    prompt.m_nThreeWay = platform::Answer::Yes; // save them
    prompt.m_bAnswer = false;                   // ... but not a duplicate
    EXPECT_EQ(AskToSaveChanges(false), kCancelled);
    ASSERT_EQ(prompt.m_Texts.size(), 2u);
    EXPECT_NE(prompt.m_Texts[1].find(
                  "The same position already exists in this file as the following problem:\n3. #2"),
              std::string::npos);
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_TRUE(HasUnsavedChanges());
    for (const std::string& text : prompt.m_Texts)
        EXPECT_EQ(text.find("Error saving to file"), std::string::npos);

    // A navigation that asked stays on the problem, its edits still there.
    GoToProblem(1, false, true, true);
    EXPECT_EQ(CurrentProblemId.load(), 1u);
    EXPECT_TRUE(HasUnsavedChanges());
}

TEST_F(FileCommands, SaveQuestionAnswers) {
    struct Case {
        platform::Answer answer;
        int result;
        bool unsavedAfter;
        const char* description;
    };
    const Case cases[] = {
        {platform::Answer::Cancel, kCancelled, true, "edited"},
        {platform::Answer::No, kGoOn, false, "problem 1"}, // reverted to the saved text
        {platform::Answer::Yes, kGoOn, false, "edited"},   // written
    };
    for (const Case& c : cases) {
        CurrentProblem()->m_sDescription = L"edited";
        prompt.m_nThreeWay = c.answer;
        EXPECT_EQ(AskToSaveChanges(false), c.result);
        EXPECT_EQ(HasUnsavedChanges(), c.unsavedAfter);
        EXPECT_EQ(CurrentProblem()->m_sDescription, platform::Utf8ToWide(c.description));
        if (c.answer == platform::Answer::No) {
            TakeSavedProblemState(); // what the revert left is the saved state again
            EXPECT_FALSE(HasUnsavedChanges());
        }
    }
    EXPECT_NE(ReadWholeFile(path).find("Description: edited"), std::string::npos);
    // While a regression test runs there is no question: the changes go.
    prompt.m_Texts.clear();
    CurrentProblem()->m_sDescription = L"again";
    g_bRegressionRunning = true;
    EXPECT_EQ(AskToSaveChanges(false), kGoOn);
    g_bRegressionRunning = false;
    EXPECT_TRUE(prompt.m_Texts.empty());
    EXPECT_EQ(CurrentProblem()->m_sDescription, L"edited");
}

// A paste over a problem that the user leaves without saving puts the
// problem back whole, the file's answer of its position with it: a later
// save of another problem writes that entry unchanged.
TEST_F(FileCommands, ALeftUnsavedPasteKeepsTheAnswerForTheNextSave) {
    path = OpenFolderFile("answer.cp", "UTF-8\n" + Entry(1, 2, "Ke1, Qd1", "Ke8") +
                                           Entry(2, 1, "Kg6, Qa1", "Kh8", "\tAnswer:  Qa1-a8\n") +
                                           Entry(3, 2, "Ke1, Bc1", "Ke8"));
    RegisterWindowCommands();
    DispatchCommand(638); // Ctrl+S: the file as the program writes it
    const std::string saved = ReadWholeFile(path);
    auto entry = [](const std::string& file, int id) {
        const size_t from = file.find("\n" + std::to_string(id) + " #");
        return from == std::string::npos ? std::string() : file.substr(from, file.find("}\n", from) - from);
    };
    ASSERT_NE(entry(saved, 2).find("\tAnswer:  Qa1-a8\n"), std::string::npos) << saved;

    DispatchCommand(145); // Ctrl+Shift+Right: problem 2
    platform::Ui().SetClipboardText("8/8/8/4k3/8/8/8/4K2R w K - 0 1");
    DispatchCommand(620); // Ctrl+V
    ASSERT_EQ(CurrentProblem()->GetStartBoard()->m_aBoard[7], 0x48) << "the pasted rook on h1";
    prompt.m_nThreeWay = platform::Answer::No;
    DispatchCommand(145); // left, its changes not saved
    ASSERT_EQ(CurrentProblemId.load(), 3u);
    EXPECT_EQ(ReadWholeFile(path), saved);

    platform::Ui().SetClipboardText("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    DispatchCommand(620);
    DispatchCommand(638);
    const std::string written = ReadWholeFile(path);
    EXPECT_NE(entry(written, 3), entry(saved, 3)) << "problem 3 was saved with its new position";
    EXPECT_EQ(entry(written, 2), entry(saved, 2));
    EXPECT_EQ(entry(written, 1), entry(saved, 1));
}

// No to saving a new problem removes it; a problem asked for by its number
// is still reached, a step by direction ends on the last problem the removal
// showed.
TEST_F(FileCommands, DiscardingANewProblemRemovesItBeforeTheAction) {
    NewProblem();
    ASSERT_EQ(ProblemCount(), 4u);
    EXPECT_EQ(CurrentProblemId.load(), 4u);
    EXPECT_TRUE(HasUnsavedChanges());
    prompt.m_nThreeWay = platform::Answer::No;
    GoToProblem(1, true, true, true);
    EXPECT_EQ(ProblemCount(), 3u);
    EXPECT_EQ(CurrentProblemId.load(), 1u); // the target, not the last problem
    EXPECT_EQ(std::count(NavigationHistory.begin(), NavigationHistory.end(), 4u), 0);
    NewProblem();
    GoToProblem(1, false, true, true); // next
    EXPECT_EQ(ProblemCount(), 3u);
    EXPECT_EQ(CurrentProblemId.load(), 3u);
}

TEST_F(FileCommands, AppendingListsStipulationDifferencesAndAddsOnlyNewPositions) {
    // Identical problems: nothing appended, an information box.
    const std::string same = dir.File("same.cp");
    WriteWholeFile(same, "UTF-8\n" + Entry(7, 2, "Ke1, Qd1", "Ke8") + Entry(8, 3, "Ke1, Rh1", "Ke8"));
    prompt.m_Paths.push_back(same);
    AppendProblemsFromFile();
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "Appended problems: 0\nAlready in this file (the same start position): 2");
    EXPECT_EQ(prompt.m_Captions[0], "Information");
    EXPECT_EQ(ProblemCount(), 3u);
    SetLanguageId(2);
    prompt.m_Paths.push_back(same);
    AppendProblemsFromFile();
    EXPECT_EQ(prompt.m_Texts.back(), "Додані проблеми: 0\nУже є в цьому файлі (та сама початкова позиція): 2");
    SetLanguageId(1);
    prompt.m_Texts.erase(prompt.m_Texts.begin() + 1, prompt.m_Texts.end());
    prompt.m_Captions.erase(prompt.m_Captions.begin() + 1, prompt.m_Captions.end());

    // One position under another stipulation, one new: the question; No takes the new one out again.
    const std::string other = dir.File("other.cp");
    WriteWholeFile(other, "UTF-8\n" + Entry(1, 4, "Ke1, Rh1", "Ke8") + Entry(2, 2, "Ke1, Nb1", "Ke8"));
    ASSERT_NO_FATAL_FAILURE(AnswerNoThenYes(
        &AppendProblemsFromFile, other,
        "Appended problems: 1\nAlready in this file (the same start position): 1"
        "\nMoreover some problems differ only by stipulation (#n): \n2 #3 vs. #4"
        "\n\nDo you want to save changes? (select 'No' to reject them)",
        4u));
    TProblemCollection written;
    LoadProblemFile(path, written, false);
    ASSERT_EQ(written.m_mapProblems.size(), 4u);
    EXPECT_EQ(written.m_mapProblems[4]->GetStartBoard()->m_aBoard[1], 0x40 | 16); // the knight on b1

    // A file that cannot be read: its error, nothing changes.
    prompt.m_Texts.clear();
    prompt.m_Captions.clear();
    prompt.m_Paths.push_back(dir.File("missing.cp"));
    AppendProblemsFromFile();
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Captions[0], "An error occurred");
    EXPECT_EQ(ProblemCount(), 4u);
}

// The menus as the window has them: refreshing them asks for the current problem.
struct MenuView : IMenuView {
    void SetCommandLabel(int, int, const std::string&) override {}
    void SetPopupLabel(int, const std::string&) override {}
    void CheckCommand(int, bool) override {}
    void SetTooltipTitle(int, const std::string&) override {}
    void EnableCommand(int, bool) override {}
};

TEST_F(FileCommands, RemovingKeepsTheCurrentProblemAndPutsBackOnNo) {
    // With the window's menus, the refresh after the problems go back runs too.
    MenuView menus;
    SetMenuView(&menus);
    g_bStartupDone = true;
    struct Restore {
        ~Restore() {
            g_bStartupDone = false;
            SetMenuView(nullptr);
        }
    } restore;
    const std::string other = dir.File("other.cp");
    WriteWholeFile(other, "UTF-8\n" + Entry(5, 2, "Ke1, Qd1", "Ke8") + Entry(6, 2, "Ke1, Bc1", "Ke8"));
    ASSERT_NO_FATAL_FAILURE(
        AnswerNoThenYes(&RemoveProblemsFoundInFile, other,
                        "Removed problems: 1\nWarning: the current problem cannot be removed."
                        "\n\nDo you want to save changes? (select 'No' to reject them)",
                        2u));
    TProblemCollection written;
    LoadProblemFile(path, written, false);
    EXPECT_EQ(written.m_mapProblems.size(), 2u);
    EXPECT_EQ(written.m_mapProblems.count(3), 0u);
}

TEST_F(FileCommands, TagSetOfAnotherFile) {
    prompt.m_Paths.push_back(dir.File("missing.cp"));
    AppendTagSetFromFile();
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Captions[0], "Information");
    EXPECT_EQ(prompt.m_Texts[0], "Error reading file.");

    const std::string tags = dir.File("tags.cp");
    WriteWholeFile(tags,
                   "UTF-8\n//#TAGS\n//#Zugzwang\n//#Bristol\nnot a tag\n//#ignored\n//#TAGS\n//#Mansfield\n");
    prompt.m_Paths.push_back(tags);
    CollectionTagSet.clear();
    AppendTagSetFromFile();
    EXPECT_EQ(CollectionTagSet, (std::set<std::wstring>{L"Bristol", L"Mansfield", L"Zugzwang"}));
    EXPECT_TRUE(CurrentProblem()->m_mapTags->empty());
}

TEST_F(FileCommands, ReloadOfAnEmptiedFileKeepsTheProblemsAsUnsaved) {
    dialogs::FindResults().m_Matches = {1, 2};
    dialogs::FindResults().m_nSimilarState = 2;
    WriteWholeFile(path, "");
    ReloadProblemFile();
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "File cannot be empty.");
    EXPECT_EQ(ProblemCount(), 3u);
    EXPECT_TRUE(HasUnsavedChanges());
    // The last search's state goes before the reading, whatever the reading gives.
    EXPECT_TRUE(dialogs::FindResults().m_Matches.empty());
    EXPECT_EQ(dialogs::FindResults().m_nSimilarState, 0);
}

// Ctrl+O of a file that cannot be read leaves the open collection as it was:
// its problems, the problem shown, its path, and an unsaved edit, asked about
// by nothing and still unsaved.
TEST_F(FileCommands, AFailedOpenKeepsTheOpenCollectionWithItsEdits) {
    GoToProblem(2, true, true, true);
    CurrentProblem()->m_sDescription = L"unsaved edit";
    const std::string saved = ReadWholeFile(path);
    const std::string corrupt = dir.File("corrupt.cp");
    WriteWholeFile(corrupt, "UTF-8\n5 #2\n{\n\tWhite: Ke1, Zz9\n");
    const std::string folder = dir.File("folder.cp");
    std::filesystem::create_directory(folder);
    for (const std::string& bad : {corrupt, folder, dir.File("missing.cp")}) {
        prompt.m_Texts.clear();
        prompt.m_Paths.push_back(bad);
        OpenProblemFile("", false);
        ASSERT_EQ(prompt.m_Texts.size(), 1u) << bad << ": only the error, no save question";
        EXPECT_EQ(prompt.m_Captions.back(), "An error occurred");
        EXPECT_EQ(GetStatusText(), "Error opening file");
        ASSERT_EQ(ProblemCount(), 3u) << bad;
        EXPECT_EQ(OpenCollection().m_sPath, path);
        EXPECT_EQ(CurrentProblemId.load(), 2u);
        EXPECT_EQ(GetShownBoard(), CurrentProblem()->GetStartBoard());
        EXPECT_EQ(CurrentProblem()->m_sDescription, L"unsaved edit");
        EXPECT_TRUE(HasUnsavedChanges());
        EXPECT_EQ(ReadWholeFile(path), saved);
    }
    // A readable file asks about the edit once it has been read; Cancel keeps everything.
    const std::string other = dir.File("other.cp");
    WriteWholeFile(other, "UTF-8\n" + Entry(7, 2, "Ke1, Qd1", "Ke8"));
    prompt.m_Texts.clear();
    prompt.m_nThreeWay = platform::Answer::Cancel;
    OpenProblemFile(other, false);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_NE(prompt.m_Texts[0].find("There are changes in the current problem."), std::string::npos);
    EXPECT_EQ(ProblemCount(), 3u);
    EXPECT_EQ(CurrentProblem()->m_sDescription, L"unsaved edit");
    // Yes on reopening the same file saves the edit and opens what was saved.
    prompt.m_nThreeWay = platform::Answer::Yes;
    OpenProblemFile(path, false);
    ASSERT_EQ(ProblemCount(), 3u);
    EXPECT_EQ(OpenCollection().m_mapProblems.at(2)->m_sDescription, L"unsaved edit");
    EXPECT_FALSE(HasUnsavedChanges());
}

TEST_F(FileCommands, NewFileGetsTheTemplateAndOpeningCancelledChangesNothing) {
    OpenProblemFile("", false); // the dialog is cancelled
    EXPECT_EQ(OpenCollection().m_sPath, path);
    const std::string fresh = dir.File("fresh.cp");
    prompt.m_Paths.push_back(fresh);
    NewProblemFile();
    EXPECT_EQ(OpenCollection().m_sPath, fresh);
    ASSERT_EQ(ProblemCount(), 1u);
    EXPECT_EQ(GetStipulationText(*CurrentProblem()), "#2");
    EXPECT_NE(GetStatusText().find("1 chess problem"), std::string::npos);
}

// The questions answered Yes / No are answered from a queue, in order (No once it is empty).
struct QueuedPrompt : AnsweringPrompt {
    std::deque<bool> m_YesNo;
    bool AskYesNo(const std::string& caption, const std::string& text) override {
        ShowMessage(caption, text, platform::MessageKind::Question);
        if (m_YesNo.empty()) return false;
        const bool answer = m_YesNo.front();
        m_YesNo.pop_front();
        return answer;
    }
};

size_t CountTexts(const std::vector<std::string>& texts, const std::string& part) {
    return size_t(std::count_if(texts.begin(), texts.end(),
                                [&](const std::string& text) { return text.find(part) != std::string::npos; }));
}

// A duplicate position declined in Save As writes nothing, shows no error and
// leaves the collection on the file it came from; saving a collection without
// a path asks about the duplicate once, before the save dialog.
TEST_F(FileCommands, DeclinedDuplicateInSaveAsKeepsThePathAndShowsNoError) {
    QueuedPrompt queued; // replaces the fixture's services while it lives
    const std::string before = ReadWholeFile(path);
    std::memcpy(CurrentProblem()->GetStartBoard()->m_aBoard,
                OpenCollection().m_mapProblems[3]->GetStartBoard()->m_aBoard, 64);
    const std::string chosen = dir.File("chosen.cp");
    queued.m_Paths.push_back(chosen);
    queued.m_YesNo = {false}; // not a duplicate
    SaveProblemFileAs();
    EXPECT_EQ(OpenCollection().m_sPath, path);
    EXPECT_FALSE(std::filesystem::exists(chosen));
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_TRUE(HasUnsavedChanges());
    EXPECT_EQ(CountTexts(queued.m_Texts, "Error"), 0u);

    // No path: Yes to saving, Yes to the duplicate, the dialog, and the file written.
    SetProblemFilePath("");
    queued.m_Texts.clear();
    queued.m_Paths.push_back(chosen);
    queued.m_nThreeWay = platform::Answer::Yes;
    queued.m_YesNo = {true, false};
    EXPECT_EQ(AskToSaveChanges(false), kGoOn);
    EXPECT_EQ(CountTexts(queued.m_Texts, "The same position already exists"), 1u);
    EXPECT_EQ(CountTexts(queued.m_Texts, "Error saving to file"), 0u);
    EXPECT_EQ(OpenCollection().m_sPath, chosen);
    EXPECT_TRUE(std::filesystem::exists(chosen));
    EXPECT_FALSE(HasUnsavedChanges());
    // A cancelled save dialog is no failed write either: the action stops, without an error box.
    SetProblemFilePath("");
    CurrentProblem()->m_sDescription = L"edited";
    queued.m_Texts.clear();
    queued.m_YesNo = {true};
    EXPECT_EQ(AskToSaveChanges(false), kCancelled);
    EXPECT_EQ(CountTexts(queued.m_Texts, "Error"), 0u);
    EXPECT_TRUE(HasUnsavedChanges());
}

// Save As onto a file that is there asks first: No leaves that file byte for
// byte and the collection on its own path; Yes replaces it and moves there.
TEST_F(FileCommands, SaveAsOntoAnExistingFileAsksBeforeReplacingIt) {
    RegisterWindowCommands();
    QueuedPrompt queued;
    const std::string other = dir.File("other.cp");
    const std::string otherText = "UTF-8\n" + Entry(5, 2, "Ke1, Qd1", "Ke8");
    WriteWholeFile(other, otherText);
    CurrentProblem()->m_sDescription = L"edited";
    for (const bool replace : {false, true}) {
        queued.m_Texts.clear();
        queued.m_Paths.push_back(other);
        queued.m_YesNo = {replace};
        DispatchCommand(124); // File, Save As
        ASSERT_EQ(queued.m_Texts.size(), 1u);
        EXPECT_EQ(queued.m_Texts[0], "The file " + other + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(queued.m_Captions.back(), "Question");
        if (!replace) {
            EXPECT_EQ(ReadWholeFile(other), otherText);
            EXPECT_EQ(OpenCollection().m_sPath, path);
            EXPECT_TRUE(HasUnsavedChanges());
        } else {
            EXPECT_NE(ReadWholeFile(other).find("Description: edited"), std::string::npos);
            EXPECT_EQ(OpenCollection().m_sPath, other);
            EXPECT_FALSE(HasUnsavedChanges());
        }
    }
    // A new file is written without a question, and so is the file chosen
    // after Yes to the save question of a collection without a path.
    queued.m_Texts.clear();
    queued.m_Paths.push_back(dir.File("fresh.cp"));
    DispatchCommand(124);
    EXPECT_TRUE(queued.m_Texts.empty());
    EXPECT_TRUE(std::filesystem::exists(dir.File("fresh.cp")));
    // Polish: the question in the user's language.
    SetLanguageId(0);
    queued.m_Paths.push_back(other);
    queued.m_YesNo = {false};
    DispatchCommand(124);
    EXPECT_EQ(queued.m_Texts.back(), "Plik " + other + " już istnieje.\nCzy chcesz go zastąpić?");
    SetLanguageId(1);
}

// An edit box left open over a problem that was saved or reverted would later
// put its text, or the text it found, into that problem: both close unheard.
TEST_F(FileCommands, SaveAndRevertCloseTheEditBoxesWithoutTheirHandlers) {
    const std::string variantFile = dir.File("variant.cp");
    WriteWholeFile(variantFile, "UTF-8\n1 #2\n//!VARIANTS\n//!{Main variant} Qd1-d7[first]\n//!ENDVARIANTS\n"
                                "{\n\tDesc: problem 1\n\tWhite: Ke1, Qd1\n\tBlack: Ke8\n}\n");
    OpenProblemFile(variantFile, false);
    ASSERT_EQ(ProblemCount(), 1u);
    ShowDescriptionEdit();
    UpdateDescriptionFromEdit(L"typed");
    ASSERT_TRUE(IsBoxOpen(TEditBox::Description));
    ASSERT_EQ(SaveProblemFile(), TSaveResult::Saved);
    EXPECT_FALSE(IsBoxOpen(TEditBox::Description));
    EXPECT_FALSE(CancelOpenBoxes()); // Escape finds no box to give back "problem 1"
    EXPECT_EQ(CurrentProblem()->m_sDescription, L"typed");
    EXPECT_FALSE(HasUnsavedChanges());

    // The comment box of a variant entry, over a revert that replaces the variants.
    TProblemVariant& main = CurrentProblem()->m_mapVariants.begin()->second;
    ASSERT_FALSE(main.m_vMoves.empty());
    EditedCommentEntry = &main.m_vMoves[0];
    ShowCommentEdit();
    UpdateCommentFromEdit(L"second");
    ShowDescriptionEdit();
    UpdateDescriptionFromEdit(L"typed again");
    ASSERT_TRUE(HasUnsavedChanges());
    prompt.m_nThreeWay = platform::Answer::No;
    EXPECT_EQ(AskToSaveChanges(false), kGoOn);
    EXPECT_FALSE(IsBoxOpen(TEditBox::Description));
    EXPECT_FALSE(IsBoxOpen(TEditBox::Comment));
    EXPECT_EQ(EditedCommentEntry, nullptr);
    EXPECT_FALSE(CommitOpenBoxes());
    EXPECT_EQ(CurrentProblem()->m_sDescription, L"typed");
    EXPECT_EQ(CurrentProblem()->m_mapVariants.begin()->second.m_vMoves[0].m_sComment, L"first");
    EXPECT_FALSE(HasUnsavedChanges());
}

// The new-file command asks about the current edits before it writes the
// template: Cancel leaves every file, and the open collection, as they were.
TEST_F(FileCommands, NewFileAsksAboutTheEditsBeforeTheTemplateIsWritten) {
    const std::string kept = dir.File("kept.cp");
    const std::string keptText = "UTF-8\n" + Entry(5, 2, "Ke1, Qd1", "Ke8");
    WriteWholeFile(kept, keptText);
    CurrentProblem()->m_sDescription = L"unsaved edit";
    prompt.m_nThreeWay = platform::Answer::Cancel;
    prompt.m_bAnswer = true; // the file may be replaced
    for (const std::string& chosen : {kept, dir.File("fresh.cp")}) {
        prompt.m_Texts.clear();
        prompt.m_Paths.push_back(chosen);
        NewProblemFile();
        EXPECT_EQ(CountTexts(prompt.m_Texts, "already exists"), 0u) << chosen;
        EXPECT_EQ(CountTexts(prompt.m_Texts, "There are changes in the current problem."), 1u) << chosen;
        EXPECT_EQ(OpenCollection().m_sPath, path);
        EXPECT_EQ(ProblemCount(), 3u);
        EXPECT_EQ(CurrentProblem()->m_sDescription, L"unsaved edit");
    }
    EXPECT_EQ(ReadWholeFile(kept), keptText);
    EXPECT_FALSE(std::filesystem::exists(dir.File("fresh.cp")));
    // Yes to both: the edit saved, the file replaced by the template and opened.
    prompt.m_nThreeWay = platform::Answer::Yes;
    prompt.m_Paths.push_back(kept);
    NewProblemFile();
    EXPECT_NE(ReadWholeFile(path).find("Description: unsaved edit"), std::string::npos);
    EXPECT_EQ(OpenCollection().m_sPath, kept);
    ASSERT_EQ(ProblemCount(), 1u);
    EXPECT_EQ(CurrentProblem()->GetStartBoard()->m_aBoard[3], 0); // the template's kings alone
}

// Discarding a new problem shows the last one as an opened problem is shown:
// a game's played position checked anew, and the enlarged layout fitted again.
TEST_F(FileCommands, DiscardedNewProblemShowsTheLastOneWhole) {
    TChessProblem& last = *OpenCollection().m_mapProblems[3];
    last.m_nType = 4;
    last.EnsureSearchData();
    TChessboard* played = PlayMoveList(last.GetStartBoard(), "Bc1-d2");
    ASSERT_NE(played, nullptr);
    played->m_nHeuristics = 0x10; // what a solve left; a check of the position clears it
    last.m_pCurrentNode = played;
    int refits = 0;
    PointerActions().RefitWindow = [&] { ++refits; };
    g_bProgressPanelEnlarged = true;
    NewProblem();
    refits = 0;
    prompt.m_nThreeWay = platform::Answer::No;
    GoToProblem(-1, false, true, true); // previous: the removal's own problem is the answer
    EXPECT_EQ(CurrentProblemId.load(), 3u);
    EXPECT_EQ(GetShownBoard(), played);
    EXPECT_EQ(played->m_nHeuristics, 0u);
    EXPECT_EQ(refits, 1);
    g_bProgressPanelEnlarged = false;
    PointerActions().RefitWindow = nullptr;
}

std::vector<std::string> g_Titles;
void RecordTitle(const std::string& title) { g_Titles.push_back(title); }

// While a file is read the title names no file; it names the file opened, or
// again the open one when the reading failed.
TEST_F(FileCommands, TheTitleNamesNoFileWhileOneIsRead) {
    SetWindowTitleHook(&RecordTitle);
    g_Titles.clear();
    const std::string other = dir.File("other.cp");
    WriteWholeFile(other, "UTF-8\n" + Entry(7, 2, "Ke1, Qd1", "Ke8"));
    OpenProblemFile(other, false);
    EXPECT_EQ(g_Titles, (std::vector<std::string>{"", other}));
    g_Titles.clear();
    OpenProblemFile(dir.File("missing.cp"), false);
    EXPECT_EQ(g_Titles, (std::vector<std::string>{"", other}));
    SetWindowTitleHook(nullptr);
}

// A save onto a read-only collection says why it failed, in the user's
// language, and leaves the file as it was.
TEST_F(FileCommands, ASaveOntoAReadOnlyFileSaysWhy) {
    RegisterWindowCommands();
    const std::string before = ReadWholeFile(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    CurrentProblem()->m_sDescription = L"edited";
    DispatchCommand(638); // Ctrl+S
    ASSERT_FALSE(prompt.m_Texts.empty());
    EXPECT_EQ(prompt.m_Texts.back(), "Error writing to file:\n" + path +
                                         "\n\nThe file is read-only, or you may not write it; it is left as it was.");
    SetLanguageId(0);
    DispatchCommand(638);
    EXPECT_EQ(prompt.m_Texts.back(), "Błąd zapisu do pliku:\n" + path +
                                         "\n\nPlik jest tylko do odczytu albo nie masz prawa go zapisać; pozostaje bez zmian.");
    SetLanguageId(1);
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_TRUE(HasUnsavedChanges());
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A Save As that cannot write names the file that failed and leaves the
// collection on its own file: Ctrl+S and the close's Yes write there.
TEST_F(FileCommands, AFailedSaveAsKeepsTheOpenFile) {
    RegisterWindowCommands();
    g_Titles.clear();
    SetWindowTitleHook(&RecordTitle);
    const std::string failing = dir.File("no such folder/saved.cp");
    CurrentProblem()->m_sDescription = L"edited";
    prompt.m_Paths.push_back(failing);
    DispatchCommand(124); // File, Save As
    ASSERT_FALSE(prompt.m_Texts.empty());
    EXPECT_EQ(prompt.m_Texts.back(), "Error writing to file:\n" + failing + "\n\nThe file's folder does not exist.");
    EXPECT_EQ(OpenCollection().m_sPath, path);
    EXPECT_TRUE(g_Titles.empty()) << g_Titles.back();
    EXPECT_TRUE(HasUnsavedChanges());
    DispatchCommand(638); // Ctrl+S
    EXPECT_NE(ReadWholeFile(path).find("Description: edited"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(failing));
    CurrentProblem()->m_sDescription = L"edited again";
    prompt.m_nThreeWay = platform::Answer::Yes;
    EXPECT_TRUE(CanCloseProgram());
    EXPECT_NE(ReadWholeFile(path).find("Description: edited again"), std::string::npos);
    SetWindowTitleHook(nullptr);
}

} // namespace app_shell_commands_file_commands_test
