#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>

#include "app/shell/command_dispatch.h"
#include "app/shell/commands/command_table.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/commands/register_commands.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/problem_file.h"
#include "app/shell/progress_state.h"
#include "app/shell/startup.h"
#include "app/shell/window_state.h"
#include "app/solve/full_solve.h"
#include "app/solve/solve_control.h"
#include "chess/board/board.h"
#include "chess/board/position_id.h"
#include "chess/board/texts.h"
#include "globalreg/files/register_files.h"
#include "globalreg/generator/generator_driver.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_lookup.h"
#include "globalreg/store/register_list.h"
#include "globalreg/types/position_types.h"
#include "platform/files.h"
#include "platform/program_log.h"
#include "problems/problem.h"
#include "registers/register_files.h"
#include "services/options.h"
#include "support/answering_prompt.h"
#include "support/dialog_script.h"
#include "support/file_size_limit.h"
#include "support/gaviota_oracle.h"
#include "support/register_store.h"
#include "support/solve_window_fixture.h"
#include "support/start_folder_fixture.h"
#include "support/temp_dir.h"
#include "support/temp_register_fill.h"

namespace app_shell_commands_register_commands_test {

using namespace shell;

TEST(RegisterCommandSizes, CapacityHintAndCompressedBuffer) {
    const std::pair<uint16_t, uint32_t> hints[] = {{1, 16384}, {14, 16384}, {15, 524288}, {599, 524288}};
    for (const auto& [plies, hint] : hints)
        EXPECT_EQ(TemporaryRegisterCapacity(plies), hint) << plies;
    const std::pair<uint32_t, uint64_t> buffers[] = {
        {1, 5ull << 20}, {204, 1020ull << 20}, {205, 1ull << 30}, {4096, 1ull << 30}};
    for (const auto& [limit, bytes] : buffers)
        EXPECT_EQ(CompressedSaveBufferBytes(limit), bytes) << limit;
}

struct RegisterCommands : StartFolderTest {
    AnsweringPrompt prompt;
    DialogScript dialog; // the save dialog is confirmed with its defaults
    void SetUp() override {
        StartFolderTest::SetUp();
        LoadFirstCollection("");
        RegisterWindowCommands();
        prompt.m_Texts.clear();
    }
};

TEST_F(RegisterCommands, SaveAndLoadTheDefaultFile) {
    TChessProblem* problem = CurrentProblem();
    const std::string path = DefaultTemporaryRegisterPath(*problem);
    EXPECT_EQ(path.rfind(dir.Path() + "/SavedTmpRegisterData/", 0), 0u);
    EXPECT_EQ(path.substr(path.size() - 7), ".tmpReg");
    DispatchCommand(179); // nothing saved yet: the box says so
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "Error reading file " + path + "\n\nThere is no such file.");
    SetLanguageId(0);
    DispatchCommand(179);
    EXPECT_EQ(prompt.m_Texts.back(), "Błąd otwarcia pliku " + path + "\n\nNie ma takiego pliku.");
    SetLanguageId(2);
    DispatchCommand(179);
    EXPECT_EQ(prompt.m_Texts.back(), "Помилка відкриття файлу " + path + "\n\nТакого файлу немає.");
    SetLanguageId(1);
    prompt.m_Texts.erase(prompt.m_Texts.begin() + 1, prompt.m_Texts.end());
    DispatchCommand(178);
    ASSERT_EQ(prompt.m_Texts.size(), 2u);
    EXPECT_EQ(prompt.m_Texts[1], "File created: " + path);
    EXPECT_TRUE(std::filesystem::exists(path));
    prompt.m_bOk = false; // the file exists now: Cancel keeps it
    DispatchCommand(178);
    EXPECT_EQ(prompt.m_Texts.back(), "The file already exists. Do you want to overwrite it?");
    DispatchCommand(179);
    EXPECT_EQ(prompt.m_Texts.back().rfind("File has been read: " + path, 0), 0u);
    // The file overwritten after its 20th byte with text is refused, and says why.
    std::string bytes = ReadWholeFile(path).substr(0, 20);
    while (bytes.size() < 400) bytes += "some text written over the register file ";
    WriteWholeFile(path, bytes);
    DispatchCommand(179);
    EXPECT_EQ(prompt.m_Texts.back().rfind("Error reading file " + path + "\n\nThis is not a temporary register file", 0),
              0u)
        << prompt.m_Texts.back();
    // While the problem is solved the load refuses.
    problem->m_bIdle = 0;
    DispatchCommand(179);
    EXPECT_EQ(prompt.m_Texts.back(), "Analysis is pending.");
    problem->m_bIdle = 1;
}

