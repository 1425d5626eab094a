#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "app/shell/command_dispatch.h"
#include "app/shell/commands/command_table.h"
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/menu_state.h"
#include "app/shell/mouse/mouse_clicks.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/mouse/pointer_hover.h"
#include "app/shell/problem_file.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/texts.h"
#include "problems/problem.h"
#include "problems/root_move_solver.h"
#include "services/options.h"
#include "solver/root/preanalysis.h"
#include "support/answering_prompt.h"
#include "support/open_board_fixture.h"
#include "support/temp_dir.h"
#include "support/threat_node_probe.h"

namespace app_shell_mouse_mouse_clicks_test {

using namespace shell;

// The key state the fake services report.
class KeyPrompt : public AnsweringPrompt {
  public:
    bool IsKeyDown(int key) override {
        return (key == platform::KeyControl && m_bCtrl) || (key == platform::KeyShift && m_bShift);
    }
    bool m_bCtrl = false, m_bShift = false;
};

struct MouseClicks : PointerTest {
    KeyPrompt prompt;
    void SetUp() override {
        PointerTest::SetUp();
        OpenBoardForClicks("UTF-8\n1 #2\n{\n\tFEN: 8/4P3/8/8/8/8/8/k3K3\n}\n"
                           "2 #8\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K2R\n}\n");
    }
    void Drag(int fromX, int fromY, int toX, int toY) {
        BeginBoardDrag(fromX, fromY);
        HandleButtonUp(toX, toY, false);
    }
};

TEST_F(MouseClicks, StartButtonCornerKeepsTheTemporaryRegister) {
    HandleButtonUp(10, 470, false);
    EXPECT_TRUE(g_bKeepTempRegisterOnStart.load());
    HandleButtonUp(20, 470, false);
    EXPECT_FALSE(g_bKeepTempRegisterOnStart.load());
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_FALSE(starts[0]) << "without Shift the solve looks for the first solution";
    prompt.m_bShift = prompt.m_bCtrl = true;
    HandleButtonUp(20, 470, true);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_TRUE(starts[2]);
    EXPECT_EQ(g_bAskForHeuristicsOnce.exchange(0), 1) << "Ctrl makes the next solve ask for heuristics";
    EXPECT_EQ(g_bShowMainVariantAfterSolve.load(), 1)
        << "the middle button shows the main variant after the solve";
    g_bShowMainVariantAfterSolve = 0;
}

TEST_F(MouseClicks, ClicksWaitWhileTheSolutionIsShownAndNestedClicksDoNothing) {
    g_bShowingSolution = true;
    HandleButtonUp(20, 470, false);
    EXPECT_TRUE(starts.empty());
    g_bShowingSolution = false;
    g_nClickNesting = 1;
    HandleButtonUp(20, 470, false);
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(g_nClickNesting, 1);
    g_nClickNesting = 0;
}

TEST(PawnDropQuarters, ChooseThePromotionPiece) {
    // e8 is drawn at (200,30)-(250,80).
    const struct {
        int x, y;
        uint8_t piece;
    } cases[] = {{205, 35, QUEEN},  {245, 35, ROOK},   {205, 75, BISHOP},
                 {245, 75, KNIGHT}, {249, 80, KNIGHT}, {200, 54, QUEEN}};
    for (const auto& c : cases)
        EXPECT_EQ(PromotionByDropPoint(c.x, c.y), c.piece) << c.x << "," << c.y;
}

TEST_F(MouseClicks, APawnDroppedInTheLowerRightQuarterBecomesAKnight) {
    const int e7 = 52, e8 = 60;
    Drag(SquareX(e7), SquareY(e7), SquareX(e8) + 20, SquareY(e8) + 20);
    const TChessboard* shown = GetShownBoard();
    ASSERT_NE(shown, Problem().GetStartBoard());
    EXPECT_EQ(shown->m_aBoard[e8], WHITE | KNIGHT);
    EXPECT_EQ(shown->m_aBoard[e7], 0);
    EXPECT_EQ(g_nDragStartSquare, kNoSquare);
    EXPECT_EQ(g_nDragSquare, kNoSquare);
}

TEST_F(MouseClicks, ADropOnItsOwnSquareOrAnIllegalSquarePlaysNothing) {
    const int e7 = 52, e5 = 36;
    Drag(SquareX(e7), SquareY(e7), SquareX(e7) + 5, SquareY(e7));
    EXPECT_EQ(GetShownBoard(), Problem().GetStartBoard());
    EXPECT_EQ(g_nDragSquare, kNoSquare) << "the frames go";
    Drag(SquareX(e7), SquareY(e7), SquareX(e5), SquareY(e5));
    EXPECT_EQ(GetShownBoard(), Problem().GetStartBoard());
    // Black's king cannot be picked up while White is to move.
    BeginBoardDrag(SquareX(0), SquareY(0));
    EXPECT_EQ(g_nDragStartSquare, kNoSquare);
}

TEST_F(MouseClicks, AMoveAfterWhichWhiteCannotMateIsRefusedWithItsBox) {
    // The bishop takes Black's last man: a lone bishop does not mate.
    OpenBoardForClicks("UTF-8\n1 #3\n{\n\tFEN: 7k/8/8/3p4/8/1B6/8/4K3\n}\n");
    const int b3 = 17, d5 = 35;
    prompt.m_Texts.clear();
    Drag(SquareX(b3), SquareY(b3), SquareX(d5), SquareY(d5));
    EXPECT_EQ(GetShownBoard(), Problem().GetStartBoard()) << "nothing is played";
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "Engine refuses to make this move.\nIt makes mating black king impossible...");
    EXPECT_EQ(g_nDragStartSquare, kNoSquare);
    // A quiet bishop move is played as before.
    const int c4 = 26;
    Drag(SquareX(b3), SquareY(b3), SquareX(c4), SquareY(c4));
    ASSERT_NE(GetShownBoard(), Problem().GetStartBoard());
    EXPECT_EQ(Problem().m_pCurrentNode, GetShownBoard()) << "the played board is the shown one";
}

