#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "app/dialogs/find_problems.h"
#include "app/shell/command_dispatch.h"
#include "app/shell/commands/command_table.h"
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/texts.h"
#include "chess/notation/move.h"
#include "platform/text_encoding.h"
#include "problems/collection_file.h"
#include "problems/entry_writer.h"
#include "problems/problem.h"
#include "services/options.h"
#include "support/answering_prompt.h"
#include "support/dialog_script.h"
#include "support/temp_dir.h"

namespace app_dialogs_find_problems_test {

using namespace dialogs;

// A collection of seven problems (ids 1 to 7) and an eighth with a different
// position; descriptions and tags to search for.
struct FindProblems : ::testing::Test {
    TempDir dir;
    AnsweringPrompt prompt;
    std::string savedStart = GetStartDirectory();
    std::string savedWorking = std::filesystem::current_path().string();
    void SetUp() override {
        shell::ResetWindowState();
        SetStartDirectory(dir.Path());
        std::filesystem::current_path(dir.Path()); // the search writes its logs here
        SetLanguageId(1);
        std::string text = "UTF-8\n";
        for (int id = 1; id <= 7; ++id)
            text += std::to_string(id) + " #" + std::to_string(id + 1) + "\n" +
                    (id == 3 ? "//#TAGS\n//#miniature\n" : "") + "{\n\tDescription: " +
                    (id % 2 ? "Rook MATE study " : "queen mate ") + std::to_string(id) +
                    "\n\tW: Kc1, Rh1, Bf1, b2\n\tB: Ka8, a7\n}\n";
        text += "9 #3\n{\n\tDescription: other\n\tW: Ke1, Qd1\n\tB: Ke8\n}\n";
        WriteWholeFile(dir.File("find.cp"), text);
        shell::OpenProblemFile(dir.File("find.cp"), false);
        shell::RegisterWindowCommands();
        prompt.m_Texts.clear();
        FindDialogCriteria() = TFindCriteria();
    }
    void TearDown() override {
        std::filesystem::current_path(savedWorking);
        shell::CloseProblemFileWatch();
        shell::ResetWindowState();
        SetStartDirectory(savedStart);
        FindResults() = TFindResults();
        FindDialogCriteria() = TFindCriteria();
    }
    std::set<int32_t> Search(const TFindCriteria& criteria) {
        g_bFindRunning = true;
        SearchProblems(criteria);
        g_bFindRunning = false;
        return FindResults().m_Matches;
    }
};

TEST_F(FindProblems, DescriptionTextCaseAndRegularExpression) {
    TFindCriteria c;
    c.m_sText = "mate";
    EXPECT_EQ(Search(c), (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    c.m_bCaseSensitive = true;
    EXPECT_EQ(Search(c), (std::set<int32_t>{2, 4, 6}));
    c.m_sText = "^queen mate [46]$";
    c.m_bRegex = true;
    EXPECT_EQ(Search(c), (std::set<int32_t>{4, 6}));
    c.m_sText = "([";
    EXPECT_THROW(Search(c), std::regex_error);
    EXPECT_TRUE(FindResults().m_Matches.empty());
    ASSERT_FALSE(FindResults().m_CriteriaLines.empty());
    // The pattern failed before any problem was visited: the lines of the last search stay.
    EXPECT_EQ(FindResults().m_CriteriaLines[0],
              "Search for problems by FEN or with description containing: ^queen mate [46]$");
}

TEST_F(FindProblems, StipulationTagsAndCounts) {
    TFindCriteria c;
    c.m_nStipulationFrom = c.m_nStipulationTo = 5;
    EXPECT_EQ(Search(c), (std::set<int32_t>{4}));
    c = TFindCriteria();
    c.m_Tags = {"miniature"};
    EXPECT_EQ(Search(c), (std::set<int32_t>{3}));
    c = TFindCriteria();
    c.m_aRanges[kRangePawns][0] = 1; // one changed range applies all twelve
    EXPECT_EQ(Search(c).size(), 7u);
    c.m_aRanges[kRangePawns][0] = 0;
    c.m_aRanges[kRangeWhiteMajors][0] = 1;
    c.m_aRanges[kRangeWhiteMajors][1] = 1;
    EXPECT_EQ(Search(c).size(), 8u);
    c.m_aRanges[kRangeBlackPieces][1] = 1; // only problem 9 has a lone black king
    EXPECT_EQ(Search(c), (std::set<int32_t>{9}));
    const auto& lines = FindResults().m_CriteriaLines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Search by num.of black pieces on board: from 1 to 1");
    EXPECT_EQ(lines[1], "Search by num.of white major figures on board: from 1 to 1");
}

TEST_F(FindProblems, ExactPlacementThenSimilarPositions) {
    TFindCriteria c;
    c.m_sText = "k7/p7/8/8/8/8/1P6/2K2B1R w - - 0 1"; // a full FEN is cut to its placement
    EXPECT_EQ(Search(c).size(), 7u);
    EXPECT_EQ(FindResults().m_nSimilarState, 0);
    // Seven pieces: distance 2 is allowed, so a pawn moved one square still matches.
    c.m_sText = "k7/p7/8/8/8/1P6/8/2K2B1R";
    EXPECT_EQ(Search(c).size(), 7u);
    EXPECT_EQ(FindResults().m_nSimilarState, 1);
    c.m_sText = "k7/p7/8/8/8/8/1P6/2K2B1R";
    c.m_bSimilarOnly = true; // the exact copies are left out
    EXPECT_TRUE(Search(c).empty());
    EXPECT_EQ(FindResults().m_CriteriaLines[0], "Similar positions only");
}

TEST_F(FindProblems, StepsThroughSevenMatches) {
    TFindCriteria c;
    c.m_sText = "mate";
    Search(c);
    ASSERT_TRUE(GoToFoundProblem(true, false, false));
    EXPECT_EQ(shell::CurrentProblemId.load(), 1u);
    EXPECT_EQ(shell::GetStatusText(),
              "Found problems that match criteria: 7 (use F3/Shift+F3 to navigate to next/previous matching problem)");
    shell::DispatchCommand(653); // F3
    EXPECT_EQ(shell::CurrentProblemId.load(), 2u);
    EXPECT_EQ(shell::GetStatusText(), "Problem 2 of 7 that match criteria");
    shell::DispatchCommand(673); // Shift+F3
    EXPECT_EQ(shell::CurrentProblemId.load(), 1u);
    EXPECT_EQ(shell::GetStatusText(), "Problem 1 of 7 that match criteria");
    EXPECT_TRUE(shell::MenuCommandStates(shell::CurrentMenuTerms())[158]);
    // Shift+F3 on the first: the box with the criteria and an empty status line.
    EXPECT_FALSE(GoToFoundProblem(false, true, false));
    EXPECT_EQ(prompt.m_Texts.back(),
              "No problem found that matches search criteria\n\n"
              "Search for problems by FEN or with description containing: mate\n");
    EXPECT_EQ(shell::GetStatusText(), "");
    // From a problem that does not match, F3 goes to the nearest match after it.
    shell::GoToProblem(9, true, false, false);
    EXPECT_FALSE(GoToFoundProblem(false, false, false));
    shell::GoToProblem(1, true, false, false);
    // An opened collection empties the results.
    shell::OpenProblemFile(dir.File("find.cp"), false);
    EXPECT_FALSE(shell::MenuCommandStates(shell::CurrentMenuTerms())[158]);
}

// F3 declined by the save question stays on the problem, and its status line
// does not claim the next match.
TEST_F(FindProblems, AStepThatStaysOnTheProblemWritesNoNavigationText) {
    TFindCriteria c;
    c.m_sText = "mate";
    Search(c);
    ASSERT_TRUE(GoToFoundProblem(true, false, false));
    shell::TakeSavedProblemState();
    shell::CurrentProblem()->m_sDescription = L"edited";
    prompt.m_nThreeWay = platform::Answer::Cancel;
    shell::DispatchCommand(653); // F3
    ASSERT_EQ(shell::CurrentProblemId.load(), 1u);
    EXPECT_EQ(shell::GetStatusText().rfind("Problem ", 0), std::string::npos) << shell::GetStatusText();
}

// A new problem that matched and was discarded on the way to the first match:
// the find still reaches that match, and F3 never steps onto the problem gone.
TEST_F(FindProblems, ADiscardedNewProblemLeavesNoEmptyStep) {
    shell::DispatchCommand(636); // Ctrl+N: problem 10, a #2 like problem 1
    ASSERT_EQ(shell::CurrentProblemId.load(), 10u);
    DialogScript script([](TDialogModel& m) {
        m.SetText(744, "2");
        m.SetText(748, "2");
        m.Command(kDialogOk);
    });
    prompt.m_nThreeWay = platform::Answer::No; // "save the changes?": No drops problem 10
    shell::DispatchCommand(630);               // Ctrl+F
    EXPECT_EQ(shell::OpenCollection().m_mapProblems.count(10), 0u);
    ASSERT_EQ(shell::CurrentProblemId.load(), 1u) << "the find's jump was dropped";
    EXPECT_EQ(shell::GetShownBoard(), shell::CurrentProblem()->GetStartBoard());
    EXPECT_EQ(shell::GetStatusText(), "Found problems that match criteria: 1"); // problem 10 is no match now
    shell::DispatchCommand(653); // F3: the only other match is gone
    ASSERT_NE(shell::CurrentProblem(), nullptr);
    EXPECT_EQ(shell::CurrentProblemId.load(), 1u);
    EXPECT_EQ(shell::GetShownBoard(), shell::CurrentProblem()->GetStartBoard());
    EXPECT_EQ(prompt.m_Texts.back().rfind("No problem found that matches search criteria", 0), 0u);
}

// Matches removed by "Remove problems that are present in another file" are
// passed over: Shift+F3 stays on a problem, and the count is of those left.
TEST_F(FindProblems, RemovedMatchesArePassedOver) {
    TFindCriteria c;
    c.m_sText = "mate";
    Search(c);
    ASSERT_TRUE(GoToFoundProblem(true, false, false));
    for (int step = 0; step < 3; ++step)
        shell::DispatchCommand(653);
    ASSERT_EQ(shell::CurrentProblemId.load(), 4u);
    // The other file holds the shared position three times: problems 1 to 3 go.
    std::string other = "UTF-8\n";
    for (int id = 1; id <= 3; ++id)
        other += std::to_string(id) + " #2\n{\n\tW: Kc1, Rh1, Bf1, b2\n\tB: Ka8, a7\n}\n";
    WriteWholeFile(dir.File("other.cp"), other);
    prompt.m_Paths.push_back(dir.File("other.cp"));
    prompt.m_bAnswer = true; // Yes to the summary, Yes to the same position
    shell::DispatchCommand(128);
    ASSERT_EQ(shell::OpenCollection().m_mapProblems.count(3), 0u);
    ASSERT_EQ(shell::CurrentProblemId.load(), 4u);
    shell::DispatchCommand(673); // Shift+F3: the match before 4 is gone
    ASSERT_NE(shell::CurrentProblem(), nullptr);
    EXPECT_EQ(shell::CurrentProblemId.load(), 4u);
    EXPECT_EQ(shell::GetShownBoard(), shell::CurrentProblem()->GetStartBoard());
    EXPECT_EQ(prompt.m_Texts.back().rfind("No problem found that matches search criteria", 0), 0u);
    shell::DispatchCommand(653);
    EXPECT_EQ(shell::CurrentProblemId.load(), 5u);
    EXPECT_EQ(shell::GetStatusText(), "Problem 2 of 4 that match criteria");
}

TEST_F(FindProblems, SimilarPositionsCommandLeavesTheProblemOut) {
    // Problem 9's position occurs once: only similar ones could match, and none is near.
    shell::GoToProblem(9, true, false, false);
    shell::DispatchCommand(207);
    EXPECT_EQ(prompt.m_Texts.back().rfind("No problem found that matches search criteria\n\nSimilar positions only", 0), 0u);
    // From problem 1 the six others with the same placement are similar, not exact: none.
    shell::GoToProblem(1, true, false, false);
    shell::DispatchCommand(207);
    EXPECT_TRUE(FindResults().m_Matches.empty());
}

TEST_F(FindProblems, DialogChecksTheFieldsAndKeepsThem) {
    int runs = 0;
    DialogScript script([&](TDialogModel& m) {
        ++runs;
        if (runs == 1) {
            EXPECT_EQ(m.m_sCaption, "Find");
            EXPECT_EQ(m.Text(744), ""); // defaults show empty
            EXPECT_EQ(m.Text(2), "&Stop");
            m.SetText(748, "301");
            m.Command(1);
            EXPECT_FALSE(m.Ended());
            EXPECT_EQ(prompt.m_Texts.back(), "Improper number of moves\n\nmax = 300");
            m.SetText(748, "65537"); // beyond 16 bits: not taken as 1
            m.Command(1);
            EXPECT_FALSE(m.Ended());
            EXPECT_EQ(prompt.m_Texts.back(), "Improper number of moves\n\nmax = 300");
            m.SetText(748, "");
            m.SetText(744, "0");
            m.Command(1);
            EXPECT_EQ(prompt.m_Texts.back(), "Improper number of moves");
            m.SetText(744, "1");
            m.SetText(754, "2");
            m.Command(1);
            EXPECT_EQ(prompt.m_Texts.back(), "Improper number of pieces on chessboard.");
            m.SetText(754, "");
            m.SetText(794, "3");
            m.SetText(798, "2");
            m.Command(1);
            EXPECT_EQ(prompt.m_Texts.back(), "Improper number of major figures on chessboard.");
            m.SetText(794, "");
            m.SetText(798, "");
            m.SetText(825, "not a fen");
            m.Command(1);
            EXPECT_EQ(prompt.m_Texts.back(), "Improper FEN code.");
            m.SetText(825, "");
            m.SetText(710, "queen");
            m.SetText(744, "1");
            m.SetText(748, " 300");
            m.Command(1);
            EXPECT_EQ(m.Result(), kDialogOk);
        } else {
            EXPECT_EQ(m.Text(710), "queen");
            EXPECT_EQ(m.Text(744), ""); // 1 and 300 show empty again
            EXPECT_EQ(m.Text(748), "");
            m.Command(817); // Reset
            EXPECT_EQ(m.Text(710), "");
            m.Command(2);
            EXPECT_EQ(m.Result(), kDialogCancel);
        }
    });
    shell::DispatchCommand(156);
    EXPECT_EQ(FindResults().m_Matches, (std::set<int32_t>{2, 4, 6}));
    EXPECT_EQ(shell::CurrentProblemId.load(), 2u);
    shell::DispatchCommand(630);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(FindDialogCriteria().m_sText, ""); // Reset kept
}

// The search text and a typed tag keep their first 255 and 128 characters,
// whatever bytes those characters take: a letter beyond ASCII is never cut.
TEST_F(FindProblems, TextFieldsKeepTheirFirstCharactersWhole) {
    std::string text = "a", tag;
    for (int i = 0; i < 300; ++i) text += "\xE2\x82\xAC"; // the euro sign, three bytes
    for (int i = 0; i < 200; ++i) tag += "\xC3\xA9";        // e acute, two bytes
    DialogScript script([&](TDialogModel& m) {
        m.SetText(710, text);
        m.SetText(835, tag);
        m.Command(1);
        EXPECT_EQ(m.Result(), kDialogOk);
    });
    shell::DispatchCommand(156);
    const TFindCriteria& kept = FindDialogCriteria();
    EXPECT_EQ(platform::Utf8ToWide(kept.m_sText).size(), 255u);
    EXPECT_TRUE(platform::IsValidUtf8(kept.m_sText));
    ASSERT_EQ(kept.m_Tags.size(), 1u);
    EXPECT_EQ(*kept.m_Tags.begin(), tag.substr(0, 256));
}

// A FEN typed with blanks around it is searched as a FEN and kept without them.
TEST_F(FindProblems, AFenWithBlanksAroundItIsSearchedAsAFen) {
    DialogScript script([&](TDialogModel& m) {
        m.SetText(710, "  4k3/8/8/8/8/8/8/3QK3 w - - 0 1  ");
        m.Command(1);
        EXPECT_EQ(m.Result(), kDialogOk);
    });
    shell::DispatchCommand(156);
    EXPECT_EQ(FindResults().m_Matches, (std::set<int32_t>{9}));
    EXPECT_EQ(FindDialogCriteria().m_sText, "4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
}

TEST_F(FindProblems, HeuristicBoxEntries) {
    DialogScript script([&](TDialogModel& m) {
        const auto& items = m[845].m_Items;
        auto at = std::find(items.begin(), items.end(), "SH_DONTLETKINGMOVE");
        ASSERT_NE(at, items.end());
        EXPECT_EQ(*(at + 1), "SH_DONTLETKINGMOVE with exceptions");
        EXPECT_EQ(*(at + 2), "SH_KEEPKINGONTHEEDGE");
        EXPECT_NE(std::find(items.begin(), items.end(), "SH_FINDFORCEDMATE partially with other heuristics"),
                  items.end());
        m.Command(2);
    });
    shell::DispatchCommand(156);
}

TEST_F(FindProblems, SearchByHeuristicsAsksFirstAndLogsEveryProblem) {
    int step = 0;
    DialogScript script([&](TDialogModel& m) {
        const auto& items = m[845].m_Items;
        if (step++ == 0) {
            // A typed text that is no heuristic's name searches without one: no question.
            m.SetText(845, "SH_DONTLETKINGMOVE");
            m.Command(1);
            EXPECT_EQ(m.Result(), kDialogOk);
            return;
        }
        const auto at = std::find(items.begin(), items.end(), "SH_FINDFORCEDMATE partially with other heuristics");
        ASSERT_NE(at, items.end());
        m[845].m_nSelected = int(at - items.begin());
        prompt.m_bOk = false; // the question's Cancel keeps the dialog open
        m.Command(1);
        EXPECT_FALSE(m.Ended());
        EXPECT_EQ(prompt.m_Texts.back(),
                  "Search by heuristics is selected - such search may be time-consuming. Do you want to continue?");
        prompt.m_bOk = true;
        m.Command(1);
        EXPECT_EQ(m.Result(), kDialogOk);
        EXPECT_TRUE(m.Enabled(1)); // enabled again after the search
    });
    shell::DispatchCommand(156);
    EXPECT_EQ(FindResults().m_Matches.size(), 8u);
    EXPECT_TRUE(prompt.m_Texts.empty() || prompt.m_Texts.back().find("time-consuming") == std::string::npos);
    shell::DispatchCommand(156);
    ASSERT_FALSE(FindResults().m_CriteriaLines.empty());
    EXPECT_EQ(FindResults().m_CriteriaLines.back(), "Search by the following heuristics: SH_FINDFORCEDMATE");
    // Every problem visited is named in the heuristics log, in id order.
    EXPECT_EQ(ReadWholeFile(dir.File("SearchHeuristics.log")), "1\n2\n3\n4\n5\n6\n7\n9\n");
}

// The heuristics of a search come from the pre-analysis of the root moves
// alone: a problem's keys found earlier stay.
TEST_F(FindProblems, SearchByHeuristicsKeepsTheKeysFoundBefore) {
    shell::GoToProblem(2, true, false, false);
    TChessProblem& problem = *shell::CurrentProblem(); // a #3
    problem.EnsureSearchData();
    problem.m_vKeyMoves.push_back(MakeMove4(7, 63));
    TFindCriteria c;
    c.m_nHeuristic = SH_FINDFORCEDMATE;
    Search(c);
    ASSERT_EQ(problem.m_vKeyMoves.size(), 1u);
    EXPECT_EQ(problem.m_vKeyMoves[0].to, 63);
}

// The twelve directmates in 4 of the sample collection with ids 87 to 98, as
// a collection of their own: as read from the file none of them holds its
// search data, and a find by heuristics (Ctrl+F, the heuristic chosen, OK,
// OK to the question) must analyse them all the same.
TEST(FindProblemsInTheSample, SearchByHeuristicsAnalysesProblemsFreshFromTheFile) {
    TempDir dir;
    AnsweringPrompt prompt;
    prompt.m_bOk = true;
    const std::string savedWorking = std::filesystem::current_path().string();
    std::filesystem::current_path(dir.Path());
    shell::ResetWindowState();
    SetLanguageId(1);
    const std::string sample = ReadWholeFile(std::string(BRENVOLT_SOURCE_DIR) + "/sample_problems.cp");
    const size_t from = sample.find("\n87 #4\n"), to = sample.find("\n99 #4\n");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    WriteWholeFile(dir.File("fours.cp"), "UTF-8\n" + sample.substr(from, to - from + 1));
    shell::OpenProblemFile(dir.File("fours.cp"), false);
    shell::RegisterWindowCommands();
    ASSERT_EQ(shell::OpenCollection().m_mapProblems.size(), 12u);
    for (const auto& [id, problem] : shell::OpenCollection().m_mapProblems)
        ASSERT_EQ(problem->GetStartBoard()->m_pSearchData, nullptr) << id;
    DialogScript script([](TDialogModel& m) {
        const auto& items = m[845].m_Items;
        const auto at = std::find(items.begin(), items.end(), "SH_3MOVESTOMATE");
        ASSERT_NE(at, items.end());
        m[845].m_nSelected = int(at - items.begin());
        m.Command(1);
    });
    shell::DispatchCommand(630);
    std::set<int32_t> all;
    for (int32_t id = 87; id <= 98; ++id)
        all.insert(id);
    EXPECT_EQ(FindResults().m_Matches, all);
    EXPECT_EQ(shell::CurrentProblemId.load(), 87u);
    EXPECT_EQ(shell::GetStatusText().rfind("Found problems that match criteria: 12 ", 0), 0u)
        << shell::GetStatusText();
    // What the search lent them for the analysis it took back, except from
    // the problem the window shows.
    for (const auto& [id, problem] : shell::OpenCollection().m_mapProblems)
        EXPECT_EQ(problem->GetStartBoard()->m_pSearchData == nullptr, id != 87u) << id;
    std::filesystem::current_path(savedWorking);
    shell::CloseProblemFileWatch();
    shell::ResetWindowState();
    FindResults() = TFindResults();
    FindDialogCriteria() = TFindCriteria();
}

struct EnabledItems : shell::IMenuView {
    std::map<int, bool> enabled;
    void SetCommandLabel(int, int, const std::string&) override {}
    void SetPopupLabel(int, const std::string&) override {}
    void CheckCommand(int, bool) override {}
    void SetTooltipTitle(int, const std::string&) override {}
    void EnableCommand(int id, bool on) override { enabled[id] = on; }
};
int g_nRepaints = 0;
void CountRepaint() { ++g_nRepaints; }

// Sort indications entered (Ctrl+W) on a problem reached through Find and F3
// show as a change at once: the Save item enabled and the window (its save
// icon) repainted; Ctrl+S writes them.
TEST_F(FindProblems, SortIndicationsEnteredAfterFindShowAsAChange) {
    EnabledItems menus;
    shell::SetMenuView(&menus);
    shell::g_bStartupDone = true;
    DialogScript script([&](TDialogModel& m) {
        if (m.m_sCaption == "Find") {
            m.SetText(710, "mate");
        } else {
            EXPECT_EQ(m.m_sCaption, "Sort indications");
            m.SetText(1007, "Rh1-h8");
        }
        m.Command(1);
    });
    shell::DispatchCommand(630);
    shell::DispatchCommand(653);
    ASSERT_EQ(shell::CurrentProblemId.load(), 2u);
    ASSERT_FALSE(menus.enabled[123]);
    shell::SetRepaintHook(&CountRepaint);
    g_nRepaints = 0;
    shell::DispatchCommand(171); // Ctrl+W
    EXPECT_TRUE(shell::HasUnsavedChanges());
    EXPECT_TRUE(menus.enabled[123]);
    EXPECT_GT(g_nRepaints, 0);
    shell::SetRepaintHook(nullptr);
    prompt.m_bAnswer = true; // the seven share one position: saved anyway
    shell::DispatchCommand(638); // Ctrl+S
    std::string text;
    ASSERT_TRUE(ReadTextFile(dir.File("find.cp"), text));
    EXPECT_NE(text.find("2 #3\n//@SortIndications: Rh1-h8\n"), std::string::npos);
    EXPECT_FALSE(menus.enabled[123]);
    shell::SetMenuView(nullptr);
}

// A problem reached through Find starts with an empty edit history: Ctrl+Z
// there must not put the problem left's old description (or position) into it.
TEST_F(FindProblems, UndoAfterFindLeavesTheFoundProblemAlone) {
    shell::ShowDescriptionEdit();
    shell::UpdateDescriptionFromEdit(L"edited one");
    shell::CloseDescriptionEdit(false); // problem 1 records its undo step
    prompt.m_nThreeWay = platform::Answer::Yes; // saved on leaving,
    prompt.m_bAnswer = true;                    // its position shared with six others
    DialogScript script([&](TDialogModel& m) {
        m.SetText(710, "other");
        m.Command(1);
    });
    shell::DispatchCommand(630);
    ASSERT_EQ(shell::CurrentProblemId.load(), 9u);
    const std::string before = ProblemEntryText(*shell::CurrentProblem(), true);
    shell::DispatchCommand(208); // Ctrl+Z
    EXPECT_EQ(shell::CurrentProblem()->m_sDescription, L"other");
    EXPECT_EQ(ProblemEntryText(*shell::CurrentProblem(), true), before);
    EXPECT_FALSE(shell::HasUnsavedChanges());
}

} // namespace app_dialogs_find_problems_test