// A save that the disk cuts short says that the writing failed (not the
// opening), raw or compressed, and the earlier file stays.
TEST_F(RegisterCommands, ASaveCutShortSaysTheWritingFailed) {
    TChessProblem* problem = CurrentProblem();
    problem->m_TempRegister.SetCapacity(1 << 12, false);
    ASSERT_GT(FillRookAndKnightPositions(problem->m_TempRegister, 4000, 3), 1000u);
    const std::string path = DefaultTemporaryRegisterPath(*problem);
    prompt.m_bOk = true; // the earlier file may be overwritten
    for (bool compress : {false, true}) {
        dialog.m_Script = [compress](dialogs::TDialogModel& m) {
            m.SetCheckState(1715, compress);
            m.Command(dialogs::kDialogOk);
        };
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteWholeFile(path, "earlier contents");
        prompt.m_Texts.clear();
        {
            TFileSizeLimit limit(512);
            DispatchCommand(178);
        }
        ASSERT_FALSE(prompt.m_Texts.empty()) << compress;
        EXPECT_EQ(prompt.m_Texts.back(), "Error writing to file " + path) << compress;
        EXPECT_EQ(ReadWholeFile(path), "earlier contents") << compress;
    }
}

TEST_F(RegisterCommands, RegressionTestRefusesWhileSolving) {
    CurrentProblem()->m_bIdle = 0;
    DispatchCommand(184);
    CurrentProblem()->m_bIdle = 1;
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "Solving is pending.");
    EXPECT_FALSE(g_bRegressionRunning.load());
    prompt.m_nThreeWay = platform::Answer::Cancel; // the question's Cancel ends it too
    DispatchCommand(215);
    EXPECT_FALSE(g_bRegressionRunning.load());
}

TEST_F(RegisterCommands, PositionIdIsCopiedAndShown) {
    DispatchCommand(183);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    const std::string& text = prompt.m_Texts[0];
    EXPECT_EQ(text.rfind(" Id: ", 0), 0u);
    EXPECT_NE(text.find("\n Id (as a unique file name): "), std::string::npos);
    EXPECT_NE(text.find("\n FEN code: 4k3/8/8/8/8/8/8/4K3"), std::string::npos);
    EXPECT_EQ(platform::Ui().GetClipboardText(), text);
}

// A hovered analysis line gives its own position and no FEN line; the
// file-name line is in English in every language but Polish.
TEST_F(RegisterCommands, PositionIdOfAHoveredLine) {
    const int saved = LanguageId();
    SetLanguageId(2);
    std::memset(g_HoveredLineBoard, 0, 64);
    g_HoveredLineBoard[4] = WHITE | KING;
    g_HoveredLineBoard[62] = BLACK | KING; // the black king moved to g8
    g_nHoveredLine = 0;
    DispatchCommand(183);
    g_nHoveredLine = -1;
    SetLanguageId(saved);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    const std::string& text = prompt.m_Texts[0];
    TChessboardId id;
    SetFromChessboard(id, g_HoveredLineBoard);
    const std::string id6 = ToAlphanum6(id);
    EXPECT_EQ(text, " Id: " + id6 + "\n Id (as a unique file name): " + id6 + "." + GetUpperCaseMask(id6));
}

TEST_F(RegisterCommands, StartPositionOnlyCommands) {
    TChessProblem* problem = CurrentProblem();
    TChessboard played = *problem->GetStartBoard();
    played.m_nPlies = played.m_nRootPlies - 1;
    problem->m_pCurrentNode = &played;
    DispatchCommand(173);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0],
              "This functionality is available only at the starting position of a problem.");
    problem->m_pCurrentNode = problem->GetStartBoard();
}

