// Reading and writing collection files: the example collection, the
// writer's layout, load-save-load, backups, and the error texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "chess/board/setup.h"
#include "platform/text_encoding.h"
#include "problems/collection_file.h"
#include "problems/entry_writer.h"
#include "problems/sort_indications.h"
#include "problems/tags.h"
#include "problems/text_helpers.h"
#include "support/collection_helpers.h"
#include "support/recording_prompt.h"
#include "support/temp_dir.h"

namespace problems_collection_file_test {

namespace {

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string SaveToText(const TProblemCollection& collection, const TempDir& dir,
                       const std::string& name = "out.cp") {
    WriteProblemFile(dir.File(name), collection);
    return ReadWholeFile(dir.File(name));
}

const TChessProblem& Problem(const TProblemCollection& collection, uint32_t id) {
    return *collection.m_mapProblems.at(id);
}

} // namespace

TEST(CollectionFile, ExampleLoadsAsTheFormatSays) {
    CollectionTestScope scope;
    TProblemCollection collection;
    ASSERT_EQ(LoadCollectionText(kExampleCollection, collection), "");
    ASSERT_EQ(collection.m_mapProblems.size(), 3u);
    EXPECT_FALSE(collection.m_bLoadIncomplete);

    const TChessProblem& p12 = Problem(collection, 12);
    EXPECT_EQ(p12.m_nType, 1);
    EXPECT_EQ(p12.m_nPlies, 5);
    EXPECT_EQ(p12.m_nPliesCopy, 5);
    EXPECT_EQ(p12.m_pBoard->m_nPlies, 5);
    EXPECT_EQ(p12.m_pBoard->m_nRootPlies, 5);
    EXPECT_EQ(p12.m_nOptions, 0x1087);
    EXPECT_EQ(p12.m_shGuiCheckDepth, 1);
    EXPECT_EQ(p12.m_chThreadsOption, 4);
    EXPECT_EQ(p12.m_chLevelsOption, 2);
    EXPECT_EQ(p12.m_setRequires, std::set<std::string>{"KQk"});
    EXPECT_EQ(p12.m_mapSpecialHeuristics, (std::map<uint32_t, std::string>{{0x80, "c3,d2"}, {0x200, "OFF"}}));
    EXPECT_EQ(p12.m_mapTags, (std::set<std::wstring>{L"ideal mate", L"my tag"}));
    ASSERT_EQ(p12.m_mapVariants.size(), 1u);
    const TProblemVariant& main = p12.m_mapVariants.at(L"Main variant");
    EXPECT_EQ(main.m_sName, L"Main variant");
    ASSERT_EQ(main.m_vMoves.size(), 3u);
    EXPECT_EQ(main.m_vMoves[0].m_sText, "Qd1-h5");
    EXPECT_EQ(main.m_vMoves[0].m_sComment, L"threat");
    EXPECT_EQ(main.m_vMoves[1].m_Move.from, 52);
    EXPECT_EQ(main.m_vMoves[1].m_Move.to, 44);
    EXPECT_EQ(main.m_vMoves[2].m_sComment, L"");
    size_t hints = 0;
    for (const auto& [number, list] : *p12.m_mapSortIndications)
        hints += list.size();
    EXPECT_EQ(hints, 2u);
    EXPECT_EQ(p12.m_sDescription, L"Test problem");
    ASSERT_EQ(p12.m_vAnswer.size(), 2u);
    EXPECT_EQ(p12.m_vAnswer[0].from, 3);
    EXPECT_EQ(p12.m_vAnswer[0].to, 39);
    EXPECT_EQ(p12.m_vAnswer[1].from, 6);
    EXPECT_EQ(p12.m_vAnswer[1].to, 21);
    EXPECT_EQ(p12.m_pBoard->m_aBoard[4], WK);
    EXPECT_EQ(p12.m_pBoard->m_aBoard[6], WN);
    EXPECT_EQ(p12.m_pBoard->m_aBoard[52], BP);
    {
        std::lock_guard lock(KnownTagsLock());
        EXPECT_TRUE(KnownTags().count(L"ideal mate"));
        EXPECT_TRUE(KnownTags().count(L"my tag"));
    }

    const TChessProblem& p7 = Problem(collection, 7);
    EXPECT_EQ(p7.m_nType, 2);
    EXPECT_EQ(p7.m_nPlies, 5);
    EXPECT_EQ(p7.m_nOptions, OPT_EXPECTEDSORTWHITEMOVES);
    ASSERT_EQ(p7.m_vExpectedSortWhiteMoves.size(), 2u);
    EXPECT_EQ(p7.m_vExpectedSortWhiteMoves[0].from, 4);
    EXPECT_EQ(p7.m_vExpectedSortWhiteMoves[0].to, 6);
    EXPECT_EQ(p7.m_vExpectedSortWhiteMoves[1].from, 7);
    EXPECT_EQ(p7.m_vExpectedSortWhiteMoves[1].to, 55);
    EXPECT_TRUE(p7.m_vAnswer.empty());

    const TChessProblem& p20 = Problem(collection, 20);
    EXPECT_EQ(p20.m_nType, 4);
    EXPECT_EQ(p20.m_nPlies, 255);
    EXPECT_EQ(p20.m_pBoard->m_nRootPlies, 255);
    EXPECT_EQ(p20.m_sDescription, L"A game");
    TChessboard start{};
    InitNewBoardFields(start);
    SetupStartPosition(start);
    EXPECT_EQ(0, std::memcmp(start.m_aBoard, p20.m_pBoard->m_aBoard, 64));
    std::vector<TMove> played = PlayedMoves(p20);
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].from, 12);
    EXPECT_EQ(played[0].to, 28);
    EXPECT_EQ(played[1].from, 52);
    EXPECT_EQ(played[1].to, 36);
    EXPECT_EQ(played[2].from, 6);
    EXPECT_EQ(played[2].to, 21);
    EXPECT_EQ(p20.m_pCurrentNode->m_nPlies, 252);
    EXPECT_EQ(p20.m_pCurrentNode->m_aBoard[21], WN);
    EXPECT_EQ(p20.m_pCurrentNode->m_aBoard[28], WP);
    EXPECT_EQ(p20.m_pCurrentNode->m_aBoard[36], BP);
}

