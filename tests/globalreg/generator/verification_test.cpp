// Verification of generated data against the values of the positions two
// plies on, the walk over material combinations of the data-files command,
// the movable men of fixed-square types and the information commands.
#include "globalreg/generator/verification.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>

#include "chess/board/fen.h"
#include "chess/board/texts.h"
#include "globalreg/files/register_files.h"
#include "globalreg/generator/fixed_square_generator.h"
#include "globalreg/generator/generation_command.h"
#include "globalreg/generator/generator_driver.h"
#include "globalreg/generator/info_commands.h"
#include "globalreg/generator/successor_mates.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "services/options.h"
#include "support/register_store.h"
#include "support/search_fixture.h"

namespace globalreg_generator_verification_test {

namespace {

class AnsweringPrompt : public platform::IUiServices {
  public:
    AnsweringPrompt() { platform::SetUiServices(this); }
    ~AnsweringPrompt() override { platform::SetUiServices(nullptr); }
    void ShowMessage(const std::string&, const std::string& text, platform::MessageKind) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Texts.push_back(text);
    }
    bool AskYesNo(const std::string& caption, const std::string& text) override {
        return AskYesNoCancel(caption, text) == platform::Answer::Yes;
    }
    platform::Answer AskYesNoCancel(const std::string&, const std::string& text) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Questions.push_back(text);
        if (m_Answers.empty()) return platform::Answer::No;
        const platform::Answer a = m_Answers.front();
        m_Answers.pop_front();
        return a;
    }
    void SetStatusText(int, const std::string& text) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Status.push_back(text);
    }
    std::deque<platform::Answer> m_Answers;
    std::vector<std::string> m_Texts, m_Questions, m_Status;
    std::mutex m_Mutex;
};

constexpr char kQueenFen[] = "4k3/8/8/8/8/8/8/3QK3 w - - 0 1";

// The queen's table generated once for the suite.
class VerifyQueenData : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = new TRegisterFolder;
        UseDataPackedForRandomAccess = 0;
        AnsweringPrompt prompt;
        TSearchFixture f;
        f.SetRoot(kQueenFen, 3);
        generated = GenerateGlobalRegister(f.problem, nullptr, 4);
        UnloadRegisterParts(false);
        TGlobalRegister q(2);
        data = q.GetRegisterFileName(REGISTER_FILE_PLAIN, false, false);
        // The plain file is what the verification reads and fixes.
        platform::RemoveFile(q.GetRegisterFileName(REGISTER_FILE_LZ4, false, false));
        platform::ReadFileBytes(data, table);
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(generated, 1);
        UseDataPackedForRandomAccess = 0;
        GlobalRegisterForceDiskAccess = 0;
        SetLanguageId(1);
        ASSERT_TRUE(platform::WriteFileAtomically(data, table));
        platform::RemoveFile(VerificationLogName("Q", false));
        platform::RemoveFile(VerificationLogName("Q", true));
        UnloadRegisterParts(false);
        fixture.SetRoot(kQueenFen, 3);
    }
    uint64_t Verify() {
        return PrecalcVerifyThreadProc(fixture.problem, *fixture.root, false);
    }
    static TRegisterFolder* folder;
    static int8_t generated;
    static std::string data, table;
    TSearchFixture fixture;
    AnsweringPrompt prompt;
};

TRegisterFolder* VerifyQueenData::folder = nullptr;
int8_t VerifyQueenData::generated = 0;
std::string VerifyQueenData::data, VerifyQueenData::table;

TEST_F(VerifyQueenData, ConsistentDataHaveNoFault) {
    prompt.m_Answers = {platform::Answer::Yes}; // fix what is wrong
    EXPECT_EQ(Verify(), 0u);
    ASSERT_FALSE(prompt.m_Status.empty());
    EXPECT_EQ(prompt.m_Status.back(), "Complete (0 fault(s) found, 0 fixable, 0 fixed)");
    EXPECT_FALSE(platform::FileExists(VerificationLogName("Q", false)));
    EXPECT_EQ(fixture.problem.m_nControl.load(), 3); // the run is over
}

TEST_F(VerifyQueenData, AMissingMateIsLoggedAndFixed) {
    // A mate in 3 stored as no mate.
    size_t planted = 1;
    while (planted < table.size() && table[planted] != 3)
        ++planted;
    ASSERT_LT(planted, table.size());
    std::string damaged = table;
    damaged[planted] = 0;
    ASSERT_TRUE(platform::WriteFileAtomically(data, damaged));
    prompt.m_Answers = {platform::Answer::Yes};
    EXPECT_GE(Verify(), 1u);

    TGlobalRegister q(2);
    TChessboard b{};
    ASSERT_TRUE(q.SetPositionFromIndexWithoutPawns(planted, b));
    char placement[256];
    ToFEN(b, placement, true, 0);
    const std::string log = ReadWholeFile(VerificationLogName("Q", false));
    EXPECT_NE(log.find(std::to_string(planted) + "," + placement + ",0,5\n"), std::string::npos) << log;
    std::string fixed;
    ASSERT_TRUE(platform::ReadFileBytes(data, fixed));
    EXPECT_EQ(fixed[planted], 3);
    ASSERT_FALSE(prompt.m_Status.empty());
    EXPECT_NE(prompt.m_Status.back().find("fixable, "), std::string::npos);
    EXPECT_EQ(prompt.m_Status.back().find("0 fixed"), std::string::npos) << prompt.m_Status.back();
}