// The verification keeps the played position's type in use while it runs.
TEST_F(RegisterCommands, VerificationKeepsThePlayedTypeInUse) {
    struct PinWatch : AnsweringPrompt {
        platform::Answer AskYesNoCancel(const std::string& caption, const std::string& text) override {
            inUseSeen.push_back(GlobalRegisterList().IsTypeBeingGenerated(GetPosTypeText(*GetShownBoard())));
            return AnsweringPrompt::AskYesNoCancel(caption, text);
        }
        std::vector<bool> inUseSeen;
    } watch;
    const uint8_t packed = UseDataPackedForRandomAccess.load(), disk = GlobalRegisterForceDiskAccess.load();
    UseDataPackedForRandomAccess = 0;
    GlobalRegisterForceDiskAccess = 0;
    DispatchCommand(188);
    UseDataPackedForRandomAccess = packed;
    GlobalRegisterForceDiskAccess = disk;
    ASSERT_FALSE(watch.inUseSeen.empty());
    EXPECT_TRUE(watch.inUseSeen.back());
    EXPECT_FALSE(GlobalRegisterList().IsTypeBeingGenerated(GetPosTypeText(*GetShownBoard())));
}

// A verification counts as a solve while it runs: the stop command, given
// while it asks its first question, reaches it through the control value.
TEST_F(RegisterCommands, StopReachesARunningVerification) {
    struct StopOnQuestion : AnsweringPrompt {
        platform::Answer AskYesNoCancel(const std::string& caption, const std::string& text) override {
            TChessProblem* problem = CurrentProblem();
            problem->m_nControl = 0;
            solvingSeen = IsCurrentProblemSolving();
            busySeen = solve::g_nBusyRunning.load();
            DispatchCommand(142);
            stopHeard = problem->m_nControl.load() == 3;
            return AnsweringPrompt::AskYesNoCancel(caption, text);
        }
        bool solvingSeen = false, stopHeard = false;
        int32_t busySeen = 0;
    } stopper;
    const uint8_t packed = UseDataPackedForRandomAccess.load(), disk = GlobalRegisterForceDiskAccess.load();
    UseDataPackedForRandomAccess = 0;
    GlobalRegisterForceDiskAccess = 0;
    DispatchCommand(188);
    UseDataPackedForRandomAccess = packed;
    GlobalRegisterForceDiskAccess = disk;
    EXPECT_TRUE(stopper.solvingSeen);
    EXPECT_GE(stopper.busySeen, 1);
    EXPECT_TRUE(stopper.stopHeard);
    EXPECT_FALSE(IsCurrentProblemSolving());
    EXPECT_FALSE(solve::IsProblemStopPending(int32_t(CurrentProblem()->m_nId)));
    EXPECT_EQ(solve::g_nBusyRunning.load(), 0);
    EXPECT_EQ(CurrentProblem()->m_bIdle.load(), 1);
}

// The generation of a register runs on the window thread: the window's
// events come through the pumping of its wait, and the stop command among
// them ends the run within a second while the problem counts as being solved.
struct GenerationStop : SolveWindowTest {
    // Pumped events: the first one past the start issues the stop command.
    struct StoppingPrompt : AnsweringPrompt {
        void PumpMessages() override {
            if (stopAt.time_since_epoch().count() != 0) return;
            solvingSeen = shell::IsCurrentProblemSolving();
            busySeen = solve::g_nBusyRunning.load();
            stopAt = std::chrono::steady_clock::now();
            shell::DispatchCommand(142);
        }
        std::chrono::steady_clock::time_point stopAt{};
        bool solvingSeen = false;
        int32_t busySeen = 0;
    };
    void SetUp() override {
        SolveWindowTest::SetUp();
        // Bishop and knight: dozens of levels, far longer than the first pump.
        OpenFolderFile("bn.cp", "UTF-8\n1 #30\n{\n\tFEN: 8/8/8/4k3/8/8/8/2BNK3\n}\n");
    }
    TRegisterFolder folder;
};

TEST_F(GenerationStop, StopEndsARunningGenerationWithinASecond) {
    StoppingPrompt stopper; // installed last: it answers the run's boxes
    DispatchCommand(172);
    const auto ended = std::chrono::steady_clock::now();
    ASSERT_NE(stopper.stopAt.time_since_epoch().count(), 0) << "the run never pumped the window's events";
    EXPECT_LT(ended - stopper.stopAt, std::chrono::seconds(1));
    EXPECT_TRUE(stopper.solvingSeen);
    EXPECT_GE(stopper.busySeen, 1);
    ASSERT_FALSE(stopper.m_StatusTexts.empty());
    EXPECT_EQ(stopper.m_StatusTexts.back(), "Cancelled");
    EXPECT_FALSE(shell::IsCurrentProblemSolving());
    EXPECT_FALSE(solve::IsProblemStopPending(int32_t(CurrentProblem()->m_nId)));
    EXPECT_EQ(solve::g_nBusyRunning.load(), 0);
}