TEST(CollectionFile, SaveWritesTheLayoutInIdOrderAndReadsBack) {
    CollectionTestScope scope;
    TempDir dir;
    TProblemCollection first;
    ASSERT_EQ(LoadCollectionText(kExampleCollection, first), "");
    const std::string saved = SaveToText(first, dir);
    EXPECT_EQ(saved, "UTF-8\n\n"
                     "\n7 s#2\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K2R\n\tExpectedSortWhiteMoves:  0-0,  Rh1-h7\n}\n"
                     "\n12 #3 NoMirror AllSolutions GUICHECK THREADS 4^2 SAFEMODE Requires KQk"
                     " SH_DONTLETFIGUREUNBLOCK(c3,d2) SH_FINDFORCEDMATE OFF\n"
                     "//#TAGS\n//#ideal mate\n//#my tag\n"
                     "//!VARIANTS\n//!{Main variant} Qd1-h5[threat] e7-e6 Qh5-f7\n//!ENDVARIANTS\n"
                     "//@SortIndications: ~Nf3; 1.Qd1-h5\n"
                     "{\n\tDescription: Test problem\n\tFEN: 4k3/4p3/8/8/8/8/4P3/3QK1N1\n"
                     "\tAnswer:  Qd1-h5,  Ng1-f3\n}\n"
                     "\n20 \n{\n\tDescription: A game\n\tFEN: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\n"
                     "   Moves:     e2-e4 e7-e5 Ng1-f3\n}\n");

    TProblemCollection second;
    ASSERT_EQ(LoadCollectionFile(dir.File("out.cp"), second), "");
    ExpectSameCollection(first, second);
    // A second save of what was read back gives the same text.
    EXPECT_EQ(SaveToText(second, dir, "again.cp"), saved);
}

// A solve whose root order missed an expected move marks that move for the
// regression report; a solve from the window writes no report, and the save
// that follows writes the moves the file gave, not refuses them.
TEST(CollectionFile, AMoveMarkedByTheOrderCheckIsSavedAsWritten) {
    CollectionTestScope scope;
    TempDir dir;
    TProblemCollection collection;
    ASSERT_EQ(LoadCollectionText(kExampleCollection, collection), "");
    const std::string saved = SaveToText(collection, dir);
    TChessProblem& p7 = *collection.m_mapProblems.at(7);
    const TMove engineOrder[] = {MakeMove4(7, 55), MakeMove4(4, 6)}; // Rh1-h7 before 0-0
    p7.CheckExpectedSortWhiteMoves(engineOrder, 2, nullptr);
    ASSERT_EQ(p7.m_nControl.load(), 3);
    ASSERT_GE(p7.m_vExpectedSortWhiteMoves[0].from, 64) << "the failed move is marked";
    EXPECT_EQ(SaveToText(collection, dir, "after.cp"), saved);
}

TEST(CollectionFile, SavingKeepsTheOldFileAsBackup) {
    CollectionTestScope scope;
    TempDir dir;
    const std::string path = dir.File("c.cp");
    TProblemCollection collection;
    ASSERT_EQ(LoadCollectionText(kExampleCollection, collection), "");
    WriteFile(path, "old contents");
    WriteProblemFile(path, collection);
    EXPECT_EQ(ReadWholeFile(path + ".BAK"), "old contents");
    const std::string firstSave = ReadWholeFile(path);

    // A second save replaces the backup with the first save.
    collection.m_mapProblems.erase(7);
    WriteProblemFile(path, collection);
    EXPECT_EQ(ReadWholeFile(path + ".BAK"), firstSave);

    // A backup that cannot be removed (here a folder with a file in it) is kept,
    // and the new backup takes the next free number.
    std::filesystem::remove(path + ".BAK");
    std::filesystem::create_directories(path + ".BAK/inside");
    const std::string secondSave = ReadWholeFile(path);
    WriteProblemFile(path, collection);
    EXPECT_TRUE(std::filesystem::is_directory(path + ".BAK"));
    EXPECT_EQ(ReadWholeFile(path + ".BAK1"), secondSave);
    WriteProblemFile(path, collection);
    EXPECT_EQ(ReadWholeFile(path + ".BAK2"), secondSave);
}

int g_nWatchStops = 0, g_nWatchStarts = 0;
void CountWatchStop() {
    ++g_nWatchStops;
}
void CountWatchStart() {
    ++g_nWatchStarts;
}