TEST_F(VerifyQueenData, FixLaterAsksOnceAtTheFirstStoredZero) {
    std::string damaged = table;
    size_t planted = 0;
    for (size_t i = 1; i < damaged.size(); ++i)
        if (damaged[i] == 2) {
            damaged[i] = 0;
            planted = i;
        }
    ASSERT_NE(planted, 0u);
    ASSERT_TRUE(platform::WriteFileAtomically(data, damaged));
    prompt.m_Answers = {platform::Answer::Cancel, platform::Answer::No};
    EXPECT_GT(Verify(), 1u);
    size_t asked = 0;
    for (const std::string& q : prompt.m_Questions)
        asked += q == "Error encountered. Try fix?";
    EXPECT_EQ(asked, 1u);
    std::string after;
    ASSERT_TRUE(platform::ReadFileBytes(data, after));
    EXPECT_EQ(after, damaged) << "fixing was refused";
}

TEST_F(VerifyQueenData, StopEndsTheRunAsCancelled) {
    fixture.problem.m_nControl.store(3);
    prompt.m_Answers = {platform::Answer::No};
    Verify();
    ASSERT_FALSE(prompt.m_Status.empty());
    EXPECT_EQ(prompt.m_Status.back(), "Cancelled");
    ASSERT_FALSE(prompt.m_Texts.empty());
    EXPECT_EQ(prompt.m_Texts.back(), "Check failed because of the following reason:\nCancelled by user");
}

TEST_F(VerifyQueenData, SuccessorPliesOfSimplePositions) {
    TGlobalRegisterUse use(GetGlobalRegisterForPosition(*fixture.root));
    ASSERT_TRUE(use);
    // Mate at once: 1 ply; every queen move stalemating or losing: 0.
    TChessboard& mateInOne = fixture.SetRoot("7k/8/6K1/8/8/8/8/3Q4 w - - 0 1", 13);
    EXPECT_EQ(ComputeMatePliesFromSuccessors(mateInOne, *use.Get()), 1);
    TChessboard& mateInTwo = fixture.SetRoot("7k/8/5K2/8/8/8/8/3Q4 w - - 0 1", 13);
    EXPECT_EQ(ComputeMatePliesFromSuccessors(mateInTwo, *use.Get()), 3);
}

TEST(GenerationCommand, PawnsOnPromotionRanks) {
    TChessboard b{};
    EXPECT_EQ(FindPawnOnPromotionRank(b), 255);
    b.m_aBoard[60] = WP;
    EXPECT_EQ(FindPawnOnPromotionRank(b), 60);
    b.m_aBoard[3] = BP;
    EXPECT_EQ(FindPawnOnPromotionRank(b), 64);
    b.m_aBoard[60] = EMPTY;
    b.m_aBoard[59] = BP; // a black pawn on the eighth rank is not on its promotion rank
    EXPECT_EQ(FindPawnOnPromotionRank(b), 3);

    AnsweringPrompt prompt;
    SetLanguageId(1);
    TSearchFixture f;
    f.SetRoot(kQueenFen, 3);
    f.root->m_aBoard[56] = WP;
    f.root->m_aBoard[7] = BP;
    std::string status = "unchanged";
    EXPECT_EQ(RunGenerationCommand(f.problem, nullptr, status), 0);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "Only positions with maximum one pawn on promotion square are supported");
}

TEST_F(VerifyQueenData, GenerationCommandReportsItsResult) {
    // The table exists: the resume question is answered Cancel.
    prompt.m_Answers = {platform::Answer::Cancel};
    std::string status;
    fixture.problem.m_nRequestedSolveMode = 2;
    EXPECT_EQ(RunGenerationCommand(fixture.problem, nullptr, status), -1);
    EXPECT_EQ(status, "Cancelled");
    // As after a solve started from the window, the next solve stops at its first solution.
    EXPECT_EQ(fixture.problem.m_nRequestedSolveMode, 1);
    EXPECT_EQ(prompt.m_Status.back(), "Cancelled");
    // A pawn on its promotion square ends with "Failure".
    fixture.root->m_aBoard[57] = WP;
    fixture.root->m_aPieceCounts[CNT_WP] = 1;
    prompt.m_Texts.clear();
    EXPECT_EQ(RunGenerationCommand(fixture.problem, nullptr, status), 0);
    EXPECT_EQ(status, "Failure") << (prompt.m_Texts.empty() ? "" : prompt.m_Texts[0]);
}