// The commands over a generated table: the queen's, on disk.
struct QueenTable : SolveWindowTest {
    void SetUp() override {
        SolveWindowTest::SetUp();
        OpenFolderFile("q.cp", "UTF-8\n1 #3\n{\n\tFEN: 4k3/8/8/8/8/8/8/3QK3\n}\n");
        UseDataPackedForRandomAccess = 0;
        GlobalRegisterForceDiskAccess = 0;
        ASSERT_EQ(GenerateGlobalRegister(*CurrentProblem(), nullptr, 1), 1);
        UnloadRegisterParts(false);
    }
    TRegisterFolder folder;
};

// The data-files command verifies every type on disk as a solve: the stop
// command, pumped in while the queen's table is checked, ends the whole walk
// and the program log says so.
TEST_F(QueenTable, StopEndsTheDataFilesWalkAsAStoppedVerification) {
    GenerationStop::StoppingPrompt stopper;
    stopper.m_bAnswer = true; // verify what is on disk
    DispatchCommand(189);
    ASSERT_NE(stopper.stopAt.time_since_epoch().count(), 0) << "the verification never pumped the window's events";
    EXPECT_TRUE(stopper.solvingSeen);
    EXPECT_GE(stopper.busySeen, 1);
    const std::string log = ReadWholeFile(platform::ProgramLogPath());
    EXPECT_NE(log.find("Starting verification of precalculated data for position type Q\n"), std::string::npos);
    EXPECT_NE(log.find("Verification of precalculated data for position type Q complete - all OK but stopped by user.\n"),
              std::string::npos)
        << log;
    // Stopped at the first type: the rook's table is never looked at, no list is shown.
    EXPECT_EQ(log.find("position type R"), std::string::npos);
    EXPECT_EQ(stopper.m_Texts.size(), 1u) << "only the question whether to verify";
    EXPECT_FALSE(shell::IsCurrentProblemSolving());
    EXPECT_EQ(solve::g_nBusyRunning.load(), 0);
    EXPECT_EQ(CurrentProblem()->m_bIdle.load(), 1);
}


// The longest mate replaces the shown position: a move taken back before it
// belongs to the old one and can no longer be redone.
TEST_F(QueenTable, LongestMateLeavesNoMoveToRedo) {
    TChessProblem* problem = CurrentProblem();
    RedoMoveLists[problem->m_nId].push_back({TMove{3, 11, 0, 0}, "Qd1-d2"}); // as a take-back leaves it
    ASSERT_TRUE(HasRedoMoves(problem->m_nId));
    DispatchCommand(173);
    ASSERT_FALSE(prompt.m_StatusTexts.empty());
    EXPECT_EQ(prompt.m_StatusTexts.back().rfind("#10 (1/", 0), 0u) << prompt.m_StatusTexts.back();
    EXPECT_FALSE(HasRedoMoves(problem->m_nId));
    const std::string shown = GetFENString(*GetShownBoard(), true);
    DispatchCommand(151);
    EXPECT_EQ(GetFENString(*GetShownBoard(), true), shown) << "nothing is replayed on the new position";
}