// The window's watch is off only while the writer writes: a failed write
// turns it on again too, so outside changes are not missed afterwards.
TEST(CollectionFile, TheWatchIsOnAgainAfterEveryWrite) {
    CollectionTestScope scope;
    TempDir dir;
    TProblemCollection collection;
    ASSERT_EQ(LoadCollectionText(kExampleCollection, collection), "");
    g_nWatchStops = g_nWatchStarts = 0;
    SetProblemFileWatchHooks(&CountWatchStop, &CountWatchStart);
    WriteProblemFile(dir.File("fine.cp"), collection);
    EXPECT_EQ(g_nWatchStops, 1);
    EXPECT_EQ(g_nWatchStarts, 1);
    // A folder that does not exist: the write fails.
    EXPECT_ANY_THROW(WriteProblemFile(dir.File("missing/failed.cp"), collection));
    EXPECT_EQ(g_nWatchStops, 2);
    EXPECT_EQ(g_nWatchStarts, 2);
    SetProblemFileWatchHooks(nullptr, nullptr);
}

TEST(CollectionFile, ErrorTexts) {
    CollectionTestScope scope;
    struct Case {
        std::string text;
        std::string error; // the start of the message
    } cases[] = {
        {"UTF-8\n// only a comment\n/* and another */\n", "Unexpected end of file."},
        {"1 #2\n//!VARIANTS\n//!{v} e2-e4\n//!ENDVARIANTS\n//#TAGS\n//#t\n{FEN: 4k3/8/8/8/8/8/8/4K3 }",
         "Opening bracket expected."},
        {"1 #2 { W: }", "Black figures identifier expected (B, BL or BLACK)."},
        {"1 #2 { FEN:\n4k3/8/8/8/8/8/8/4K3 }", "Improper FEN code"},
        {"//!default  #3 AllSolutions\n1 #2 {FEN: 4k3/8/8/8/8/8/8/4K3 }", "Incorrect 'default' clause."},
        {"//!default 3 AllSolutions\n1 #2 {FEN: 4k3/8/8/8/8/8/8/4K3 }", "Error in 'default' clause."},
        {"//!default #3 NoMirror\n1 #3 {FEN: 4k3/8/8/8/8/8/8/4K3 }", "Unrecognizable option: NoMirror"},
        {"1 #2 S {FEN: 4k3/8/8/8/8/8/8/4K3 }",
         "Opening bracket expected { or unrecognized option encountered: S"},
        {"1 #2 //#tags\n//#x\n{FEN: 4k3/8/8/8/8/8/8/4K3 }",
         "Opening bracket expected { or unrecognized option encountered: //#TAGS"},
        {"1 #2 SH_KEYSQUARE e4 {FEN: 4k3/8/8/8/8/8/8/4K3 }",
         "Unexpected lexem after SH_KEYSQUARE: e4 (expected opening bracket or OFF)"},
        {"1 #2 { W: Ke1, Ke1 B: Ke8 }", "Square e1 already occupied."},
        {"1 #2 { W: Ke1 B: Ke8, e1 }", "Square e1 already occupied."},
        {"1 #2 { W: Ke1, Xd4 B: Ke8 }", "Unknown figure letter: X"},
        {"1 #2 { W: Ke1, i9 B: Ke8 }", "White figure position is invalid: I9"},
        {"1 #2 { W: Ke1, Kd44 B: Ke8 }", "White figure specification is invalid: KD44"},
        {"1 #2 { W: Ke1 B: Ke8, a0 }", "Black figure position is invalid: A0"},
        {"1 #2 { W: Ke1 Ke8 }", "Black figures identifier expected (B, BL or BLACK)."},
        {"1 #2 { W: Ke1 B Ke8 }", "Colon expected after black figures identifier."},
        {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 w - - 0 1 }",
         "Give only the piece placement of a FEN, without the further fields (w ...): 4k3/8/8/8/8/8/8/4K3"},
        {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 B }", "Give only the piece placement of a FEN"},
        {"abc #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }", "A problem id (a number from 0 to 2147483647) expected: abc"},
        {"2147483648 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }",
         "The problem id is out of range (0 to 2147483647): 2147483648"},
        {"99999999999999999999 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }", "The problem id is out of range"},
        {"1 #2 { X: 4k3/8/8/8/8/8/8/4K3 }", "White figures identifier expected (W, WH or WHITE)."},
        {"1 #2 { D Test\n FEN: 4k3/8/8/8/8/8/8/4K3 }", "Colon ':' expected after description identifier."},
        {"1 #2 { FEN 4k3/8/8/8/8/8/8/4K3 }", "Colon ':' expected after FEN identifier."},
        {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 Answer: e1-e2, }", "Invalid correct answer ('from' element): }"},
        {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 Answer: 0 e2 }",
         "Hyphen expected to separate correct answer elements"},
        {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 Answer: 0-0 e1-e2 }",
         "Comma should separate various solutions of the problem, but encountered: e1"},
        {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 Answer: e1-e9 }", "Invalid correct answer ('to' element): e9"},
        {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 Answer e1-e2 }", "Colon expected after correct answer identifier."},
        {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 MOVES: e2-e4 e7 e5 }", "Invalid lexem encountered: e5"},
        {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 MOVES: 0 0 }", "Hyphen expected."},
        {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 MOVES: 0-0-1 }", "Incorrect castling symbol: 1"},
        {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 MOVES: e9-e4 }", "Invalid 'from' position: e9"},
        {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 MOVES e2-e4 }", "Colon expected after Moves section start."},
        {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 } /x", "Unexpected lexem (slash)."},
        {"1 #2 /* open", "Unexpected end of file before comment closed."},
        {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n2 #3 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n3 #2 { FEN: x }",
         "Improper FEN code"},
        // A placement the set-up check refuses says why.
        {"1 #2 { FEN: 4K3/8/8/8/8/8/8/4K3 }", "Improper FEN code: Illegal number of kings.\n"},
        {"1 #2 { FEN: 8/8/8/8/8/8/8/4K3 }", "Improper FEN code: Illegal number of kings.\n"},
        {"1 #2 { FEN: 4k3/8/8/8/8/NNNNNNNN/PPPPPPPP/QQQQKQQQ }",
         "Improper FEN code: More than 16 pieces of one colour.\n"},
        {"1 #2 { FEN: 4k2P/8/8/8/8/8/8/4K3 }", "Improper FEN code: Pawns cannot occupy 1st nor 8th line"},
        {"1 #2 { FEN: 4k2R/8/8/8/8/8/8/4K2r }", "Improper FEN code: Both kings attacked.\n"},
        // So does a placement that cannot be read.
        {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K4 }", "Improper FEN code: rank 1 has more than eight squares\n"},
        {"1 #2 { FEN: 4k3/8/8/8/8/8/4K3 }",
         "Improper FEN code: the placement has 7 ranks instead of eight\n"},
        {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4X3 }", "Improper FEN code: Unknown figure letter: X\n"},
    };
    for (const Case& c : cases) {
        TProblemCollection collection;
        std::string error = LoadCollectionText(c.text, collection, "dir/file.cp");
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text;
        EXPECT_NE(error.find("\nwhen loading file dir/file.cp"), std::string::npos) << c.text;
        EXPECT_TRUE(collection.m_bLoadIncomplete) << c.text;
    }
}