// Ka8xb7 leaves White the a-pawn with the bishop of the wrong colour: the
// engine would not search on, but the move is legal, so the board plays it,
// by the mouse and again by the redo command after it was taken back.
TEST_F(MouseClicks, ABlackMoveAfterWhichWhiteCannotWinIsPlayedByTheMouseAndByRedo) {
    OpenBoardForClicks("UTF-8\n1 #3\n{\n\tFEN: k7/8/8/N7/P7/2K5/8/2B5\n}\n");
    RegisterWindowCommands();
    const int a5 = 32, b7 = 49, a8 = 56;
    Drag(SquareX(a5), SquareY(a5), SquareX(b7), SquareY(b7));
    TChessboard* afterKnight = GetShownBoard();
    ASSERT_NE(afterKnight, Problem().GetStartBoard());
    ASSERT_EQ(afterKnight->m_aBoard[b7], WHITE | KNIGHT);
    prompt.m_Texts.clear();
    Drag(SquareX(a8), SquareY(a8), SquareX(b7), SquareY(b7));
    ASSERT_NE(GetShownBoard(), afterKnight) << "the capture is played";
    EXPECT_EQ(GetShownBoard()->m_aBoard[b7], BLACK | KING);
    EXPECT_EQ(GetShownBoard()->m_aBoard[a8], 0);
    DispatchCommand(150); // take back
    ASSERT_EQ(GetShownBoard(), afterKnight);
    ASSERT_TRUE(HasRedoMoves(Problem().m_nId));
    DispatchCommand(151); // redo
    EXPECT_TRUE(prompt.m_Texts.empty()) << prompt.m_Texts.front();
    ASSERT_NE(GetShownBoard(), afterKnight);
    EXPECT_EQ(GetShownBoard()->m_aBoard[b7], BLACK | KING);
    EXPECT_FALSE(HasRedoMoves(Problem().m_nId));
}