// The queen's table made from the window as a user first makes it: the
// settings as they ship (packed and disk-based data on, both questions
// answered Yes) and no data folder yet. The run makes the folder, goes to the
// longest mate and says it; the table agrees with an independent tablebase
// entry by entry; the verification finds it correct; the information
// commands and a solve of a mate in ten read it.
struct QueenFromTheWindow : SolveWindowTest {
    // Records whether the problem's clock ran while each question was open.
    struct ClockWatchingPrompt : AnsweringPrompt {
        platform::Answer AskYesNoCancel(const std::string& caption, const std::string& text) override {
            clockDuringQuestions.push_back(solve::g_bClockRunning.load() != 0);
            return AnsweringPrompt::AskYesNoCancel(caption, text);
        }
        std::vector<bool> clockDuringQuestions;
    };
    void SetUp() override {
        SolveWindowTest::SetUp();
        // The longest mate of the queen's table (a published fact: ten moves).
        OpenFolderFile("kq.cp", "UTF-8\n1 #10\n{\n\tFEN: 8/8/8/5k2/8/8/1Q6/K7\n}\n");
        data = TGlobalRegister(2).GetRegisterFileName(REGISTER_FILE_PLAIN, false, false);
        dataFolder = std::filesystem::path(data).parent_path().string();
        std::filesystem::remove_all(dataFolder);
        UseDataPackedForRandomAccess = 2;
        GlobalRegisterForceDiskAccess = 1;
        asking.m_nThreeWay = platform::Answer::Yes;
        asking.m_bAnswer = true;
    }
    void TearDown() override {
        SetLanguageId(1);
        SolveWindowTest::TearDown();
    }
    TRegisterFolder folder;
    ClockWatchingPrompt asking; // installed last: it answers the run's boxes
    std::string data, dataFolder;
};

TEST_F(QueenFromTheWindow, GeneratedToItsEndVerifiedAndSolvedFrom) {
    ASSERT_TRUE(EnsureGaviotaOracle()) << "no gaviotatb files under /usr/share/gaviotatb/gtb4";
    DispatchCommand(172);
    ASSERT_FALSE(asking.m_Texts.empty());
    EXPECT_EQ(asking.m_Texts.back(), "Success\n\nLongest mate: #10");
    ASSERT_FALSE(asking.m_StatusTexts.empty());
    EXPECT_EQ(asking.m_StatusTexts.back(), "");
    // The two questions about the slow settings, with the clock standing still.
    EXPECT_EQ(asking.clockDuringQuestions, (std::vector<bool>{false, false}));
    EXPECT_TRUE(platform::DirectoryExists(dataFolder));
    std::string iter, table;
    ASSERT_TRUE(platform::ReadFileBytes(data + ".iter", iter));
    EXPECT_EQ(iter, std::string("\xff\0\0\0", 4)); // the final pass
    EXPECT_FALSE(platform::FileExists(data + ".SAVE_PENDING"));
    ASSERT_TRUE(platform::ReadFileBytes(data, table));

    // Every entry against the tablebase.
    TGlobalRegister q(2);
    ASSERT_EQ(table.size(), q.CountPositionsOfType());
    uint64_t faults = 0, longest = 0;
    for (uint64_t i = 1; i < table.size(); ++i) {
        TChessboard b{};
        const uint8_t stored = uint8_t(table[i]);
        const int expected = q.SetPositionFromIndexWithoutPawns(i, b) ? GaviotaWhiteMatePlies(b, true) : 0;
        ASSERT_GE(expected, 0) << "probe failed at index " << i;
        if ((stored ? 2 * stored - 1 : 0) != expected && ++faults <= 5)
            ADD_FAILURE() << "index " << i << " stored " << int(stored) << " tablebase plies " << expected;
        longest = std::max<uint64_t>(longest, stored);
    }
    EXPECT_EQ(faults, 0u);
    EXPECT_EQ(longest, 10u);

    // Run again, the finished table is said to be complete and stays as it is.
    asking.m_Texts.clear();
    DispatchCommand(172);
    ASSERT_FALSE(asking.m_Texts.empty());
    EXPECT_EQ(asking.m_Texts.back().rfind("The data of this position type are complete: " + data, 0), 0u)
        << asking.m_Texts.back();
    EXPECT_EQ(asking.m_StatusTexts.back(), "Cancelled");
    std::string again;
    ASSERT_TRUE(platform::ReadFileBytes(data, again));
    EXPECT_TRUE(again == table) << "the finished table was changed";
    ASSERT_TRUE(platform::ReadFileBytes(data + ".iter", iter));
    EXPECT_EQ(iter, std::string("\xff\0\0\0", 4));

    // The verification of the shown type: correct.
    asking.m_StatusTexts.clear();
    DispatchCommand(188);
    ASSERT_FALSE(asking.m_StatusTexts.empty());
    EXPECT_EQ(asking.m_StatusTexts.back(), "Complete (0 fault(s) found, 0 fixable, 0 fixed)");

    // Position information reads the start position's entry.
    DispatchCommand(175);
    EXPECT_EQ(asking.m_StatusTexts.back().rfind("#10 (indeks tej pozycji: ", 0), 0u) << asking.m_StatusTexts.back();

    // The longest mate of the type, walked from the start position.
    DispatchCommand(173);
    EXPECT_EQ(asking.m_StatusTexts.back().rfind("#10 (1/", 0), 0u) << asking.m_StatusTexts.back();

    // A solve of every key, from a store that has nothing loaded: it reads
    // the table, and its keys are the tablebase's.
    UnloadRegisterParts(false);
    // White's moves from Ka1, Qb2 against Kf5 that leave a mate in nine
    // (18 plies with Black to move) by the tablebase.
    std::set<std::pair<int, int>> expectedKeys;
    const auto board = [](int whiteKing, int queen, int blackKing) {
        TChessboard b{};
        b.m_aBoard[whiteKing] = WK;
        b.m_aBoard[queen] = WQ;
        b.m_aBoard[blackKing] = BK;
        b.m_chWhiteKingFile = int8_t(whiteKing % 8), b.m_chWhiteKingRank = int8_t(whiteKing / 8);
        b.m_chBlackKingFile = int8_t(blackKing % 8), b.m_chBlackKingRank = int8_t(blackKing / 8);
        return b;
    };
    constexpr int kKing = 0, kQueen = 9, kBlackKing = 37; // a1, b2, f5
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kKing % 8 + df, r = kKing / 8 + dr, to = r * 8 + f;
            if ((df || dr) && f >= 0 && f < 8 && r >= 0 && r < 8 && to != kQueen &&
                GaviotaWhiteMatePlies(board(to, kQueen, kBlackKing), false) == 18)
                expectedKeys.insert({kKing, to});
            for (int f2 = kQueen % 8 + df, r2 = kQueen / 8 + dr; (df || dr) && f2 >= 0 && f2 < 8 && r2 >= 0 && r2 < 8;
                 f2 += df, r2 += dr) {
                const int to2 = r2 * 8 + f2;
                if (to2 == kKing || to2 == kBlackKing) break;
                if (GaviotaWhiteMatePlies(board(kKing, to2, kBlackKing), false) == 18) expectedKeys.insert({kQueen, to2});
            }
        }
    ASSERT_FALSE(expectedKeys.empty());
    DispatchCommand(141);
    solve::WaitForSolveThreads();
    std::set<std::pair<int, int>> keys;
    for (const TMove& m : solve::GetLastResult().m_Keys)
        keys.insert({m.from, m.to});
    EXPECT_EQ(keys, expectedKeys);
    // (The solve made the problem's start board anew.)
    EXPECT_NE(FindLoadedGlobalRegister(*CurrentProblem()->GetStartBoard()), nullptr) << "the solve did not read the table";
}