// The bytes of a binary or UTF-16 file, or control bytes inside an entry, are
// quoted escaped ("\xA3"), in the exception's text and in the message the
// window shows; the characters of a UTF-8 file name stay as they are.
TEST(CollectionFile, ErrorTextsEscapeTheFilesRawBytes) {
    CollectionTestScope scope;
    struct Case {
        std::string text;
        std::string error; // the start of the message
    } cases[] = {
        {"\xA3\x01\x1B[2Jabc\n", "Alphanumeric identifier expected. Found: \\xA3\n"},
        {std::string("\xFF\xFE" "1\0 \0#\0" "2\0\n\0", 12), "The file is in UTF-16, which the program does not read"},
        {"1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 Answer: \xA3\x7F }", "Invalid correct answer ('from' element): \\xA3\n"},
        {"1 #2 \x1B[31m { FEN: 4k3/8/8/8/8/8/8/4K3 }",
         "Opening bracket expected { or unrecognized option encountered: \\x1B\n"},
    };
    for (const Case& c : cases) {
        TProblemCollection collection;
        const std::string error = LoadCollectionText(c.text, collection, "dir/\x01" "\xC5\x81\xC3\xB3" "d\xC5\xBA.cp");
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text;
        EXPECT_NE(error.find("\nwhen loading file dir/\\x01\xC5\x81\xC3\xB3" "d\xC5\xBA.cp, line 1"), std::string::npos)
            << error;
        EXPECT_EQ(platform::EscapeRawBytes(error), error) << "a raw byte is left: " << error;
        EXPECT_EQ(collection.m_sLoadError, platform::Utf8ToWide(error)) << c.text;
    }
}