// A White move played with the mouse looks for threats from a node with no
// heuristics and its own sub-problem key, not under a solve's filters.
TEST_F(MouseClicks, AWhiteMoveLooksForThreatsWithoutTheSolvesFilters) {
    GoToProblem(2, true, true, true);
    Problem().GetStartBoard()->m_nHeuristics = SH_SINGLEQUEENMATE;
    Problem().GetStartBoard()->m_nSubproblemKey = 0x5A5A;
    {
        ThreatNodeProbe probe;
        const int h1 = 7, h7 = 55;
        Drag(SquareX(h1), SquareY(h1), SquareX(h7), SquareY(h7));
    }
    ASSERT_NE(GetShownBoard(), Problem().GetStartBoard());
    EXPECT_EQ(ThreatNodeProbe::Seen().m_nHeuristics, 0u);
    EXPECT_EQ(ThreatNodeProbe::Seen().m_nKey, ThreatNodeProbe::Seen().m_nKeyOfNode);
}

TEST_F(MouseClicks, ABlackMoveReportsTheTemporaryRegistersMate) {
    GoToProblem(2, true, true, true);
    const int h1 = 7, h7 = 55, e8 = 60, d8 = 59;
    Drag(SquareX(h1), SquareY(h1), SquareX(h7), SquareY(h7));
    TChessboard* afterWhite = GetShownBoard();
    ASSERT_NE(afterWhite, Problem().GetStartBoard());
    Problem().m_TempRegister.SetCapacity(1024);
    Drag(SquareX(e8), SquareY(e8), SquareX(d8), SquareY(d8));
    ASSERT_NE(GetShownBoard(), afterWhite);
    EXPECT_EQ(Problem().m_TempRegister.m_nSubregisterBucketCount, 524288u) << "a mate in eight: 15 plies";
    EXPECT_EQ(g_StatusMessage, "") << "nothing known of the position yet";
    // The register learns a mate in two there; the same move reports it.
    Problem().m_TempRegister.Add(3, *GetShownBoard(), true);
    TakeBackMove(true, false);
    ASSERT_EQ(GetShownBoard(), afterWhite);
    Drag(SquareX(e8), SquareY(e8), SquareX(d8), SquareY(d8));
    EXPECT_EQ(g_StatusMessage, "Temp.reg.: #2 (or less) in current position");
}

TEST_F(MouseClicks, InAGameTheEngineAnswersAMomentAfterTheMove) {
    GoToProblem(2, true, true, true);
    Problem().m_nType = 4; // a game
    static std::chrono::steady_clock::time_point askedAt;
    static int asked;
    asked = 0;
    PointerActions().StartSolvingThread = [](bool) {
        askedAt = std::chrono::steady_clock::now();
        ++asked;
    };
    const int h1 = 7, h7 = 55;
    const auto dropped = std::chrono::steady_clock::now();
    Drag(SquareX(h1), SquareY(h1), SquareX(h7), SquareY(h7));
    ASSERT_NE(GetShownBoard(), Problem().GetStartBoard());
    ASSERT_EQ(asked, 1);
    // The wait is counted in whole milliseconds of the tick counter, so the
    // clock here may see up to one millisecond less.
    EXPECT_GE(askedAt - dropped, std::chrono::milliseconds(199));
    Problem().m_nType = 1;
}

