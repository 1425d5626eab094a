#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "chess/board/texts.h"
#include "globalreg/solve_records.h"
#include "registers/chessboard_register.h"
#include "registers/register_boards.h"
#include "support/temp_dir.h"

namespace registers_result_register_test {

namespace {

const uint8_t* Board(uint32_t seed) {
    static thread_local TChessboard boards[8];
    static thread_local int next = 0;
    TChessboard& b = boards[next++ % 8];
    b = RegisterBoard(seed);
    return b.m_aBoard;
}

uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

TEST(ResultRegister, MateCoversLongerCountsAndPrunesWhatItMakesRedundant) {
    TChessboardRegister<bool> reg;
    reg.Insert(5, Board(1), true);
    EXPECT_EQ(reg.Find(5, Board(1)), 1);
    EXPECT_EQ(reg.Find(7, Board(1)), 1);
    EXPECT_EQ(reg.Find(9, Board(1)), 1);
    EXPECT_EQ(reg.Find(3, Board(1)), 0xFE);
    reg.Insert(3, Board(1), true);
    EXPECT_EQ(reg.m_PlyMaps[3].count(TChessboardRegisterItem::FromBoard(Board(1))), 1u);
    EXPECT_EQ(reg.m_PlyMaps[5].count(TChessboardRegisterItem::FromBoard(Board(1))), 0u);
    EXPECT_EQ(reg.GetElementsIn(), 1u);
}

TEST(ResultRegister, ContradictionThrowsAndKeepsTheEntry) {
    TChessboardRegister<bool> reg;
    reg.Insert(3, Board(2), true);
    try {
        reg.Insert(5, Board(2), false);
        FAIL() << "no exception";
    } catch (const NotationError& e) {
        EXPECT_STREQ(e.what(), "Incoherent information in TChessboardRegister::Insert()");
    }
    EXPECT_EQ(reg.Find(5, Board(2)), 1);
    EXPECT_EQ(reg.GetElementsIn(), 1u);
    reg.Insert(7, Board(2), true);
    EXPECT_EQ(reg.GetElementsIn(), 1u) << "a mate that is already known adds nothing";

    SetLanguageId(0);
    reg.InsertDefence(4, Board(3), false);
    try {
        reg.InsertDefence(4, Board(3), true);
        FAIL() << "no exception";
    } catch (const NotationError& e) {
        EXPECT_STREQ(e.what(), "Sprzeczna informacja w TChessboardRegister::InsertDefence()");
    }
    SetLanguageId(1);
}

TEST(ResultRegister, DefencesAnswerForEvenCounts) {
    TChessboardRegister<bool> reg;
    TMove defence = MakeMove4(52, 44);
    reg.InsertDefence(4, Board(4), false, &defence);
    TMove found{};
    EXPECT_EQ(reg.FindDefence(4, Board(4), &found), 0);
    EXPECT_EQ(found.AsU32(), defence.AsU32());
    EXPECT_EQ(reg.FindDefence(6, Board(4)), 0);
    EXPECT_EQ(reg.FindDefence(2, Board(4)), 0xFE);
    reg.InsertDefence(8, Board(5), true);
    EXPECT_EQ(reg.FindDefence(6, Board(5)), 1);
    EXPECT_EQ(reg.FindDefence(10, Board(5)), 0xFE);
    EXPECT_EQ(reg.Find(5, Board(4)), 0xFE) << "odd counts do not read the defence keys";
}

TEST(ResultRegister, SolveRecordTestsFollowTheStoredCount) {
    TChessboardRegister<bool> reg;
    EXPECT_FALSE(reg.IsAllSolutionsRecordFor(-1));
    reg.m_SolveRecord.m_bAllSolutionsResult = 1;
    reg.m_SolveRecord.m_shPlies = 9;
    EXPECT_TRUE(reg.IsAllSolutionsRecordFor(-1));
    EXPECT_TRUE(reg.IsAllSolutionsRecordFor(9));
    EXPECT_FALSE(reg.IsAllSolutionsRecordFor(11));
    reg.m_SolveRecord.m_bSingleResult = 1;
    reg.m_SolveRecord.m_nSingleKeyFound = 1;
    EXPECT_TRUE(reg.IsFirstSolutionRecordFor(11));
    EXPECT_FALSE(reg.IsFirstSolutionRecordFor(7));
    reg.m_SolveRecord.m_nSingleKeyFound = 0;
    EXPECT_FALSE(reg.IsFirstSolutionRecordFor(11));
    EXPECT_TRUE(reg.IsFirstSolutionRecordFor(7));
    reg.Clear();
    EXPECT_FALSE(reg.IsFirstSolutionRecordFor(-1));
    EXPECT_EQ(reg.m_SolveRecord.m_nAllVersion, 981u);
}

TEST(ResultRegister, PositionsFileLoadsOddAndEvenRecordsWithoutPruning) {
    TempDir dir;
    TChessboardRegister<bool> writer;
    writer.m_sPositionsFile = dir.File("p.cspdb");
    TMove key = MakeMove4(12, 28);
    writer.Insert(5, Board(6), true, &key);
    writer.Insert(9, Board(7), false);
    writer.InsertDefence(4, Board(8), true);
    ASSERT_TRUE(writer.SaveToFile());
    EXPECT_EQ(ReadWholeFile(writer.m_sPositionsFile).size(), 3 * POSITIONS_RECORD_SIZE);

    // One more record, at an odd count, for the board stored at 4 plies.
    std::string bytes = ReadWholeFile(writer.m_sPositionsFile);
    std::string extra = bytes.substr(0, POSITIONS_RECORD_SIZE);
    extra[64] = 7;
    WriteWholeFile(writer.m_sPositionsFile, bytes + extra);

    TChessboardRegister<bool> reader;
    reader.m_sPositionsFile = writer.m_sPositionsFile;
    ASSERT_TRUE(reader.LoadFromFile());
    EXPECT_EQ(reader.GetElementsIn(), 4u);
    EXPECT_EQ(reader.m_bPrune, 1);
    EXPECT_EQ(reader.Find(5, Board(6)), 1);
    EXPECT_EQ(reader.Find(9, Board(7)), 0);
    EXPECT_EQ(reader.FindDefence(2, Board(8)), 1);
    EXPECT_EQ(reader.m_PlyMaps[5].begin()->second.m_Move.AsU32(), key.AsU32());

    // A record cut short fails the load; the records before it stay.
    WriteWholeFile(reader.m_sPositionsFile, bytes + extra.substr(0, 70));
    EXPECT_FALSE(reader.LoadFromFile());
    EXPECT_EQ(reader.GetElementsIn(), 3u);

    // The second save keeps the first as ".BAK".
    ASSERT_TRUE(writer.SaveToFile());
    EXPECT_EQ(ReadWholeFile(writer.m_sPositionsFile + ".BAK"), bytes + extra.substr(0, 70));
}

// A positions file is outside input: records that contradict one read
// before them (a damaged or hand-made file) are skipped, the load reports
// the damage, and every other record is kept. Black to move and White to
// move alike, also with a good record after the bad ones.
TEST(ResultRegister, ContradictingRecordsOfAFileAreSkippedAndTheRestKept) {
    TempDir dir;
    TChessboardRegister<bool> writer;
    writer.m_sPositionsFile = dir.File("p.cspdb");
    writer.Insert(5, Board(1), true);      // mate in 5 plies
    writer.InsertDefence(4, Board(2), false); // Black mated within 4
    ASSERT_TRUE(writer.SaveToFile());
    const std::string good = ReadWholeFile(writer.m_sPositionsFile);
    // The records in ply order: Black holding 6 plies where Black is mated
    // within 4, no mate within 7 where White mates in 5.
    std::string bad = good;
    bad[64] = 6;
    bad[64 + 8] = 1;
    bad[POSITIONS_RECORD_SIZE + 64] = 7;
    bad[POSITIONS_RECORD_SIZE + 64 + 8] = 0;
    TChessboardRegister<bool> later;
    later.m_sPositionsFile = dir.File("q.cspdb");
    later.Insert(9, Board(3), false);
    ASSERT_TRUE(later.SaveToFile());
    WriteWholeFile(writer.m_sPositionsFile, good + bad + ReadWholeFile(later.m_sPositionsFile));

    TChessboardRegister<bool> reader;
    reader.m_sPositionsFile = writer.m_sPositionsFile;
    EXPECT_FALSE(reader.LoadFromFile());
    EXPECT_EQ(reader.GetElementsIn(), 3u);
    EXPECT_EQ(reader.Find(7, Board(1)), 1);
    EXPECT_EQ(reader.FindDefence(6, Board(2)), 0);
    EXPECT_EQ(reader.Find(9, Board(3)), 0);
    EXPECT_EQ(reader.m_bPrune, 1);
}

// Bound to a position, the register reads and writes the files named from
// the position's identifier in the database folder.
TEST(ResultRegister, IdentityNamesTheFilesAndLoadsThem) {
    TempDir dir;
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir.Path());
    std::filesystem::create_directory("SolvedProblemsDB");
    {
        TChessboardRegister<bool> writer;
        writer.SetProblemIdentity(Board(40));
        TChessboardId id;
        SetFromChessboard(id, Board(40));
        EXPECT_EQ(writer.m_sPositionsFile, GetCspdbFileName(id));
        EXPECT_EQ(writer.m_sResultFile, GetCpdbFileName(id));
        writer.Insert(7, Board(41), true, nullptr, true);
        RecordAllSolutions(writer, TMoveList{}, 13, 5);

        TChessboardRegister<bool> reader;
        reader.SetProblemIdentity(Board(40));
        EXPECT_EQ(reader.Find(9, Board(41)), 1);
        EXPECT_TRUE(reader.IsAllSolutionsRecordFor(13));
        // The same position again changes nothing; another one clears it.
        reader.SetProblemIdentity(Board(40));
        EXPECT_EQ(reader.GetElementsIn(), 1u);
        reader.m_sPositionsFile.clear();
        reader.SetProblemIdentity(Board(42));
        EXPECT_EQ(reader.GetElementsIn(), 0u);
        EXPECT_FALSE(reader.IsAllSolutionsRecordFor(-1));
    }
    std::filesystem::current_path(cwd);
}

TEST(ResultRegister, PositionsFileIsCutAtTheRecordLimit) {
    TempDir dir;
    TChessboardRegister<bool> reg;
    reg.m_sPositionsFile = dir.File("big.cspdb");
    for (uint32_t k = 0; k < MAX_POSITIONS_RECORDS + 3; ++k) reg.Insert(5, Board(k), true);
    EXPECT_FALSE(reg.SaveToFile());
    EXPECT_EQ(ReadWholeFile(reg.m_sPositionsFile).size(), size_t(MAX_POSITIONS_RECORDS) * POSITIONS_RECORD_SIZE);
}

struct ResultFile : ::testing::Test {
    ResultFile() { reg.m_sResultFile = dir.File("r.cpdb"); }
    std::string Bytes() { return ReadWholeFile(reg.m_sResultFile); }
    TempDir dir;
    TChessboardRegister<bool> reg;
    platform::LocalTime morning{2024, 3, 9, 6, 9, 5, 7, 0};
};

TEST_F(ResultFile, AllSolutionsResultWritesTheKeysAfterTheRecord) {
    EXPECT_TRUE(RecordAllSolutions(reg, TMoveList{}, 13, 1234, &morning));
    std::string bytes = Bytes();
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(bytes[3], 1);
    EXPECT_EQ(U32At(bytes, 44), 0u);
    EXPECT_EQ(U32At(bytes, 28), 20240309u);
    EXPECT_EQ(U32At(bytes, 32), 90507u);
    EXPECT_EQ(U32At(bytes, 36), 1234u);

    TMoveList keys;
    keys.push_back(MakeMove4(12, 28, 0, 5));
    keys.push_back(MakeMove4(6, 21));
    keys.push_back(MakeMove4(52, 60, PROMO_QUEEN));
    EXPECT_TRUE(RecordAllSolutions(reg, keys, 15, (uint64_t(1) << 32) + 5, &morning));
    bytes = Bytes();
    ASSERT_EQ(bytes.size(), 60u);
    EXPECT_EQ(U32At(bytes, 44), 3u);
    EXPECT_EQ(U32At(bytes, 36), 5u) << "the duration keeps its low 32 bits";
    EXPECT_EQ(U32At(bytes, 48), keys[0].AsU32());
    EXPECT_EQ(U32At(bytes, 56), keys[2].AsU32());
    EXPECT_EQ(ReadWholeFile(reg.m_sResultFile + ".BAK").size(), 48u) << "the previous file is kept";

    TChessboardRegister<bool> reader;
    reader.m_sResultFile = reg.m_sResultFile;
    ASSERT_TRUE(reader.LoadResultFile());
    EXPECT_TRUE(reader.IsAllSolutionsRecordFor(15));
    ASSERT_EQ(reader.m_KeyMoves.size(), 3u);
    EXPECT_EQ(reader.m_KeyMoves[1].AsU32(), keys[1].AsU32());
}

TEST_F(ResultFile, SingleSolutionResultKeepsTheOtherHalf) {
    TMove key = MakeMove4(12, 28, PROMO_QUEEN | MOVE_MARK_80, 9);
    RecordSingleSolution(reg, &key, 13, 77, &morning);
    std::string bytes = Bytes();
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(U32At(bytes, 40), 981u);
    EXPECT_EQ(U32At(bytes, 16), 981u);
    for (size_t at : {28u, 32u, 36u, 44u}) EXPECT_EQ(U32At(bytes, at), 0u) << at;
    EXPECT_EQ(U32At(bytes, 8), 90507u);
    EXPECT_EQ(U32At(bytes, 20), 1u);
    EXPECT_EQ(uint8_t(bytes[24]), 12);
    EXPECT_EQ(uint8_t(bytes[26]), PROMO_QUEEN) << "the marks are not stored";

    // The same key again writes nothing.
    std::string before = Bytes();
    RecordSingleSolution(reg, &key, 15, 99, &morning);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(dir.Listing(), "r.cpdb");

    // No key over an earlier one: the flag goes to 0, the key stays.
    RecordSingleSolution(reg, nullptr, 11, 5, &morning);
    bytes = Bytes();
    EXPECT_EQ(U32At(bytes, 20), 0u);
    EXPECT_EQ(uint8_t(bytes[24]), 12);
    EXPECT_EQ(int16_t(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8), 11);
    EXPECT_EQ(ReadWholeFile(reg.m_sResultFile + ".BAK"), before);

    // After an all-solutions result, a single-solution one rewrites the keys too.
    TMoveList keys;
    keys.push_back(MakeMove4(1, 18));
    RecordAllSolutions(reg, keys, 13, 1, &morning);
    TMove other = MakeMove4(6, 21);
    RecordSingleSolution(reg, &other, 17, 1, &morning);
    bytes = Bytes();
    ASSERT_EQ(bytes.size(), 52u);
    EXPECT_EQ(bytes[3], 1);
    EXPECT_EQ(U32At(bytes, 0) & 0xFFFF, 17u);
}

TEST_F(ResultFile, FilesSwitchedOffOrMissingFolderWriteNothing) {
    reg.m_bNoFiles = 1;
    EXPECT_FALSE(RecordAllSolutions(reg, TMoveList{}, 13, 1, &morning));
    EXPECT_EQ(dir.Listing(), "");
    reg.m_bNoFiles = 0;
    reg.m_sResultFile = dir.File("missing/r.cpdb");
    EXPECT_FALSE(RecordAllSolutions(reg, TMoveList{}, 13, 1, &morning));
    EXPECT_EQ(dir.Listing(), "");
    TChessboardRegister<bool> temporary;
    temporary.m_bTemporary = 1;
    temporary.m_sResultFile = dir.File("t.cpdb");
    EXPECT_FALSE(temporary.SaveResultInfo());
    EXPECT_EQ(dir.Listing(), "");
}

TEST_F(ResultFile, ReaderSizesTheKeyListByWhatTheFileHolds) {
    TMoveList keys;
    keys.push_back(MakeMove4(12, 28));
    keys.push_back(MakeMove4(6, 21));
    RecordAllSolutions(reg, keys, 13, 1, &morning);
    std::string bytes = Bytes();

    // A count far beyond the file: no huge list, a failed load, no keys.
    std::string hostile = bytes;
    int32_t count = 0x7FFFFFFF;
    std::memcpy(hostile.data() + 44, &count, 4);
    WriteWholeFile(reg.m_sResultFile, hostile);
    TChessboardRegister<bool> reader;
    reader.m_sResultFile = reg.m_sResultFile;
    EXPECT_FALSE(reader.LoadResultFile());
    EXPECT_TRUE(reader.m_KeyMoves.empty());

    // A negative count reads nothing.
    count = -5;
    std::memcpy(hostile.data() + 44, &count, 4);
    WriteWholeFile(reg.m_sResultFile, hostile);
    EXPECT_TRUE(reader.LoadResultFile());
    EXPECT_TRUE(reader.m_KeyMoves.empty());

    // A short record fails; bits 6 and 7 of the key's promotion byte are cleared.
    WriteWholeFile(reg.m_sResultFile, bytes.substr(0, 40));
    EXPECT_FALSE(reader.LoadResultFile());
    std::string marked = bytes;
    marked[26] = char(0xC4);
    WriteWholeFile(reg.m_sResultFile, marked);
    EXPECT_TRUE(reader.LoadResultFile());
    EXPECT_EQ(reader.m_SolveRecord.m_SingleKey.promo, 0x04);
    EXPECT_EQ(reader.m_KeyMoves.size(), 2u);
}

TEST(MoveSets, SameMovesInAnyOrder) {
    TMoveList a, b;
    EXPECT_TRUE(IsSameMoveSet(a, b));
    a.push_back(MakeMove4(12, 28, 0, 1));
    b.push_back(MakeMove4(12, 28, 0, 7));
    EXPECT_TRUE(IsSameMoveSet(a, b));
    b.push_back(MakeMove4(6, 21));
    EXPECT_FALSE(IsSameMoveSet(a, b));
    a.push_back(MakeMove4(6, 21, PROMO_KNIGHT));
    EXPECT_FALSE(IsSameMoveSet(a, b));
    // A repeated move stands in for no other: e2-e4 twice is not e2-e4 and g1-f3.
    TMoveList twice;
    twice.push_back(MakeMove4(12, 28));
    twice.push_back(MakeMove4(12, 28));
    EXPECT_FALSE(IsSameMoveSet(twice, b));
    EXPECT_FALSE(IsSameMoveSet(b, twice));
}

} // namespace

}  // namespace registers_result_register_test