TEST(MaterialCombinations, GroupSizes) {
    const size_t expected[5][2] = {{4, 1}, {26, 14}, {100, 85}, {295, 350}, {736, 1140}};
    for (int men = 3; men <= 7; ++men) {
        for (int pawns = 0; pawns < 2; ++pawns) {
            std::string text(size_t(men - 2), 'Q');
            size_t count = 0;
            do
                count += !pawns || text.find_first_of("Pp") != std::string::npos;
            while (NextMaterialCombination(text.size(), text, pawns != 0));
            EXPECT_EQ(count, expected[men - 3][pawns]) << men << " men, pawns " << pawns;
        }
    }
    std::string last = "Nn";
    EXPECT_FALSE(NextMaterialCombination(2, last, false));
    std::string next = "Qp";
    ASSERT_TRUE(NextMaterialCombination(2, next, true));
    EXPECT_EQ(next, "RR");
}

TEST(MaterialCombinations, SkippedTypes) {
    for (const char* t : {"NNq", "Bn", "Bnp", "B", "N", "Bqp", "Nrr"})
        EXPECT_TRUE(IsMaterialCombinationSkipped(t)) << t;
    for (const char* t : {"NNN", "BBp", "Q", "Bnpp", "BPq"})
        EXPECT_FALSE(IsMaterialCombinationSkipped(t)) << t;
}

TEST(FixedSquareTypes, RestrictedPawnsCountTheirSquares) {
    const std::vector<TMovableMan> men = ReadMovableMen("p(e7)p(a7)Q+Pe2", {12});
    ASSERT_EQ(men.size(), 3u);
    EXPECT_EQ(men[0].m_nLimit, 52);
    EXPECT_EQ(men[0].m_nSquares, 5) << "e7 down to e3: e2 holds a fixed man";
    EXPECT_EQ(men[1].m_nSquares, 6) << "a7 to a2: a1 is square 0";
    EXPECT_EQ(ReadMovableMen("p(e7)", {})[0].m_nSquares, 7);
    EXPECT_EQ(men[2].m_nLimit, 255);
    // The first man most significant; a restricted pawn counts its steps down.
    const uint8_t squares[3] = {36, 40, 13};
    EXPECT_EQ(FixedSquareIndexOf(men, squares, {12}), (2 * 6 + 1) * 63 + 12u);
}

TEST(InformationCommands, PasteRefusesNonNumbers) {
    AnsweringPrompt prompt;
    SetLanguageId(0);
    TChessboard b{};
    EXPECT_FALSE(PastePositionOfTypeByIndex(b, " 12a "));
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "Oczekiwana liczba całkowita");
    SetLanguageId(1);
    EXPECT_FALSE(PastePositionOfTypeByIndex(b, "12a"));
    EXPECT_EQ(prompt.m_Texts.back(), "Expected a integer number");
    EXPECT_FALSE(PastePositionOfTypeByIndex(b, "99999999999999999999999"));
    EXPECT_EQ(prompt.m_Texts.back(), "Expected a integer number");
}