TEST(ThreadIcon, RaisesTheCountOnlyWhileTheThreadsFit) {
    const struct {
        uint64_t count;
        int levels;
        bool up;
        uint64_t expected;
    } cases[] = {{31, 3, true, 31}, {31, 2, true, 32}, {32, 2, true, 32}, {4, 0, true, 5},
                 {1, 2, false, 1},  {5, 2, false, 4},  {180, 1, true, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(ThreadCountAfterClick(c.count, c.levels, c.up), c.expected)
            << c.count << " on " << c.levels;
}

TEST_F(MouseClicks, TheThreadIconChangesTheEngineThreads) {
    const uint64_t savedThreads = EngineThreadCount.load();
    const uint8_t savedLevels = MultithreadingLevels.load();
    MultithreadingLevels = 2;
    EngineThreadCount = 31;
    HandleButtonUp(570, 95, false); // upper half
    EXPECT_EQ(EngineThreadCount.load(), 32u);
    HandleButtonUp(570, 120, false); // lower half
    EXPECT_EQ(EngineThreadCount.load(), 31u);
    EngineThreadCount = savedThreads;
    MultithreadingLevels = savedLevels;
}

TEST(WatchedThread, CyclesThroughEveryThreadAndA) {
    // 3 threads on 2 levels: A, 1, ..., 9, A upwards; the reverse downwards.
    int16_t watched = -1;
    std::vector<int16_t> upwards;
    for (int i = 0; i < 11; ++i)
        upwards.push_back(watched = StepWatchedThread(watched, 9, true));
    EXPECT_EQ(upwards, (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 1}));
    EXPECT_EQ(StepWatchedThread(-1, 9, false), 9);
    EXPECT_EQ(StepWatchedThread(1, 9, false), -1);
}

// The threads the watched-thread place cycles through: the root threads to
// the power of the levels, and with a root solver's cap per level the root
// share of them replaced by the cap.
TEST(WatchedThread, CountsTheThreadsUnderTheRootSolversCap) {
    const struct {
        uint8_t threads, levels;
        uint32_t cap;
        int total;
    } cases[] = {{1, 0, 0, 1}, {3, 0, 0, 3},  {3, 1, 0, 3}, {3, 2, 0, 9},
                 {3, 2, 2, 6}, {3, 3, 2, 18}, {1, 2, 0, 1}};
    for (const auto& c : cases) {
        TChessProblem problem;
        problem.SetThreadCount(c.threads);
        problem.m_nMultithreadingLevels = c.levels;
        if (c.cap) {
            ASSERT_NE(problem.RootSolver(), nullptr);
            problem.RootSolver()->m_nPrevThreadCount = c.cap;
        }
        EXPECT_EQ(TotalSolveThreads(problem), c.total)
            << int(c.threads) << "^" << int(c.levels) << " cap " << c.cap;
    }
}

TEST_F(MouseClicks, StipulationChangesOnlyInTheSetUpMode) {
    GoToProblem(2, true, false, false);
    ASSERT_EQ(Problem().m_nPlies, 15);
    EXPECT_FALSE(ChangeStipulation(-10));
    EXPECT_EQ(Problem().m_nPlies, 15);
    ASSERT_FALSE(prompt.m_Texts.empty());
    EXPECT_EQ(prompt.m_Texts.back().rfind("Tool to change stipulation", 0), 0u)
        << "the refusal says how to get there";
    bSetupMode = true;
    EXPECT_TRUE(ChangeStipulation(-10));
    EXPECT_EQ(Problem().m_nPlies, 1);
    EXPECT_EQ(Problem().GetStartBoard()->m_nRootPlies, 1);
    EXPECT_TRUE(CanUndoEdit());
    UndoEdit();
    EXPECT_EQ(Problem().m_nPlies, 15);
    EXPECT_TRUE(ChangeStipulation(1));
    EXPECT_EQ(Problem().m_nPlies, 17) << "one move is two plies";
}

TEST_F(MouseClicks, SetUpModeMovesPutsAndRemovesPieces) {
    bSetupMode = true;
    TChessboard* start = Problem().GetStartBoard();
    const int e7 = 52, d4 = 27, h5 = 39;
    Drag(SquareX(e7), SquareY(e7), SquareX(d4), SquareY(d4));
    EXPECT_EQ(start->m_aBoard[d4], WHITE | PAWN);
    EXPECT_EQ(start->m_aBoard[e7], 0);
    EXPECT_EQ(g_nDragStartSquare, kNoSquare);
    // Dragged off the board, the pawn goes.
    Drag(SquareX(d4), SquareY(d4), 520, 300);
    EXPECT_EQ(start->m_aBoard[d4], 0);
    // A palette piece (a black rook, column 2, lower row) put on an empty square.
    BeginBoardDrag(430 + 2 * 32 + 5, 70);
    EXPECT_EQ(g_nPalettePiece, BLACK | ROOK);
    HandleButtonUp(SquareX(h5), SquareY(h5), false);
    EXPECT_EQ(start->m_aBoard[h5], BLACK | ROOK);
    UndoEdit();
    EXPECT_EQ(start->m_aBoard[h5], 0);
    UndoEdit();
    EXPECT_EQ(start->m_aBoard[d4], WHITE | PAWN) << "each edit is one undo step";
}

// A position changed by hand keeps no answer of the old one: the file saved
// after any edit of the set-up mode holds none, and undo brings it back.
TEST_F(MouseClicks, AHandEditDropsTheAnswerOfTheOldPositionAndUndoBringsItBack) {
    OpenBoardForClicks("UTF-8\n3 #1\n{\n\tDescription: benko:249\n\tFEN: 8/pRK5/p7/kP6/2R5/PP6/8/8\n"
                       "\tAnswer:  Rc4-a4\n}\n");
    bSetupMode = true;
    const int a3 = 16, b3 = 17, c4 = 26, d4 = 27, h5 = 39;
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"a man moved", [&] { Drag(SquareX(c4), SquareY(c4), SquareX(d4), SquareY(d4)); }},
        {"a man carried off", [&] { Drag(SquareX(b3), SquareY(b3), 520, 300); }},
        {"a man put down from the palette",
         [&] {
             BeginBoardDrag(430 + 2 * 32 + 5, 70);
             HandleButtonUp(SquareX(h5), SquareY(h5), false);
         }},
        {"a man removed with the right button", [&] { HandleRightClick(SquareX(a3), SquareY(a3)); }},
    };
    for (const auto& [name, edit] : edits) {
        ASSERT_EQ(Problem().m_vAnswer.size(), 1u) << name;
        edit();
        EXPECT_TRUE(Problem().m_vAnswer.empty()) << name;
        ASSERT_EQ(SaveProblemFile(), TSaveResult::Saved) << name;
        const std::string file = ReadWholeFile(OpenCollection().m_sPath);
        EXPECT_EQ(file.find("Answer"), std::string::npos) << name << "\n" << file;
        UndoEdit();
        EXPECT_EQ(Problem().m_vAnswer.size(), 1u) << "undo brings the answer back: " << name;
    }
    ASSERT_EQ(SaveProblemFile(), TSaveResult::Saved);
    EXPECT_NE(ReadWholeFile(OpenCollection().m_sPath).find("Answer:  Rc4-a4"), std::string::npos);
}