// A data folder that cannot be made (a file has its name): the box names the
// folder and why, and the status line says the run failed, in each language.
TEST_F(QueenFromTheWindow, AFolderThatCannotBeMadeIsNamedWithItsCause) {
    struct TCase {
        int language;
        const char* box;
        const char* reason;
        const char* status;
    };
    const TCase cases[] = {
        {0, "Nie można utworzyć folderu danych prekalkulowanych: ", "W miejscu folderu jest plik.", "Niepowodzenie"},
        {1, "Cannot create the folder for precalculated data: ", "A file stands where a folder should be.", "Failure"},
        {2, "Не вдається створити теку для попередньо обчислених даних: ", "На місці теки стоїть файл.", "Невдача"},
    };
    WriteBytes(dataFolder, {'x'});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.language);
        SetLanguageId(c.language);
        asking.m_Texts.clear();
        asking.m_StatusTexts.clear();
        DispatchCommand(172);
        ASSERT_FALSE(asking.m_Texts.empty());
        EXPECT_EQ(asking.m_Texts.back(), std::string(c.box) + dataFolder + "\n" + c.reason);
        ASSERT_FALSE(asking.m_StatusTexts.empty());
        EXPECT_EQ(asking.m_StatusTexts.back(), c.status);
        EXPECT_FALSE(IsCurrentProblemSolving());
    }
    std::string kept;
    ASSERT_TRUE(platform::ReadFileBytes(dataFolder, kept));
    EXPECT_EQ(kept, "x");
}

} // namespace app_shell_commands_register_commands_test
