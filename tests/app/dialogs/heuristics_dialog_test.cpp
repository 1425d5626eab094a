#include <gtest/gtest.h>

#include <utility>

#include "app/dialogs/heuristics_dialog.h"
#include "app/shell/command_dispatch.h"
#include "app/shell/commands/command_table.h"
#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/texts.h"
#include "problems/problem.h"
#include "services/options.h"
#include "solver/root/preanalysis.h"
#include "solver/solve_entry.h"
#include "solver/threads/watchdog.h"
#include "support/board_builder.h"
#include "support/dialog_script.h"
#include "support/problem_test_helpers.h"
#include "support/recording_prompt.h"

namespace app_dialogs_heuristics_dialog_test {

using namespace dialogs;

struct HeuristicsDialog : ::testing::Test {
    ThreadSettingsScope threads{1, 1};
    TChessProblem problem;
    RecordingPrompt box;
    TDialogModel model;
    THeuristicsRequest request;
    void SetUp() override {
        SetLanguageId(1);
        problem.m_nId = 5;
        problem.m_ResultRegister.m_bNoFiles = 1;
        Set("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
    }
    void Set(const std::string& fen) {
        bool castling = false, enPassant = false;
        ASSERT_TRUE(SetFromFEN(*problem.m_pBoard, fen, castling, enPassant)) << fen;
        problem.m_nPlies = problem.m_nPliesCopy = 9;
        problem.m_pBoard->m_nPlies = problem.m_pBoard->m_nRootPlies = 9;
        problem.m_pBoard->m_pProblem = &problem;
        request.m_pNode = problem.m_pBoard;
        model = MakeHeuristicsDialog(request);
        model.Init();
        box.m_Texts.clear();
    }
    TChessboard& Node() { return *problem.m_pBoard; }
    TSearchData& Data() { return *problem.m_pBoard->m_pSearchData; }
    bool Read() { return ReadHeuristicsDialog(Node(), model); }
    std::string LastMessage() const { return box.m_Texts.empty() ? std::string() : box.m_Texts.back(); }
};

TEST_F(HeuristicsDialog, ThirtyNineControlsCarryTheirHelpInEveryLanguage) {
    const int withHelp[] = {1010, 1015, 1020, 1030, 1031, 1041, 1040, 1211, 1050, 1060, 1070, 1080, 1090,
                            1100, 1110, 1120, 1139, 1178, 1180, 1170, 1174, 1210, 1190, 1300, 1320, 1370,
                            1350, 1360, 1600, 1622, 1623, 1631, 1608, 1610, 1609, 1255, 1407, 1452, 1445};
    int helped = 0;
    for (const auto& [id, state] : model.Controls())
        if (!state.m_sHelp.empty()) ++helped;
    EXPECT_EQ(helped, 39);
    for (int id : withHelp) {
        EXPECT_NE(model.Place(id), nullptr) << id << " is a control of the dialog";
        EXPECT_FALSE(model.Controls().at(id).m_sHelp.empty()) << id;
    }
    // The long texts in full (their endings), the same in Polish and Ukrainian.
    const std::pair<int, const char*> endings[] = {
        {1041, "or moves (c2 is 2 moves by King from the corner)"},
        {1600, "There is a set of predefined/built-in exceptions."},
        {1608, "there is no possibility to change its order."},
        {1610, "Safe mode should be used (Quick mode should be off)."},
        {1631, "After last FFM run, this heuristics will be taken off."}};
    for (int language : {0, 1, 2}) {
        SetLanguageId(language);
        model = MakeHeuristicsDialog(request);
        model.Init();
        for (const auto& [id, ending] : endings)
            EXPECT_NE(model.Controls().at(id).m_sHelp.find(ending), std::string::npos) << id << " in " << language;
    }
    EXPECT_EQ(model.Controls().at(1320).m_sHelp, model.Controls().at(1300).m_sHelp);
    EXPECT_NE(model.Controls().at(1631).m_sHelp.find("if #1 is selected and this field specifies to perform 2 "
                                                     "relaxations, also passes FFM#1+ and FFM#2 will be run."),
              std::string::npos);
}

TEST_F(HeuristicsDialog, CaptionAndModeLabel) {
    EXPECT_EQ(model.m_sCaption, "Selection of heuristics");
    EXPECT_EQ(model.Text(1010), "Don't let bl.king move (unless immed.mate)");
    SetLanguageId(2);
    model.Init();
    EXPECT_EQ(model.m_sCaption, "Вибір евристики "); // the trailing blank belongs to it
    EXPECT_EQ(model.Text(1010), "Don't let bl.king move (unless immed.mate)");
    problem.m_bSafeMode = 0;
    EXPECT_EQ(GetSolvingModeText(Node()), "Quick Mode implicit heuristics ON (see Options)");
}

TEST_F(HeuristicsDialog, EdgeConflictsAndCornerDistance) {
    model.SetCheckState(1010, true);
    model.SetCheckState(1020, true);
    EXPECT_FALSE(Read());
    EXPECT_EQ(LastMessage(), "Conflict of heuristics (\"Don't let black king move\" and \"Don't let black king out of "
                             "the edge and/or ext.edge\") ");
    model.SetCheckState(1020, false);
    model.SetCheckState(1030, true);
    EXPECT_TRUE(Read()); // with the ext.edge form it is allowed
    EXPECT_TRUE(Node().m_nHeuristics & SH_KEEPKINGONTHEEDGE);
    EXPECT_EQ(Data().m_bEdgeStrict, 1);
    // Corner distance: squares up to 5, king moves up to 2.
    model.SetCheckState(1041, true);
    model.SetText(1042, "5");
    model.SetChecked(1043, true);
    EXPECT_TRUE(Read());
    EXPECT_EQ(Data().m_nNearCornerParam, 5);
    model.SetText(1042, "3");
    model.SetChecked(1044, true);
    model.SetCheckState(1043, false);
    EXPECT_FALSE(Read());
    EXPECT_EQ(LastMessage(), "Invalid maximum distance from corner in the parameter of heuristics 'Keep king near corner'");
    for (const char* text : {"0", "-1", "abc", ""}) {
        box.m_Texts.clear();
        model.SetText(1042, text);
        EXPECT_FALSE(Read()) << text;
        EXPECT_EQ(box.m_Texts.size(), 1u);
    }
    model.SetText(1042, "2");
    EXPECT_TRUE(Read());
    EXPECT_EQ(Data().m_nNearCornerParam, -2);
    // Both ext.edge forms: a note, and the second one is stored.
    model.SetCheckState(1031, true);
    box.m_Texts.clear();
    EXPECT_TRUE(Read());
    EXPECT_EQ(box.m_Texts.size(), 1u);
    EXPECT_EQ(Data().m_bWithinEdgeStrict, 1);
    model.Init();
    EXPECT_FALSE(model.Checked(1030));
    EXPECT_TRUE(model.Checked(1031));
}

TEST_F(HeuristicsDialog, CountFieldsAndOverWideNumbers) {
    struct Case {
        const char* captures;
        const char* defer;
        bool pawn;
        const char* message; // empty: accepted
        int storedCaptures;
    } cases[] = {
        {"0", "0", false, "", 0},
        {"3abc", "0", false, "", 3},
        {"", "0", false, "Invalid number of figures to capture for relaxation of edge heuristics", -1},
        {"x", "0", false, "Invalid number of figures to capture for relaxation of edge heuristics", -1},
        {"257", "0", false, "Invalid number of figures to capture for relaxation of edge heuristics", -1},
        {"0", "2", false, "Defer check is meaningful only when 'on advanced pawn' or 'on figure captured' selected.", -1},
        {"0", "2", true, "", 0},
        {"0", "65536", true, "Invalid number of moves to defer", -1},
    };
    for (const Case& c : cases) {
        box.m_Texts.clear();
        model.SetText(1420, c.captures);
        model.SetText(1440, c.defer);
        model.SetCheckState(1407, c.pawn);
        EXPECT_EQ(Read(), *c.message == 0) << c.captures << " " << c.defer;
        EXPECT_EQ(LastMessage(), c.message);
        if (c.storedCaptures >= 0) EXPECT_EQ(Data().m_nWithinEdgeC, c.storedCaptures);
    }
}

TEST_F(HeuristicsDialog, SquareFields) {
    Set("4k3/8/8/8/8/8/8/B3K3 w - - 0 1"); // no black piece on a long diagonal
    const std::pair<const char*, uint8_t> cases[] = {{"e4", 28}, {"E4", 28}, {"   e4", 28}, {"Qe4", 28},
                                                     {"e9", 254}, {"i1", 254}, {"e", 254}, {"", 255}};
    for (const auto& [text, square] : cases) {
        model.SetText(1091, text);
        EXPECT_EQ(ReadSquareField(model, 1091, "Black figure not let leave main diagonal", true), square) << text;
    }
    EXPECT_EQ(LastMessage(), "Invalid piece (Black figure not let leave main diagonal)");
    model.SetText(1091, "e9");
    box.m_Texts.clear();
    EXPECT_FALSE(Read());
    EXPECT_EQ(LastMessage(), "Invalid piece (Black figure not let leave main diagonal)");
    model.SetText(1091, "a1");
    EXPECT_FALSE(Read()); // a white bishop
    EXPECT_EQ(LastMessage(), "Improper field (Black figure not let leave main diagonal)");
}

// The "Sea snake" box is the switch of the solve's search for the manoeuvre
// after the first moves: confirmed clear, the solve no longer looks for it.
TEST_F(HeuristicsDialog, SeaSnakeBoxSwitchesTheFirstMoveDetection) {
    Set("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
    ASSERT_EQ(Data().m_bSeaSnakeProbeMoves, 1);
    model.SetCheckState(1360, false);
    ASSERT_TRUE(Read()) << LastMessage();
    EXPECT_EQ(Data().m_bSeaSnakeProbeMoves, 0);
    model.SetCheckState(1360, true);
    model.SetText(1362, "c3");
    model.SetText(1375, "a1");
    model.SetText(1376, "a2");
    Read();
    EXPECT_EQ(Data().m_bSeaSnakeProbeMoves, 1);
}

TEST_F(HeuristicsDialog, KeyWhiteFigureFindsThePinnedPiece) {
    Set("4k3/8/8/4b3/8/8/8/4R1K1 w - - 0 1");
    model.SetCheckState(1190, true);
    model.SetText(1200, "e1");
    ASSERT_TRUE(Read()) << LastMessage();
    EXPECT_TRUE(Node().m_nHeuristics & SH_KEYWHITEFIGURE);
    EXPECT_EQ(Data().m_nKeyWhiteFigureSquare, 4);
    EXPECT_EQ(Data().m_nKeyWhiteFigureSquare2, 36); // e5
    EXPECT_EQ(Data().m_bKeyFigureOnLine, 1);
    Set("4k3/8/8/4r3/8/8/8/4R1K1 w - - 0 1");
    model.SetCheckState(1190, true);
    model.SetText(1200, "e1");
    EXPECT_FALSE(Read());
    EXPECT_EQ(LastMessage(), "Invalid key white figure (pinned piece not found)");
    Set("4k3/8/8/8/8/8/8/4N1K1 w - - 0 1");
    model.SetCheckState(1190, true);
    model.SetText(1200, "e1");
    EXPECT_FALSE(Read());
    EXPECT_EQ(LastMessage(), "Invalid key white figure");
}

TEST_F(HeuristicsDialog, KeyLineDiagonalAndUnblockList) {
    Set("4k3/3p4/8/8/8/8/2p5/4K2R w - - 0 1");
    model.SetCheckState(1300, true);
    model.SetText(1310, "e");
    model.SetCheckState(1320, true);
    model.SetText(1330, "a1");
    model.SetText(1340, "c3");
    model.SetCheckState(1120, true);
    model.SetText(1131, "d7");
    model.SetText(1133, "c2");
    ASSERT_TRUE(Read()) << LastMessage();
    EXPECT_EQ(problem.m_chKeyLineFile, 4);
    EXPECT_EQ(uint16_t(problem.m_shKeyDiagonal), 18 * 256 + 0);
    EXPECT_EQ(Data().m_nUnblockFigures, 2);
    EXPECT_EQ(Data().m_aUnblockSquares[0], 51);
    EXPECT_EQ(Data().m_aUnblockSquares[1], 10);
    EXPECT_EQ(Node().m_aFigureSquares[2], 255);
    model.SetText(1340, "c4");
    EXPECT_FALSE(Read());
    EXPECT_EQ(LastMessage(), "Invalid field Key diagonal");
    model.SetText(1340, "c3");
    model.SetText(1310, "ee");
    EXPECT_FALSE(Read());
    EXPECT_EQ(LastMessage(), "Invalid field Key line");
    model.SetText(1310, "  e");
    ASSERT_TRUE(Read()) << "leading spaces are dropped: " << LastMessage();
    EXPECT_EQ(problem.m_chKeyLineFile, 4);
    // Two bad diagonal fields: both say so.
    box.m_Texts.clear();
    model.SetText(1330, "x9");
    model.SetText(1340, "i1");
    EXPECT_FALSE(Read());
    EXPECT_EQ(box.m_Texts, (std::vector<std::string>{"Invalid piece (Key diagonal - field 1)",
                                                     "Invalid piece (Key diagonal - field 2)"}));
    model.SetText(1330, "a1");
    model.SetText(1340, "c3");
    model.SetText(1131, "");
    EXPECT_FALSE(Read());
    EXPECT_EQ(LastMessage(), "Invalid piece (Figure not let unblock #1)");
}

TEST_F(HeuristicsDialog, ForcedMateModesAndRelaxations) {
    model.SetCheckState(1600, true);
    model.SetChecked(1602, true); // threat #1: mode 3
    model.SetText(1631, "7");
    EXPECT_FALSE(Read());
    EXPECT_EQ(LastMessage(), "Number of heuristics relaxations for FFM is too large (max = 6 => #5)");
    model.SetText(1631, " 6");
    EXPECT_FALSE(Read());
    EXPECT_EQ(LastMessage(), "Invalid value in field with number of heuristics relaxations for FFM (FindForcedMate)");
    model.SetText(1631, "0007");
    EXPECT_FALSE(Read());
    EXPECT_EQ(LastMessage(), "Number of heuristics relaxations for FFM is too large (max = 6 => #5)")
        << "a long count is read as its number";
    model.SetText(1631, "0006");
    EXPECT_TRUE(Read()) << LastMessage();
    model.SetText(1631, "6");
    model.SetCheckState(1608, true);
    box.m_Texts.clear();
    EXPECT_TRUE(Read());
    EXPECT_TRUE(box.m_Texts.empty());
    EXPECT_EQ(Data().m_nFFMMode, 3);
    EXPECT_EQ(Data().m_nFFMRelaxations, 6);
    model.SetText(1631, "1");
    model.SetCheckState(1608, false);
    EXPECT_TRUE(Read()); // a note only
    EXPECT_EQ(LastMessage(), "Note: relaxation of heuristics is off, so setting for FFM (1 time(s)) will be ignored");
    model.SetChecked(1623, true);
    EXPECT_TRUE(Read());
    EXPECT_EQ(Data().m_nVerifyHeuristics, -1);
    EXPECT_EQ(Data().m_bFFMPreliminary, 1);
    model.Init();
    EXPECT_TRUE(model.Checked(1623));
    EXPECT_TRUE(model.Checked(1602));
    Data().m_nFFMMode = 12; // outside 2..9: no mode shown
    model.Init();
    for (int id : {1601, 1602, 1603, 1604, 1605, 1611, 1612, 1614}) EXPECT_FALSE(model.Checked(id)) << id;
}

// The zugzwang moves as the dialog showed them, leading blanks or not, keep
// the stored return positions; another move text builds them again.
TEST_F(HeuristicsDialog, UnchangedZugzwangMovesKeepTheirReturnPositions) {
    for (const std::string blanks : {"", "  "}) {
        Set("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
        model.SetCheckState(1370, true);
        model.SetText(1371, "Rh1-h7");
        ASSERT_TRUE(Read()) << LastMessage();
        ASSERT_EQ(problem.m_pFirstMoveMap->size(), 1u);
        problem.m_pFirstMoveMap->begin()->second.m_ReplySquares.Add(12); // a mark the rebuild would drop
        model = MakeHeuristicsDialog(request);
        model.Init();
        ASSERT_EQ(model.Text(1371), "Rh1-h7");
        model.SetText(1371, blanks + model.Text(1371));
        ASSERT_TRUE(Read()) << LastMessage();
        EXPECT_EQ(problem.m_pFirstMoveMap->begin()->second.m_ReplySquares.Count(), 1) << '"' << blanks << '"';
    }
    model.SetText(1371, "Rh1-h8");
    ASSERT_TRUE(Read()) << LastMessage();
    ASSERT_EQ(problem.m_pFirstMoveMap->size(), 1u);
    EXPECT_EQ(problem.m_pFirstMoveMap->begin()->second.m_ReplySquares.Count(), 0);
}

// A black pawn marked as blocked is still a black pawn: one that can take is
// free like any other, one with nothing to take is not.
TEST_F(HeuristicsDialog, AZugzwangReturnListsAMarkedPawnThatTakes) {
    struct Case {
        const char* fen;
        const char* move; // another text each time, so the map is built again
        int free;
    };
    for (const Case& c : {Case{"4k3/8/8/8/8/3p4/4P3/4K1N1 w - - 0 1", "Ng1-f3", 1},
                          Case{"4k3/8/8/8/8/3p4/8/4K1N1 w - - 0 1", "Ng1-h3", 0}}) {
        Set(c.fen);
        problem.m_pBoard->m_aBoard[Sq("d3")] |= BLOCKED_PAWN_MARK;
        model.SetCheckState(1370, true);
        model.SetText(1371, c.move);
        ASSERT_TRUE(Read()) << LastMessage();
        ASSERT_EQ(problem.m_pFirstMoveMap->size(), 1u);
        const SquareList23& pawns = problem.m_pFirstMoveMap->begin()->second.m_ReplySquares;
        EXPECT_EQ(pawns.Count(), c.free) << c.fen;
        if (c.free) EXPECT_TRUE(pawns.Contains(uint8_t(Sq("d3"))));
    }
}

TEST_F(HeuristicsDialog, ShowWithNothingSelected) {
    for (const auto& [id, state] : model.Controls())
        if (state.m_bChecked) model.SetCheckState(id, false);
    model.Command(1256);
    EXPECT_EQ(LastMessage(), "No heuristics selected.");
    EXPECT_FALSE(model.Ended());
}

TEST_F(HeuristicsDialog, ShowListsThePassesOfTheRelaxation) {
    model.SetCheckState(1020, true);
    model.SetCheckState(1608, true);
    model.Command(1256);
    EXPECT_FALSE(model.Ended());
    const std::string text = LastMessage();
    EXPECT_EQ(text.rfind("Pass 1: ", 0), 0u) << text;
    EXPECT_NE(text.find("SH_KEEPKINGONTHEEDGE"), std::string::npos) << text;
    EXPECT_EQ(box.m_Captions.back(), "Information");
}

// The request of a running solve: one dialog per solve, later requests
// answered from the confirmed choice; Cancel stops the solve.
struct HeuristicsRequest : HeuristicsDialog {
    uint8_t prompt = PromptHeuristics;
    void TearDown() override {
        PromptHeuristics = prompt;
        g_bAskForHeuristicsOnce = 0;
        ResetSolveHeuristicsSnapshot();
    }
    void PrepareSolve() {
        Set("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1"); // a back-rank mate, no table answers it
        problem.m_nPlies = problem.m_nPliesCopy = 7; // the pre-analysis runs from 7 plies on
        problem.m_pBoard->m_nPlies = problem.m_pBoard->m_nRootPlies = 7;
        InstallHeuristicsRequest(problem);
    }
    TMoveList Solve() {
        ResetSolveHeuristicsSnapshot();
        ::testing::internal::CaptureStdout();
        TMoveList keys = SolveProblem(&problem, nullptr, nullptr, 0, nullptr, nullptr, 0, 0, nullptr, nullptr);
        ::testing::internal::GetCapturedStdout();
        return keys;
    }
};

TEST_F(HeuristicsRequest, TwoRequestsInOneSolveShowOneDialog) {
    DialogScript script; // OK
    ResetSolveHeuristicsSnapshot();
    Node().m_nHeuristics = SH_AREKINGSNEAR;
    EXPECT_EQ(AskForHeuristicsDuringSolving(&Node(), 0, nullptr), 1);
    EXPECT_EQ(script.m_Captions.size(), 1u);
    EXPECT_EQ(problem.m_bHeuristicsDialogOpen.load(), 0);
    Node().m_nHeuristics = 0;
    EXPECT_EQ(AskForHeuristicsDuringSolving(&Node(), 0, nullptr), 1);
    EXPECT_EQ(script.m_Captions.size(), 1u); // answered from the snapshot
    EXPECT_EQ(Node().m_nHeuristics, uint32_t(SH_AREKINGSNEAR));
    // A new solve asks again; Cancel answers 2 and nothing is kept.
    ResetSolveHeuristicsSnapshot();
    script.m_Script = [](TDialogModel& m) { m.Command(2); };
    EXPECT_EQ(AskForHeuristicsDuringSolving(&Node(), 0, nullptr), 2);
    EXPECT_EQ(AskForHeuristicsDuringSolving(&Node(), 0, nullptr), 2);
    EXPECT_EQ(script.m_Captions.size(), 3u);
}

TEST_F(HeuristicsRequest, OneShotFlagAndPromptOption) {
    PrepareSolve();
    RecordingPrompt quiet;
    DialogScript script;
    PromptHeuristics = 0;
    Solve();
    EXPECT_EQ(script.m_Captions.size(), 0u);
    shell::RegisterWindowCommands();
    shell::DispatchCommand(677); // no solve control here: only the flag is set
    EXPECT_EQ(g_bAskForHeuristicsOnce.load(), 1);
    Solve();
    EXPECT_EQ(script.m_Captions.size(), 1u);
    EXPECT_EQ(g_bAskForHeuristicsOnce.load(), 0);
    Solve();
    EXPECT_EQ(script.m_Captions.size(), 1u);
    PromptHeuristics = 1;
    Solve();
    Solve();
    EXPECT_EQ(script.m_Captions.size(), 3u);
    // Cancel stops the solve and marks the refusal.
    script.m_Script = [](TDialogModel& m) { m.Command(2); };
    EXPECT_TRUE(Solve().empty());
    EXPECT_EQ(problem.m_bHeuristicsRefused.load(), 1);
    EXPECT_EQ(problem.m_nControl.load(), 3);
}

} // namespace app_dialogs_heuristics_dialog_test