TEST_F(MouseClicks, MovesListClicksWalkTheLine) {
    const int e7 = 52, e8 = 60;
    Drag(SquareX(e7), SquareY(e7), SquareX(e8) - 20, SquareY(e8) - 20); // upper left: a queen
    const TChessboard* afterQueen = GetShownBoard();
    ASSERT_NE(afterQueen, Problem().GetStartBoard());
    // One move played: the list's last cell is row 0, column 0 and no redo move shows.
    g_PaintedTargets.m_nLastCellRow = 0;
    g_PaintedTargets.m_nLastCellColumn = 0;
    HandleButtonUp(445, 140, false); // the clicked cell is the last: nothing moves
    EXPECT_EQ(GetShownBoard(), afterQueen);
    TakeBackMove(true, true);
    ASSERT_TRUE(HasRedoMoves(Problem().m_nId));
    g_PaintedTargets.m_nLastCellRow = 0;
    g_PaintedTargets.m_nLastCellColumn = 0;
    g_PaintedTargets.m_nRedoShown = 1;
    HandleButtonUp(445, 140, false);
    EXPECT_EQ(GetShownBoard()->m_aBoard[e8], WHITE | QUEEN) << "the redo move is replayed";
    EXPECT_FALSE(HasRedoMoves(Problem().m_nId));
}