// A THREADS value that does not give the threads it writes says what is used
// instead: above what an entry can ask, 127; 0 or no number, the processor
// count. A count an entry can ask is used silently.
TEST(CollectionFile, ThreadsValuesThatDifferFromWhatIsUsedSaySo) {
    CollectionTestScope scope;
    OverrideProblemProcessorCount(6);
    TProblemCollection collection;
    ::testing::internal::CaptureStderr();
    LoadProblemText("1 #2 THREADS 300 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                    "2 #2 THREADS 0 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                    "3 #2 THREADS 127^2 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                    "4 #2 THREADS 4^200 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                    "5 #2 THREADS x { FEN: 4k3/8/8/8/8/8/8/4K3 }\n",
                    "c.cp", collection);
    const std::string err = ::testing::internal::GetCapturedStderr();
    OverrideProblemProcessorCount(0);
    EXPECT_NE(err.find("Problem 1: THREADS 300: 127 threads are used (the most an entry can give).\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("Problem 2: THREADS 0: 6 threads are used, one per processor.\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("Problem 3: THREADS"), std::string::npos) << err;
    EXPECT_NE(err.find("Problem 4: THREADS 4^200: 127 levels are used (the most an entry can give).\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("Problem 4: THREADS 4^200: 127 threads"), std::string::npos) << err;
    EXPECT_NE(err.find("Problem 5: THREADS x: 6 threads are used, one per processor.\n"), std::string::npos)
        << err;
    ASSERT_EQ(collection.m_mapProblems.size(), 5u);
    EXPECT_EQ(collection.m_mapProblems.at(1)->m_chThreadsOption, 127);
    EXPECT_EQ(collection.m_mapProblems.at(2)->m_chThreadsOption, 0);
    EXPECT_EQ(collection.m_mapProblems.at(4)->m_chThreadsOption, 4);
    EXPECT_EQ(collection.m_mapProblems.at(4)->m_chLevelsOption, 127);
}

// A stored hint that names no square (once read as another square: "i1" as a2)
// is left out alone and named; its entry, the entries after it and the file
// stay readable, and the file written back reads the same.
TEST(CollectionFile, StoredHintOffTheBoardIsLeftOutAlone) {
    CollectionTestScope scope;
    TempDir dir;
    const std::string path = dir.File("hints.cp");
    WriteFile(path, "UTF-8\n1 #2\n//@SortIndications: e4; i1; 2.Ni3\n{ FEN: 4k3/8/8/8/8/8/4P3/4K1N1 }\n"
                    "2 #2\n//@SortIndications: NhQ\n{ FEN: 4k3/8/8/8/8/8/8/4K2Q }\n"
                    "3 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n");
    TProblemCollection collection;
    ::testing::internal::CaptureStderr();
    std::string error;
    try {
        LoadProblemFile(path, collection, false);
    } catch (const std::exception& e) {
        error = e.what();
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(error, "");
    EXPECT_FALSE(collection.m_bLoadIncomplete);
    ASSERT_EQ(collection.m_mapProblems.size(), 3u);
    EXPECT_NE(err.find("Problem 1: a sort indication naming no square of the board is left out: i1\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("Problem 1: a sort indication naming no square of the board is left out: 2.Ni3\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("Problem 2: a sort indication naming no square of the board is left out: NhQ\n"),
              std::string::npos)
        << err;
    TSortIndicationMap e4;
    ParseSortIndicationList(e4, "e4");
    EXPECT_EQ(Problem(collection, 1).m_mapSortIndications, e4);
    EXPECT_TRUE(Problem(collection, 2).m_mapSortIndications->empty());

    const std::string saved = SaveToText(collection, dir);
    EXPECT_NE(saved.find("//@SortIndications: e4\n"), std::string::npos) << saved;
    TProblemCollection again;
    ASSERT_EQ(LoadCollectionFile(dir.File("out.cp"), again), "");
    ExpectSameCollection(collection, again);
}

TEST(CollectionFile, BrokenThirdEntryKeepsTheFirstTwoAndSaysSo) {
    CollectionTestScope scope;
    TProblemCollection collection;
    std::string error = LoadCollectionText("UTF-8\n1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                                           "2 #3 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n3 #2 { FEN: x }\n",
                                           collection, "some/file.cp");
    // The message names the line and the problem where the reader stopped.
    EXPECT_EQ(
        error,
        "Improper FEN code: the placement has no '/' between its ranks\nwhen loading file some/file.cp, "
        "line 4 (problem 3)");
    EXPECT_EQ(collection.m_mapProblems.size(), 2u);
    EXPECT_TRUE(collection.m_mapProblems.count(1) && collection.m_mapProblems.count(2));
    EXPECT_TRUE(collection.m_bLoadIncomplete);
    EXPECT_EQ(collection.m_sLoadError, L"Improper FEN code: the placement has no '/' between its ranks\nwhen "
                                       L"loading file some/file.cp, line 4 (problem 3)");

    // A later complete load clears the mark.
    EXPECT_EQ(LoadCollectionText("1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }", collection), "");
    EXPECT_FALSE(collection.m_bLoadIncomplete);
}

TEST(CollectionFile, EntryForms) {
    CollectionTestScope scope;
    TProblemCollection c;
    ASSERT_EQ(LoadCollectionText("UTF-8\n"
                                 "1 #3{FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                                 "2 s#3 GUICHECK 3 GUICHECKBESTDEFENCE {FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                                 "3 //#TAGS\n//#t\n{W: Ke1 B: }\n"
                                 "4 #2 { D: no line feed at the end\n W: Ke1 BL: Ke8 Solution: }\n"
                                 "5 #2 { FEN: 4k3/8/8/8/8/8/8/R3K3 A: 0-0-0 }\n"
                                 "6 #2 { FEN: 4k3/8/8/8/8/8/8/R3K3 A: e1-e2 e1-e2,e1:d1 }\n"
                                 "7 #2 //!VARIANTS\n//!{v} e2-e4\n//!{v} d2-d4[c\n//!e2-e4 e7-e5\n"
                                 "{ FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                                 "8 #2 //!VARIANTS\n//!{w} e2-e4[open comment\n{ FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                                 "9 #2 {D:x\nFEN: 4k3/8/8/8/8/8/8/4K3 MOVES: e2-e4 e7-e5 Ng1-f3 Ng8-f6 Bf1-c4 Bf8-c5 d2-d3 0-0 }\n"
                                 "10 #2 {FEN: 4k3/8/8/8/8/8/8/4K3 SWMONLY: e1-e2}\n"
                                 "11 #2 {FEN: 4k3/8/8/8/8/8/8/4K3 EXPECTEDSORTWHITEMOVESONLY: e1-e2}\n"
                                 "12 #2 {FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                                 "12 #4 {FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                                 "13 #2 {D: x\n// no line feed after this comment",
                                 c),
              "Unexpected end of file before comment closed.\nwhen loading file test.cp, line 26 (problem 13)");
    EXPECT_EQ(Problem(c, 1).m_nPlies, 5);
    EXPECT_EQ(Problem(c, 1).m_nOptions, 0);
    EXPECT_EQ(Problem(c, 2).m_nType, 2);
    EXPECT_EQ(Problem(c, 2).m_nPlies, 7);
    EXPECT_EQ(Problem(c, 2).m_nOptions, OPT_GUICHECK | OPT_GUICHECKBESTDEFENCE);
    EXPECT_EQ(Problem(c, 2).m_shGuiCheckDepth, 1); // the second GUICHECK meets "{"
    EXPECT_EQ(Problem(c, 3).m_nType, 4);
    EXPECT_EQ(Problem(c, 3).m_mapTags, std::set<std::wstring>{L"t"});
    EXPECT_EQ(Problem(c, 3).m_pBoard->m_aBoard[4], WK);
    EXPECT_EQ(Problem(c, 4).m_sDescription, L"no line feed at the end");
    EXPECT_EQ(Problem(c, 4).m_nOptions, OPT_ANSWER);
    EXPECT_TRUE(Problem(c, 4).m_vAnswer.empty());
    ASSERT_EQ(Problem(c, 5).m_vAnswer.size(), 1u);
    EXPECT_EQ(Problem(c, 5).m_vAnswer[0].to, 2);
    EXPECT_EQ(Problem(c, 6).m_vAnswer.size(), 3u); // an item given twice is held twice
    const auto& v7 = Problem(c, 7).m_mapVariants;
    ASSERT_EQ(v7.size(), 2u);
    EXPECT_EQ(v7.at(L"v").m_vMoves[0].m_sText, "d2-d4"); // the second of one name is kept
    EXPECT_EQ(v7.at(L"v").m_vMoves[0].m_sComment, L"c");
    EXPECT_EQ(v7.at(L"").m_vMoves.size(), 2u);
    EXPECT_EQ(Problem(c, 8).m_mapVariants.at(L"w").m_vMoves[0].m_sComment, L"open comment");
    std::vector<TMove> played = PlayedMoves(Problem(c, 9));
    ASSERT_EQ(played.size(), 8u);
    EXPECT_EQ(played[7].from, 60);
    EXPECT_EQ(played[7].to, 62);
    EXPECT_EQ(Problem(c, 10).m_nOptions, OPT_EXPECTEDSORTWHITEMOVES | OPT_EXPECTEDSORTWHITEMOVESONLY);
    EXPECT_EQ(Problem(c, 11).m_nOptions, OPT_EXPECTEDSORTWHITEMOVES | OPT_EXPECTEDSORTWHITEMOVESONLY);
    EXPECT_EQ(Problem(c, 12).m_nPlies, 7); // a redefined id keeps the later entry
}

TEST(CollectionFile, DefaultClausesApplyToTheirMoveCount) {
    CollectionTestScope scope;
    TProblemCollection c;
    ASSERT_EQ(LoadCollectionText("//!default #3 AllSolutions \n// comment\n//!default #4 NoMirror\n"
                                 "1 #3 {FEN: 4k3/8/8/8/8/8/8/4K3 }\n2 s#3 {FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                                 "3 #2 {FEN: 4k3/8/8/8/8/8/8/4K3 }\n4 {FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                                 "//!default #2 AllSolutions\n5 #2 {FEN: 4k3/8/8/8/8/8/8/4K3 }\n",
                                 c),
              "");
    EXPECT_EQ(Problem(c, 1).m_nOptions, OPT_ALLSOLUTIONS);
    EXPECT_EQ(Problem(c, 2).m_nOptions, OPT_ALLSOLUTIONS);
    EXPECT_EQ(Problem(c, 3).m_nOptions, 0);
    EXPECT_EQ(Problem(c, 4).m_nOptions, 0);
    EXPECT_EQ(Problem(c, 5).m_nOptions, 0); // a default line after the first entry is a comment
}

TEST(CollectionFile, EncodingFollowsTheHeader) {
    CollectionTestScope scope;
    TProblemCollection c;
    // Without the header the legacy code page (Windows-1250 by default): 0xB3 is 'ł'.
    ASSERT_EQ(LoadCollectionText("1 #2 //#TAGS\n//#\xB3\n{D: \xB3\xF3\nFEN: 4k3/8/8/8/8/8/8/4K3 }", c), "");
    EXPECT_EQ(Problem(c, 1).m_sDescription, L"łó");
    EXPECT_EQ(Problem(c, 1).m_mapTags, std::set<std::wstring>{L"ł"});
    ASSERT_EQ(LoadCollectionText("UTF-8 1 #2 {D: \xC5\x82\nFEN: 4k3/8/8/8/8/8/8/4K3 }", c), "");
    EXPECT_EQ(Problem(c, 1).m_sDescription, L"ł");
    // Malformed UTF-8 under the header ends the load.
    std::string error = LoadCollectionText("UTF-8 1 #2 {D: \xB3\nFEN: 4k3/8/8/8/8/8/8/4K3 }", c);
    EXPECT_EQ(error.rfind("Invalid UTF-8 text: ", 0), 0u) << error;
}

TEST(CollectionFile, ByteOrderMarkMeansUtf8) {
    CollectionTestScope scope;
    TProblemCollection c;
    ASSERT_EQ(LoadCollectionText("\xEF\xBB\xBFUTF-8\n1 #2 {D: \xC5\x82\nFEN: 4k3/8/8/8/8/8/8/4K3 }", c), "");
    EXPECT_EQ(Problem(c, 1).m_sDescription, L"ł");
    // Without the header the mark alone says UTF-8.
    ASSERT_EQ(LoadCollectionText("\xEF\xBB\xBF" "2 #2 {D: \xC5\x82\nFEN: 4k3/8/8/8/8/8/8/4K3 }", c), "");
    EXPECT_EQ(Problem(c, 2).m_sDescription, L"ł");
}

// A description line ending in CR CR LF: the text-mode read takes one CR with
// the LF; the other ends the description, which can then be saved again.
TEST(CollectionFile, StrayCarriageReturnEndsTheDescription) {
    CollectionTestScope scope;
    TProblemCollection c;
    const std::string file = "UTF-8\r\n1 #2\r\n{\r\n\tDescription: kept\r\r\n\tFEN: 4k3/8/8/8/8/8/8/4K3\r\n}\r\n";
    ASSERT_EQ(LoadCollectionText(FromTextMode(file), c), "");
    EXPECT_EQ(Problem(c, 1).m_sDescription, L"kept");
    TProblemCollection again;
    ASSERT_EQ(LoadCollectionText(CollectionFileText(c, true), again), "");
    ExpectSameCollection(c, again);
}

// The same stray carriage return after a FEN line: the placement ends there.
TEST(CollectionFile, StrayCarriageReturnAfterTheFen) {
    CollectionTestScope scope;
    TempDir dir;
    WriteFile(dir.File("crcrlf.cp"), "UTF-8\r\n1 #2\r\n{\r\n\tDescription: kept\r\r\n"
                                     "\tFEN: 4k3/8/8/8/8/8/8/R3K3\r\r\n}\r\n"
                                     "2 #2 { FEN: 4k3/8/8/8/8/8/8/4K2R\r}\r\n");
    TProblemCollection c;
    ASSERT_EQ(LoadCollectionFile(dir.File("crcrlf.cp"), c), "");
    EXPECT_EQ(Problem(c, 1).m_sDescription, L"kept");
    EXPECT_EQ(Problem(c, 1).m_pBoard->m_aBoard[0], WR);
    EXPECT_EQ(Problem(c, 2).m_pBoard->m_aBoard[7], WR);
    TProblemCollection again;
    ASSERT_EQ(LoadCollectionText(CollectionFileText(c, true), again), "");
    ExpectSameCollection(c, again);
}

TEST(CollectionFile, IdsWithinTheFormatsRange) {
    CollectionTestScope scope;
    TProblemCollection c;
    ASSERT_EQ(LoadCollectionText("0 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                                 "2147483647 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                                 "12abc #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }",
                                 c),
              "");
    EXPECT_EQ(c.m_mapProblems.size(), 3u);
    EXPECT_TRUE(c.m_mapProblems.count(0) && c.m_mapProblems.count(2147483647u) && c.m_mapProblems.count(12));
    // Two ids beyond the range no longer meet at the same clamped value.
    EXPECT_EQ(LoadCollectionText("4294967296 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }", c, "ids.cp"),
              "The problem id is out of range (0 to 2147483647): 4294967296\nwhen loading file ids.cp, line 1");
}

TEST(CollectionFile, ErrorsNameTheLineAndTheProblem) {
    CollectionTestScope scope;
    TProblemCollection c;
    EXPECT_EQ(LoadCollectionText("UTF-8\n\n//!default 3 AllSolutions\n1 #2 {FEN: 4k3/8/8/8/8/8/8/4K3 }", c, "f.cp"),
              "Error in 'default' clause.\nwhen loading file f.cp, line 3");
    EXPECT_EQ(LoadCollectionText("1 #2 { FEN: 4k3/8/8/8/8/8/8/4K3 }\n\n7 #2\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n"
                                 "\tAnswer: e1-e9\n}\n",
                                 c, "f.cp"),
              "Invalid correct answer ('to' element): e9\nwhen loading file f.cp, line 6 (problem 7)");
    // A long token is quoted up to 80 characters.
    const std::string option(300, 'X');
    const std::string error = LoadCollectionText("1 #2 " + option + " { FEN: 4k3/8/8/8/8/8/8/4K3 }", c, "f.cp");
    EXPECT_EQ(error, "Opening bracket expected { or unrecognized option encountered: " + option.substr(0, 80) +
                         "...\nwhen loading file f.cp, line 1 (problem 1)");
}

TEST(CollectionFile, TextModeReading) {
    CollectionTestScope scope;
    TempDir dir;
    // CR LF pairs are line feeds and a final 0x1A ends the text; one that
    // text follows is named (the stray-byte tests have the other cases).
    WriteFile(dir.File("crlf.cp"), "UTF-8\r\n1 #2\r\n{\r\n\tFEN: 4k3/8/8/8/8/8/8/4K3\r\n}\r\n\x1A");
    TProblemCollection c;
    ASSERT_EQ(LoadCollectionFile(dir.File("crlf.cp"), c), "");
    EXPECT_EQ(Problem(c, 1).m_pBoard->m_aBoard[60], BK);
    WriteFile(dir.File("crlf.cp"), "UTF-8\r\n1 #2\r\n{\r\n\tFEN: 4k3/8/8/8/8/8/8/4K3\r\n}\r\n\x1Agarbage");
    TProblemCollection d;
    EXPECT_EQ(LoadCollectionFile(dir.File("crlf.cp"), d),
              "Unexpected byte \\x1A in the file: the file is damaged or is not a text file.\nwhen loading file " +
                  dir.File("crlf.cp") + ", line 6");
    // A file that cannot be opened.
    EXPECT_EQ(LoadCollectionFile(dir.File("missing.cp"), c), "Error opening file: " + dir.File("missing.cp"));
}

TEST(CollectionFile, NewCollectionTemplate) {
    for (int language : {0, 1, 2}) {
        CollectionTestScope scope(language);
        TempDir dir;
        const std::string path = dir.File("new.cp");
        TProblemCollection c;
        ::testing::internal::CaptureStdout();
        LoadProblemFile(path, c, true);
        ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(c.m_mapProblems.size(), 1u);
        const TChessProblem& p = Problem(c, 1);
        EXPECT_EQ(p.m_nPlies, 3);
        EXPECT_EQ(p.m_pBoard->m_aBoard[4], WK);
        EXPECT_EQ(p.m_pBoard->m_aBoard[60], BK);
        EXPECT_FALSE(p.m_sDescription.empty());
        // ask 0 never replaces a file; other values replace it.
        EXPECT_FALSE(CreateNewProblemFile(path, nullptr, 0));
        WriteFile(path, "x");
        EXPECT_TRUE(CreateNewProblemFile(path, nullptr, 2));
        EXPECT_NE(ReadWholeFile(path), "x");
    }
}

TEST(CollectionFile, NewCollectionAsksBeforeReplacingAFile) {
    CollectionTestScope scope;
    TempDir dir;
    const std::string path = dir.File("ask.cp");
    WriteFile(path, "mine");
    RecordingPrompt prompt;
    prompt.m_bAnswer = false;
    EXPECT_FALSE(CreateNewProblemFile(path, nullptr, 1));
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Captions[0], "Question");
    EXPECT_EQ(prompt.m_Texts[0], "File " + path + " already exists.\nDo you want to replace it with a new file?");
    EXPECT_EQ(ReadWholeFile(path), "mine");
    prompt.m_bAnswer = true;
    EXPECT_TRUE(CreateNewProblemFile(path, nullptr, 1));
    EXPECT_EQ(ReadWholeFile(path), "UTF-8\n1 #2\n{\n\tDesc: Click here to change problem description\n"
                                   "\tWhite: Ke1\n\tBlack: Ke8\n}\n");
}

TEST(CollectionFile, DuplicatePositionAndTemporaryFiles) {
    CollectionTestScope scope;
    TProblemCollection c;
    ASSERT_EQ(LoadCollectionText("1 #2 {D: first\nFEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                                 "2 s#3 {D: second\nFEN: 4k3/8/8/8/8/8/8/4K3 }\n"
                                 "3 #2 {FEN: 4k3/8/8/8/8/8/8/3K4 }",
                                 c),
              "");
    EXPECT_EQ(FindProblemWithSamePosition(c, 1), L"2. s#3 second");
    EXPECT_EQ(FindProblemWithSamePosition(c, 2), L"1. #2 first");
    EXPECT_EQ(FindProblemWithSamePosition(c, 3), L"");

    TempDir dir;
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    std::string first = "5_", second = "5_";
    EXPECT_TRUE(AppendProblemToTmpFile(first, L"1 #2 {FEN: 4k3/8/8/8/8/8/8/4K3 }", false));
    EXPECT_TRUE(AppendProblemToTmpFile(second, L"", true));
    std::filesystem::current_path(cwd);
    EXPECT_EQ(first, "./tmp/5_1.cp");
    EXPECT_EQ(second, "./tmp/5_1.cpx");
    EXPECT_EQ(ReadWholeFile(dir.File("tmp/5_1.cp")), "UTF-8\n\n1 #2 {FEN: 4k3/8/8/8/8/8/8/4K3 }");
}

TEST(CollectionFile, CompatibilityModeWritesTwoFiles) {
    CollectionTestScope scope;
    TempDir dir;
    TProblemCollection c;
    ASSERT_EQ(LoadCollectionText(kExampleCollection, c), "");
    CommentCompatibilityMode.store(1);
    const std::string path = dir.File("c.cp");
    WriteProblemFile(path, c);
    WriteProblemFile(path, c);
    TProblemCollection again;
    std::string error = LoadCollectionFile(path, again); // reads c.cpx
    CommentCompatibilityMode.store(0);
    ASSERT_EQ(error, "");
    EXPECT_NE(ReadWholeFile(path + "x").find("Qd1-h5[threat]"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(path).find("[threat]"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(path + ".BAK"));
    EXPECT_TRUE(std::filesystem::exists(path + "x.BAK"));
    ExpectSameCollection(c, again);
}

}  // namespace problems_collection_file_test
