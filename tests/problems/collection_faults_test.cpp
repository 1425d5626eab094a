// Faults of the collection file that are mended: settings the reader accepts
// and a save dropped, values that do not fit their fields, sections written
// in an order the reader cannot read, stipulations beyond the node stack,
// refused or too many moves, unchecked writes, and texts that break an entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "platform/text_encoding.h"
#include "problems/collection_file.h"
#include "problems/entry_writer.h"
#include "problems/text_helpers.h"
#include "support/collection_helpers.h"
#include "support/temp_dir.h"

namespace problems_collection_faults_test {

namespace {

const TChessProblem& Problem(const TProblemCollection& collection, uint32_t id) {
    return *collection.m_mapProblems.at(id);
}

// Loads, saves, loads again; the second collection must equal the first.
std::string RoundTrip(const std::string& text, TProblemCollection& first, TProblemCollection& second) {
    TempDir dir;
    EXPECT_EQ(LoadCollectionText(text, first), "");
    WriteProblemFile(dir.File("c.cp"), first);
    std::string saved = ReadWholeFile(dir.File("c.cp"));
    EXPECT_EQ(LoadCollectionFile(dir.File("c.cp"), second), "") << saved;
    ExpectSameCollection(first, second);
    return saved;
}

std::wstring SaveError(const TProblemCollection& collection, const std::string& path) {
    try {
        WriteProblemFile(path, collection);
    } catch (const std::exception& e) {
        return ErrorText(e);
    }
    return std::wstring();
}

} // namespace

TEST(CollectionFaults, EverySettingTheReaderAcceptsIsWrittenBack) {
    CollectionTestScope scope;
    TProblemCollection first, second;
    const std::string saved = RoundTrip(
        "1 #4 NOGLOBREG GLOBREGMB 100 SCHEDULERLEVELS 3 LICHESSLEVELS 2 STOPRELAXHEURISTICSONFIRSTSOLUTION "
        "THREADS 8^3 ALLSOLUTIONSREQUIRES KRk ALLSOLUTIONSREQUIRES KQk ONLYIFAVAIL KBNk "
        "GUICHECKBESTDEFENCEANDAUX 4 USEMAINVARIANTASSORTINDICATIONS STOPONDUAL STOPON3SOL STOPON4SOL "
        "MIRRORONLY "
        "REQUIRESSYZYGY ALLSOLUTIONSREQUIRESSYZYGY sh_keysquare(e4) sh_keysquare(/* more */ f5) "
        "SH_SEASNAKE() "
        "SH_ZUGZWANG off SH_SAVEQUEENROOK(x)\n"
        "{ FEN: 4k3/8/8/8/8/8/8/R3K3 SWMONLY: 0-0-0, Ra1-a8 }\n"
        "2 s#3 { FEN: 4k3/8/8/8/8/8/8/4K3 SWM: e1-e2 }\n"
        "3 #5 { D: a game in a directmate\n FEN: 4k3/8/8/8/8/8/8/4K3 MOVES: e2-e4 e7-e5 A: Ke1-e2 }\n"
        "4 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 A: e1-d1 SWM: e1-e2 }\n",
        first, second);
    const TChessProblem& p1 = Problem(second, 1);
    EXPECT_EQ(p1.m_nGlobRegMB, 100);
    EXPECT_EQ(p1.m_shSchedulerLevelsOption, 3);
    EXPECT_EQ(p1.m_shLichessLevels, 2);
    EXPECT_EQ(p1.m_bStopRelaxOnFirstSolution, 1);
    EXPECT_EQ(p1.m_chThreadsOption, 8);
    EXPECT_EQ(p1.m_chLevelsOption, 3);
    EXPECT_EQ(p1.m_shGuiCheckDepth, 4);
    EXPECT_EQ(p1.m_setAllSolutionsRequires, (std::set<std::string>{"KQk", "KRk"}));
    EXPECT_EQ(p1.m_setRequires, std::set<std::string>{"KBNk"});
    EXPECT_EQ(p1.m_mapSpecialHeuristics,
              (std::map<uint32_t, std::string>{
                  {0x40000, "e4f5"}, {0x8000000, ""}, {0x80000000, "OFF"}, {0x4000, "x"}}));
    EXPECT_TRUE(p1.m_nOptions & OPT_NOGLOBREG);
    EXPECT_EQ(p1.m_nOptions & (OPT_EXPECTEDSORTWHITEMOVES | OPT_EXPECTEDSORTWHITEMOVESONLY),
              OPT_EXPECTEDSORTWHITEMOVES | OPT_EXPECTEDSORTWHITEMOVESONLY);
    EXPECT_EQ(p1.m_vExpectedSortWhiteMoves.size(), 2u);
    // The directmate read with a MOVES section keeps its moves and its answer.
    const TChessProblem& p3 = Problem(second, 3);
    EXPECT_EQ(p3.m_nType, 1);
    EXPECT_EQ(PlayedMoves(p3).size(), 2u);
    EXPECT_EQ(p3.m_vAnswer.size(), 1u);
    // A problem with an answer and expected moves keeps both.
    EXPECT_EQ(Problem(second, 4).m_vAnswer.size(), 1u);
    EXPECT_EQ(Problem(second, 4).m_vExpectedSortWhiteMoves.size(), 1u);
    // MOVES comes before the answer, which the reader needs.
    EXPECT_LT(saved.find("Moves:"), saved.find("Answer:"));
}

TEST(CollectionFaults, MovesAreWrittenOnlyFromTheStartingPosition) {
    CollectionTestScope scope;
    TProblemCollection collection;
    ASSERT_EQ(LoadCollectionText("1 { FEN: 4k3/8/8/8/8/8/4P3/4K3 }\n2 #3 { FEN: 4k3/8/8/8/8/8/4P3/4K3 }", collection),
              "");
    // Moves played in the window on a position set up from a FEN: a MOVES
    // section would be replayed from the starting position of a game.
    for (uint32_t id : {1u, 2u}) {
        TChessProblem& problem = *collection.m_mapProblems.at(id);
        problem.EnsureSearchData(); // a loaded problem gets its node stack when moves are played
        TChessboard* child = NextStackRecord(*problem.m_pBoard);
        *child = *problem.m_pBoard;
        child->m_pPrev = problem.m_pBoard;
        child->m_LastMove = MakeMove4(12, 28);
        --child->m_nPlies;
        problem.m_pCurrentNode = child;
        EXPECT_EQ(ProblemEntryText(problem, true).find("Moves:"), std::string::npos) << id;
    }
    TProblemCollection reread;
    EXPECT_EQ(LoadCollectionText(CollectionFileText(collection, true), reread), "");
    EXPECT_EQ(reread.m_mapProblems.size(), 2u);
}

TEST(CollectionFaults, NumbersAreHeldToWhatTheirFieldsHold) {
    CollectionTestScope scope;
    TProblemCollection first, second;
    RoundTrip("1 #2 THREADS 255 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
              "2 #2 THREADS 200^300 SCHEDULERLEVELS 99999 LICHESSLEVELS 4000000000 "
              "GLOBREGMB 99999999999999999999999 GUICHECK 70000 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n",
              first, second);
    EXPECT_EQ(Problem(second, 1).m_chThreadsOption, 127);
    EXPECT_EQ(Problem(second, 1).m_chLevelsOption, -1);
    const TChessProblem& p2 = Problem(second, 2);
    EXPECT_EQ(p2.m_chThreadsOption, 127);
    EXPECT_EQ(p2.m_chLevelsOption, 127);
    EXPECT_EQ(p2.m_shSchedulerLevelsOption, 32767);
    EXPECT_EQ(p2.m_shLichessLevels, 32767);
    EXPECT_EQ(p2.m_nGlobRegMB, 2147483647);
    EXPECT_EQ(p2.m_shGuiCheckDepth, 65535);
}

TEST(CollectionFaults, StipulationsBeyondTheNodeStackAreRefused) {
    CollectionTestScope scope;
    struct Case {
        const char* stipulation;
        const char* error; // empty: accepted
        int plies;
    } cases[] = {
        {"#0", "Invalid stipulation: #0", 0},
        {"#301", "Invalid stipulation: #301", 0},
        {"s#300", "Invalid stipulation: s#300", 0},
        {"s#0", "Invalid stipulation: s#0", 0},
        {"#99999999999999999999999", "Invalid stipulation: #99999999999999999999999", 0},
        {"#300", "", 599},
        {"s#299", "", 599},
        {"#1", "", 1},
    };
    for (const Case& c : cases) {
        TProblemCollection collection;
        std::string error = LoadCollectionText(
            std::string("1 ") + c.stipulation + " { FEN: 4k3/8/8/8/8/8/8/4K3 }", collection);
        if (*c.error) {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(Problem(collection, 1).m_nPlies, c.plies);
        }
    }
}

TEST(CollectionFaults, MovesSectionRefusesTooManyMoves) {
    CollectionTestScope scope;
    // Knights out and back: four half-moves a round, 256 half-moves in all.
    std::string moves;
    for (int i = 0; i < 64; ++i)
        moves += " Ng1-f3 Ng8-f6 Nf3-g1 Nf6-g8";
    const std::string all = "1 { FEN: 4k3/8/8/8/8/8/8/4K3 MOVES:" + moves + " }";
    const std::string fewer =
        "1 { FEN: 4k3/8/8/8/8/8/8/4K3 MOVES:" + moves.substr(0, moves.size() - 7) + " }";
    TProblemCollection collection;
    EXPECT_EQ(LoadCollectionText(fewer, collection), "");
    EXPECT_EQ(PlayedMoves(Problem(collection, 1)).size(), 255u);
    EXPECT_EQ(Problem(collection, 1).m_pCurrentNode->m_nPlies, 0);
    TProblemCollection refused;
    EXPECT_EQ(LoadCollectionText(all, refused),
              "Too many moves in the MOVES section (at most 255): Nf6-g8\nwhen loading file test.cp, line 1 (problem 1)");
    EXPECT_TRUE(refused.m_mapProblems.empty());
}

TEST(CollectionFaults, MovesSectionRefusesAnIllegalMove) {
    CollectionTestScope scope;
    TProblemCollection refused;
    const std::string start = "1 { FEN: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR MOVES: ";
    // d2-d3 leaves the white king in the bishop's check.
    EXPECT_EQ(LoadCollectionText(start + "e2-e4 d7-d5 Ke1-e2 Bc8-g4 d2-d3 }", refused),
              "Illegal move in the MOVES section: d2-d3\nwhen loading file test.cp, line 1 (problem 1)");
    EXPECT_TRUE(refused.m_mapProblems.empty());
    TProblemCollection refused2;
    EXPECT_EQ(LoadCollectionText(start + "e2-e5 }", refused2),
              "Illegal move in the MOVES section: e2-e5\nwhen loading file test.cp, line 1 (problem 1)");
    TProblemCollection accepted;
    EXPECT_EQ(LoadCollectionText(start + "e2-e4 e7-e5 Ng1-f3 Nb8-c6 Bf1-c4 Ng8-f6 0-0 }", accepted), "");
    EXPECT_EQ(PlayedMoves(Problem(accepted, 1)).size(), 7u);
    EXPECT_EQ(Problem(accepted, 1).m_pCurrentNode->m_aBoard[6], WK);
    EXPECT_EQ(Problem(accepted, 1).m_pCurrentNode->m_aBoard[5], WR);
}

// A game is played from the initial position whatever position stands before
// its MOVES section: men off their start squares do not stay on the board,
// and a note says that the position given was replaced.
TEST(CollectionFaults, MovesSectionReplacesTheGivenPositionAndSaysSo) {
    CollectionTestScope scope(1);
    const char* const kNote =
        "Problem 1: a MOVES section starts from the initial position; the position given before "
        "it is replaced.\n";
    struct Case {
        const char* position;
        bool noted;
    } cases[] = {
        {"FEN: 4k3/8/8/8/3Q4/8/8/4K3", true}, // a queen off the start squares
        {"FEN: 4k3/8/8/8/8/8/8/4K3", true},   // kings on theirs, the rest missing
        {"W: Ke1, Qd4 B: Ke8, Sa5", true},
        {"FEN: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", false},
    };
    for (const Case& c : cases) {
        TProblemCollection collection;
        ::testing::internal::CaptureStderr();
        try {
            LoadProblemText(std::string("1 { ") + c.position + " MOVES: e2-e4 e7-e5 }", "test.cp",
                            collection);
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.position << ": " << e.what();
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_FALSE(collection.m_bLoadIncomplete) << c.position;
        EXPECT_EQ(err.find(kNote) != std::string::npos, c.noted) << c.position << "\n" << err;
        const TChessProblem& game = Problem(collection, 1);
        EXPECT_TRUE(IsStartPosition(*game.m_pBoard)) << c.position;
        EXPECT_EQ(GetFENString(*game.m_pCurrentNode, true), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR")
            << c.position;
    }
}

TEST(CollectionFaults, AFailedWriteKeepsTheOldFileAndSaysSo) {
    CollectionTestScope scope(0);
    TempDir dir;
    TProblemCollection collection;
    ASSERT_EQ(LoadCollectionText(kExampleCollection, collection), "");
    // The backup's name is just within the file system's limit and the
    // temporary name beside the file beyond it, so the write fails after the
    // old file was moved to its backup.
    const std::string path = dir.File(std::string(248, 'c') + ".cp");
    { std::ofstream(path) << "the only good copy"; }
    const std::wstring error = SaveError(collection, path);
    EXPECT_EQ(error, L"Błąd zapisu pliku: " + platform::Utf8ToWide(path));
    EXPECT_EQ(ReadWholeFile(path), "the only good copy");
    EXPECT_FALSE(std::filesystem::exists(path + ".BAK"));
    // A folder in place of the file.
    std::filesystem::create_directories(dir.File("folder.cp"));
    SetLanguageId(1);
    EXPECT_EQ(SaveError(collection, dir.File("folder.cp")), L"Error writing file: " +
                                                                platform::Utf8ToWide(dir.File("folder.cp")) +
                                                                L"\nIt is a folder, not a file.");
}

// A save through a symbolic link writes the link's target (the link stays,
// the backup is made beside the target), a saved file keeps its permissions,
// and a file marked read-only is refused with the reason, left as it was.
TEST(CollectionFaults, ASaveKeepsLinksAndPermissionsAndLeavesReadOnlyFiles) {
    CollectionTestScope scope(1);
    TempDir dir;
    TProblemCollection collection;
    ASSERT_EQ(LoadCollectionText(kExampleCollection, collection), "");
    const std::string real = dir.File("real.cp");
    { std::ofstream(real) << "the old file"; }
    std::filesystem::permissions(real,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_symlink("real.cp", dir.File("link.cp"));
    WriteProblemFile(dir.File("link.cp"), collection);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.cp")));
    EXPECT_EQ(ReadWholeFile(real + ".BAK"), "the old file");
    EXPECT_EQ(std::filesystem::status(real).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    TProblemCollection again;
    ASSERT_EQ(LoadCollectionFile(real, again), "");
    ExpectSameCollection(collection, again);

    const std::string locked = dir.File("locked.cp");
    { std::ofstream(locked) << "read only"; }
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    EXPECT_EQ(SaveError(collection, locked),
              L"Error writing file: " + platform::Utf8ToWide(locked) +
                  L"\nThe file is read-only, or you may not write it; it is left as it was.");
    SetLanguageId(0);
    EXPECT_EQ(SaveError(collection, locked),
              L"Błąd zapisu pliku: " + platform::Utf8ToWide(locked) +
                  L"\nPlik jest tylko do odczytu albo nie masz prawa go zapisać; "
                  L"pozostaje bez zmian.");
    EXPECT_EQ(ReadWholeFile(locked), "read only");
    EXPECT_FALSE(std::filesystem::exists(locked + ".BAK"));
}

// A save never puts a regular file in place of what is no collection: a
// pipe, a device, either behind a link, or a loop of links; each is refused
// with its reason in the user's language and stays what it was.
TEST(CollectionFaults, ASaveRefusesPipesDevicesAndLoopsOfLinks) {
    CollectionTestScope scope(1);
    TempDir dir;
    TProblemCollection collection;
    ASSERT_EQ(LoadCollectionText(kExampleCollection, collection), "");
    namespace fs = std::filesystem;
    ASSERT_EQ(::mkfifo(dir.File("c.cp").c_str(), 0644), 0);
    fs::create_symlink("c.cp", dir.File("to_pipe.cp"));
    fs::create_symlink("/dev/null", dir.File("to_device.cp"));
    fs::create_symlink("loop_b.cp", dir.File("loop_a.cp"));
    fs::create_symlink("loop_a.cp", dir.File("loop_b.cp"));
    fs::create_symlink("self.cp", dir.File("self.cp"));
    const std::wstring notRegular[] = {L"\nTo nie jest zwykły plik (to potok lub urządzenie); pozostaje bez zmian.",
                                       L"\nIt is not a regular file (a pipe or a device); it is left as it was.",
                                       L"\nЦе не звичайний файл (канал або пристрій); він залишається без змін."};
    const std::wstring loop[] = {L"\nŁącza symboliczne tworzą pętlę; nic nie zostało zapisane.",
                                 L"\nThe symbolic links form a loop; nothing was written.",
                                 L"\nСимволічні посилання утворюють петлю; нічого не записано."};
    const struct {
        const char* name;
        const std::wstring* reason;
    } cases[] = {{"c.cp", notRegular}, {"to_pipe.cp", notRegular}, {"to_device.cp", notRegular},
                 {"loop_a.cp", loop},  {"self.cp", loop}};
    for (const auto& c : cases)
        for (int language : {1, 0, 2}) {
            SetLanguageId(language);
            const std::wstring error = SaveError(collection, dir.File(c.name));
            EXPECT_NE(error.find(c.reason[language]), std::wstring::npos) << c.name << ": " << platform::WideToUtf8(error);
        }
    EXPECT_TRUE(fs::is_fifo(dir.File("c.cp")));
    for (const char* link : {"to_pipe.cp", "to_device.cp", "loop_a.cp", "loop_b.cp", "self.cp"})
        EXPECT_TRUE(fs::is_symlink(dir.File(link))) << link;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(dir.Listing(), "c.cp loop_a.cp loop_b.cp self.cp to_device.cp to_pipe.cp");
}

// The folder watch is stopped for the program's own write and started again
// after it, also when the write fails.
TEST(CollectionFaults, AFailedWriteRestartsTheFolderWatch) {
    CollectionTestScope scope(1);
    TempDir dir;
    TProblemCollection collection;
    ASSERT_EQ(LoadCollectionText(kExampleCollection, collection), "");
    static int stops, starts;
    stops = starts = 0;
    SetProblemFileWatchHooks([] { ++stops; }, [] { ++starts; });
    struct Unhook {
        ~Unhook() { SetProblemFileWatchHooks(nullptr, nullptr); }
    } unhook;
    WriteProblemFile(dir.File("good.cp"), collection);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(starts, 1);
    std::filesystem::create_directories(dir.File("folder.cp"));
    EXPECT_EQ(SaveError(collection, dir.File("folder.cp")), L"Error writing file: " +
                                                                platform::Utf8ToWide(dir.File("folder.cp")) +
                                                                L"\nIt is a folder, not a file.");
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(starts, 2);
}

TEST(CollectionFaults, TextsThatWouldBreakTheEntryAreRefusedBeforeWriting) {
    CollectionTestScope scope;
    TempDir dir;
    const std::string path = dir.File("c.cp");
    struct Case {
        const char* what;
        void (*spoil)(TChessProblem&);
        const wchar_t* reason;
    } cases[] = {
        {"description", [](TChessProblem& p) { p.m_sDescription = L"two\nlines"; }, L"the description holds"},
        {"description CR", [](TChessProblem& p) { p.m_sDescription = L"ends with\r"; },
         L"the description holds"},
        // The reader ends a description at its first carriage return.
        {"description inner CR", [](TChessProblem& p) { p.m_sDescription = L"cut\rhere"; },
         L"the description holds"},
        {"tag", [](TChessProblem& p) { p.m_mapTags.Make().insert(L"a\nb"); }, L"a tag holds"},
        {"comment", [](TChessProblem& p) { p.m_mapVariants.begin()->second.m_vMoves[0].m_sComment = L"x]y"; },
         L"a comment holds"},
        {"variant name",
         [](TChessProblem& p) {
             TProblemVariant v = p.m_mapVariants.begin()->second;
             v.m_sName = L"a}b";
             p.m_mapVariants[v.m_sName] = v;
         },
         L"a variant name holds"},
        {"variant move",
         [](TChessProblem& p) { p.m_mapVariants.begin()->second.m_vMoves[1].m_sText = "e7 e6"; },
         L"a variant move cannot be read back"},
        {"requires", [](TChessProblem& p) { p.m_setRequires.Make().insert("K Q"); }, L"a position-type name"},
        {"heuristic", [](TChessProblem& p) { p.m_mapSpecialHeuristics.Make()[0x80] = "c3)"; },
         L"heuristic parameters"},
        {"answer", [](TChessProblem& p) { p.m_vAnswer.push_back(MakeMove4(3, 70)); },
         L"a move cannot be written"},
    };
    for (const Case& c : cases) {
        TProblemCollection collection;
        ASSERT_EQ(LoadCollectionText(kExampleCollection, collection), "");
        { std::ofstream(path) << "kept"; }
        c.spoil(*collection.m_mapProblems.at(12));
        const std::wstring error = SaveError(collection, path);
        EXPECT_EQ(error.rfind(L"Cannot save problem 12: ", 0), 0u) << c.what;
        EXPECT_NE(error.find(c.reason), std::wstring::npos) << c.what << " " << platform::WideToUtf8(error);
        EXPECT_EQ(ReadWholeFile(path), "kept") << c.what;
        EXPECT_FALSE(std::filesystem::exists(path + ".BAK")) << c.what;
    }
    // Blanks in heuristic parameters drop out, as they do when read.
    TProblemCollection collection;
    ASSERT_EQ(LoadCollectionText(kExampleCollection, collection), "");
    collection.m_mapProblems.at(12)->m_mapSpecialHeuristics.Make()[0x80] = "c3, d2";
    EXPECT_NE(ProblemEntryText(*collection.m_mapProblems.at(12), true).find("SH_DONTLETFIGUREUNBLOCK(c3,d2)"),
              std::string::npos);
}

TEST(CollectionFaults, WriterFormsOfMoves) {
    uint8_t board[64] = {};
    board[4] = WK;
    board[0] = WR;
    board[12] = WP;
    board[21] = BN;
    board[52] = WP;
    board[60] = BK;
    board[35] = WP;
    EXPECT_EQ(FileMoveText(MakeMove4(4, 6), board, true), "0-0");
    EXPECT_EQ(FileMoveText(MakeMove4(4, 2), board, true), "0-0-0");
    EXPECT_EQ(FileMoveText(MakeMove4(60, 62), board, false), "0-0");
    EXPECT_EQ(FileMoveText(MakeMove4(4, 5), board, true), "Ke1-f1");
    EXPECT_EQ(FileMoveText(MakeMove4(12, 21), board, true), "e2:f3");
    EXPECT_EQ(FileMoveText(MakeMove4(35, 44), board, true), "d5:e6"); // en passant
    EXPECT_EQ(FileMoveText(MakeMove4(52, 60, PROMO_QUEEN), board, true), "e7:e8Q");
    EXPECT_EQ(FileMoveText(MakeMove4(52, 61, PAWN), board, true), "e7:f8P");
    EXPECT_EQ(FileMoveText(MakeMove4(0, 0), board, true), "Ra1:a1");
    EXPECT_EQ(FileMoveText(MakeMove4(30, 31), board, true), "Eg4-h4");
    EXPECT_EQ(FileMoveText(MakeMove4(0, 64), board, true), "");
    EXPECT_EQ(FileMoveText(MakeMove4(12, 20, 3), board, true), "");
}

// A zero byte or a 0x1A with text after it stops the reader where it stands:
// the load fails with the byte and its line named, the entries before it stay
// (and the collection counts as incomplete), and nothing after it is dropped
// in silence. A 0x1A that only blanks follow is the end mark of old editors.
// So does a "/*" that nothing closes, at the line where the comment opens:
// comments that close, and a last line comment without a line feed, end a
// whole collection.
TEST(CollectionFaults, StrayBytesAndUnclosedCommentsFailTheLoadNamingTheLine) {
    CollectionTestScope scope;
    const std::string one = "1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n";
    const std::string two = "2 #2 {\n\tD: a description\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n}\n";
    const std::string three = "3 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n";
    const std::string nul(1, '\0');
    const std::string kNul = "Unexpected byte \\x00 (NUL) in the file: the file is damaged or is not a text file.";
    const std::string kEof = "Unexpected byte \\x1A in the file: the file is damaged or is not a text file.";
    const std::string kUnclosed = "Unexpected end of file before comment closed.";
    struct Case {
        std::string text;
        std::string error; // empty: the load succeeds
        std::string place; // after "when loading file <path>"
        size_t kept;
    } cases[] = {
        {"UTF-8\n" + one + two + nul + three, kNul, ", line 7", 2},
        {"UTF-8\n" + one + nul + "\n" + two + three, kNul, ", line 3", 1},
        {"UTF-8\n" + one + "2 #2 {\n\tD: a descr" + nul + "iption\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n}\n" + three, kNul,
         ", line 4 (problem 2)", 1},
        {"UTF-8\n" + one + "/* a comment" + nul + " */\n" + two, kNul, ", line 3", 1},
        {"UTF-8\n" + one + two + nul, kNul, ", line 7", 2},
        {"UTF-8\n" + one + two + "\x1A" + three, kEof, ", line 7", 2},
        {"UTF-8\n" + one + "2 #2 {\n\tD: a \x1A" "description\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n}\n", kEof,
         ", line 4 (problem 2)", 1},
        {"UTF-8\r\n" + one + two + three + "\x1A", "", "", 3},
        {"UTF-8\n" + one + two + three + "\x1A\r\n \x1A\n", "", "", 3},
        {"UTF-8\n" + one + "\n/* note\n" + two, kUnclosed, ", line 4", 1},
        {"UTF-8\n" + one + two + "  /* a last note", kUnclosed, ", line 7", 2},
        {"UTF-8\n" + one + "/* closed */ // and a line\n/* then one that is not\n" + two, kUnclosed, ", line 4", 1},
        {"UTF-8\n" + one + "2 #2\n/* in the entry\n{ FEN: 4k3/8/8/8/8/8/8/4K3 }\n", kUnclosed, ", line 4 (problem 2)",
         1},
        {"UTF-8\n" + one + two + "/* a note */\n// the last line", "", "", 2},
        {"UTF-8\n" + one + "/* a note over\ntwo lines */" + two, "", "", 2},
    };
    TempDir dir;
    const std::string path = dir.File("f.cp");
    for (const Case& c : cases) {
        // Read as a file is: a final 0x1A goes.
        WriteWholeFile(path, c.text);
        TProblemCollection collection;
        const std::string error = LoadCollectionFile(path, collection);
        const std::string trace = platform::EscapeRawBytes(c.text);
        EXPECT_EQ(error, c.error.empty() ? "" : c.error + "\nwhen loading file " + path + c.place) << trace;
        EXPECT_EQ(collection.m_mapProblems.size(), c.kept) << trace;
        EXPECT_EQ(collection.m_bLoadIncomplete, !c.error.empty()) << trace;
    }
    // The window's language names the byte too.
    SetLanguageId(0);
    TProblemCollection collection;
    EXPECT_EQ(LoadCollectionText("UTF-8\n" + one + nul + two, collection, "f.cp"),
              "Niedozwolony bajt \\x00 (NUL) w pliku: plik jest uszkodzony albo nie jest plikiem tekstowym."
              "\nwhen loading file f.cp, line 3");
}

// A collection saved in UTF-16 is named as such, with or without its
// byte-order mark, whichever byte order.
TEST(CollectionFaults, Utf16FilesAreNamed) {
    CollectionTestScope scope;
    auto utf16 = [](const std::string& ascii, bool bigEndian, bool mark) {
        std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (char c : ascii) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        return out;
    };
    const std::string entry = "UTF-8\n1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n";
    for (bool bigEndian : {false, true})
        for (bool mark : {false, true}) {
            TProblemCollection collection;
            EXPECT_EQ(LoadCollectionText(utf16(entry, bigEndian, mark), collection, "f.cp"),
                      "The file is in UTF-16, which the program does not read: save it as UTF-8."
                      "\nwhen loading file f.cp, line 1")
                << bigEndian << mark;
            EXPECT_TRUE(collection.m_mapProblems.empty());
            // Without a mark, a first character that is no ASCII one (here
            // U+0141, a letter of a comment) changes nothing.
            if (mark) continue;
            const std::string letter = bigEndian ? std::string("\x01\x41") : std::string("\x41\x01");
            EXPECT_EQ(LoadCollectionText(letter + utf16("\n" + entry, bigEndian, false), collection, "f.cp"),
                      "The file is in UTF-16, which the program does not read: save it as UTF-8."
                      "\nwhen loading file f.cp, line 1")
                << bigEndian;
        }
    // A zero byte at the start of a file of another kind is that byte, not UTF-16.
    TProblemCollection collection;
    EXPECT_EQ(LoadCollectionText(std::string(1, '\0') + entry, collection, "f.cp"),
              "Unexpected byte \\x00 (NUL) in the file: the file is damaged or is not a text file."
              "\nwhen loading file f.cp, line 1");
}

}  // namespace problems_collection_faults_test