TEST_F(VerifyQueenData, InformationCommandsOnTheQueen) {
    EXPECT_EQ(GlobalRegisterStatusText(), "Current size of global register in memory: 0 MB");
    TChessboard& shown = fixture.SetRoot("7k/8/6K1/8/8/8/8/3Q4 w - - 0 1", 13);
    ASSERT_TRUE(ShowRegisterPositionInfo(shown));
    TGlobalRegister q(2);
    EXPECT_EQ(prompt.m_Status.back(), "#1 (indeks tej pozycji: " + std::to_string(q.GetIndexOfPosition(shown)) + ")");
    const std::string status = GlobalRegisterStatusText();
    EXPECT_NE(status.find("\n\nDetails:\nQ 0 MB LastAccess "), std::string::npos) << status;

    // Pasting an index, then stepping to the next legal position of the type.
    const uint64_t start = PositionIndexFrom(q, 5000);
    ASSERT_TRUE(PastePositionOfTypeByIndex(shown, std::to_string(start)));
    EXPECT_EQ(q.GetIndexOfPosition(shown), start);
    ASSERT_TRUE(StepPositionOfType(shown, 1));
    EXPECT_EQ(q.GetIndexOfPosition(shown), PositionIndexFrom(q, start + 1));
    ASSERT_TRUE(StepPositionOfType(shown, -1));
    EXPECT_EQ(q.GetIndexOfPosition(shown), start);

    // The longest mates: every one a mate in 10.
    ShowMaxMatePosition(fixture.problem, shown, false);
    ASSERT_FALSE(prompt.m_Status.empty());
    EXPECT_EQ(prompt.m_Status.back().rfind("#10 (1/", 0), 0u) << prompt.m_Status.back();
    const std::string listed = prompt.m_Status.back().substr(prompt.m_Status.back().find('/'));
    const size_t count = std::stoul(listed.substr(1));
    ASSERT_GE(count, 2u);
    const uint64_t first = q.GetIndexOfPosition(shown);
    ShowMaxMatePosition(fixture.problem, shown, false);
    const uint64_t second = q.GetIndexOfPosition(shown);
    EXPECT_NE(second, first);
    // Backward shows the entry before the one shown, and forward then the same one again.
    ShowMaxMatePosition(fixture.problem, shown, true);
    EXPECT_EQ(q.GetIndexOfPosition(shown), first);
    EXPECT_EQ(prompt.m_Status.back(), "#10 (1" + listed);
    ShowMaxMatePosition(fixture.problem, shown, true); // before the first: nothing
    EXPECT_EQ(q.GetIndexOfPosition(shown), first);
    ShowMaxMatePosition(fixture.problem, shown, false);
    EXPECT_EQ(q.GetIndexOfPosition(shown), second);
    EXPECT_EQ(prompt.m_Status.back(), "#10 (2" + listed);
    // The step after the last entry asks at once whether to start again.
    for (size_t i = 2; i < count; ++i) ShowMaxMatePosition(fixture.problem, shown, false);
    EXPECT_EQ(prompt.m_Status.back(), "#10 (" + std::to_string(count) + listed);
    const size_t questions = prompt.m_Questions.size();
    prompt.m_Answers = {platform::Answer::Yes};
    ShowMaxMatePosition(fixture.problem, shown, false);
    ASSERT_EQ(prompt.m_Questions.size(), questions + 1);
    EXPECT_EQ(prompt.m_Questions.back(), "Nie ma więcej takich pozycji. Czy zacząć poszukiwanie od początku?");
    EXPECT_EQ(prompt.m_Status.back(), "#10 (1" + listed);
    EXPECT_EQ(q.GetIndexOfPosition(shown), first);
}

// A type whose table holds no mate has an empty list of longest mates: every
// forward step looks for them again and never asks to start the list again.
TEST(InformationCommands, AnEmptyLongestMateListIsNeverRestartedByAQuestion) {
    TRegisterFolder folder;
    UseDataPackedForRandomAccess = 0;
    GlobalRegisterForceDiskAccess = 0;
    AnsweringPrompt prompt;
    TGlobalRegister knight(8);
    WriteBytes(knight.GetRegisterFileName(REGISTER_FILE_PLAIN, false, false),
               PlainRegisterData(knight.CountPositionsOfType(), 0, 0));
    TSearchFixture f;
    TChessboard& shown = f.SetRoot("4k3/8/8/8/8/8/8/3NK3 w - - 0 1", 3);
    const TBoardImage before = BoardImage(shown.m_aBoard);
    for (int step = 0; step < 3; ++step)
        ShowMaxMatePosition(f.problem, shown, false);
    EXPECT_TRUE(prompt.m_Questions.empty()) << prompt.m_Questions.front();
    EXPECT_TRUE(prompt.m_Texts.empty()) << prompt.m_Texts.front();
    EXPECT_TRUE(BoardImage(shown.m_aBoard) == before);
    ShowMaxMatePosition(f.problem, shown, true); // backward over an empty list does nothing
    EXPECT_TRUE(BoardImage(shown.m_aBoard) == before);
    EXPECT_TRUE(prompt.m_Status.empty());
    UnloadRegisterParts(false);
}

// An entry of 255 in a one-byte table is a position the data say nothing about.
TEST(InformationCommands, AnEntryOf255IsNoDataAboutThePosition) {
    TRegisterFolder folder;
    UseDataPackedForRandomAccess = 0;
    GlobalRegisterForceDiskAccess = 0;
    AnsweringPrompt prompt;
    TSearchFixture f;
    TChessboard& shown = f.SetRoot("7k/8/6K1/8/8/8/8/3Q4 w - - 0 1", 13);
    TGlobalRegister queen(2);
    const uint64_t index = queen.GetIndexOfPosition(shown);
    WriteBytes(queen.GetRegisterFileName(REGISTER_FILE_PLAIN, false, false),
               PlainRegisterData(queen.CountPositionsOfType(), 0, 0, {{index, 255}}));
    ASSERT_TRUE(ShowRegisterPositionInfo(shown));
    ASSERT_FALSE(prompt.m_Status.empty());
    EXPECT_EQ(prompt.m_Status.back(),
              "Brak danych o tej pozycji (indeks tej pozycji: " + std::to_string(index) + ")");
    UnloadRegisterParts(false);
}

} // namespace

} // namespace globalreg_generator_verification_test