TEST(FenFields, CountOnlyWholePlacementFields) {
    const struct {
        const char* text;
        bool found;
    } cases[] = {
        {"k7/8/8/8/8/8/8/7K", true},       {"k7/8/8/8/8/8/8/7K w - - 0 1", true},
        {"k7/8/8/8/8/8/8/7K\tnext", true}, {"k7/8/8/8/8/8/8/7Kx", false}, // text straight after the field
        {"k7/8/8/8/8/8/8/7K,", false},     {"k7/8/8/8/8/8/8/8", false},   // no white king
        {"kK6/8/8/8/8/8/8/7K", false},                                    // two white kings
        {"k7/8/8/8/8/8/8", false},                                        // seven ranks
        {"k7/8/8/8/8/8/8/7K/8", false},                                   // nine ranks
        {"k6/8/8/8/8/8/8/7K", false},                                     // a rank of 7 squares
    };
    for (const auto& c : cases) {
        std::string field;
        EXPECT_EQ(ReadFenPlacementAt(c.text, 0, field), c.found) << c.text;
    }
}

// The services that read the list's file when a box is shown: the box that
// says the list was saved must come after the list is in its file.
class ListReadingPrompt : public KeyPrompt {
  public:
    void ShowMessage(const std::string& caption, const std::string& text, platform::MessageKind kind) override {
        m_Seen.push_back(ReadWholeFile(m_sList));
        KeyPrompt::ShowMessage(caption, text, kind);
    }
    std::string m_sList;
    std::vector<std::string> m_Seen;
};

TEST_F(MouseClicks, FenCheckListsTheLinesNotInTheCollection) {
    const std::string path = dir.File("codes.txt");
    WriteWholeFile(path, "first 8/4P3/8/8/8/8/8/k3K3 w - -\nsecond k7/8/8/8/8/8/8/7K here\nnone at all\n");
    ListReadingPrompt reading;
    reading.m_sList = path + ".FENNotFound.txt";
    reading.m_bAnswer = true;
    CheckFenCodesFromFile(path);
    EXPECT_EQ(ReadWholeFile(reading.m_sList), "second k7/8/8/8/8/8/8/7K here\n");
    ASSERT_FALSE(reading.m_Texts.empty());
    EXPECT_NE(reading.m_Texts.back().find("2 FEN code(s) found.\n\n1 of them"), std::string::npos)
        << reading.m_Texts.back();
    EXPECT_EQ(reading.m_Seen.back(), "second k7/8/8/8/8/8/8/7K here\n") << "the box came before the list was written";
    CheckFenCodesFromFile(dir.File("missing.txt"));
    EXPECT_EQ(reading.m_Texts.back(), "Error opening file " + dir.File("missing.txt"));
    // A list that cannot be written says so and why, in the user's language.
    std::filesystem::remove(reading.m_sList);
    std::filesystem::create_directories(reading.m_sList);
    CheckFenCodesFromFile(path);
    EXPECT_EQ(reading.m_Texts.back(), "Error writing to file " + reading.m_sList + "\nIt is a folder, not a file.");
    SetLanguageId(0);
    CheckFenCodesFromFile(path);
    EXPECT_EQ(reading.m_Texts.back(), "Błąd zapisu do pliku " + reading.m_sList + "\nTo jest folder, a nie plik.");
    SetLanguageId(1);
}

TEST_F(MouseClicks, AffinityChangedOutsideIsNotOverwritten) {
    g_nAffinityMenuMask = 0; // the menu shows no processor: the process's set changed since
    EXPECT_FALSE(ToggleProcessorAffinity(0));
    ASSERT_FALSE(prompt.m_Texts.empty());
    EXPECT_EQ(prompt.m_Texts.back(),
              "Settings were changed outside the program.\nRetry the attempt to change settings.");
}

} // namespace app_shell_mouse_mouse_clicks_test
