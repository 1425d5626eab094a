// The generator of the global register: whole generations of the five
// three-man types checked entry by entry against an independent endgame
// tablebase (Debian's gaviotatb), their files, the resume after a stop, the
// marker of an interrupted save and the final pass of the byte form.
#include "globalreg/generator/generator_driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <thread>

#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "globalreg/files/register_files.h"
#include "globalreg/generator/generator_files.h"
#include "globalreg/generator/generator_loop.h"
#include "globalreg/generator/register_mate_search.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "services/options.h"
#include "support/gaviota_oracle.h"
#include "support/register_store.h"
#include "support/search_fixture.h"
#include "support/temp_dir.h"

namespace globalreg_generator_generator_test {

namespace {

// Questions get the scripted answers in turn (Yes when the script is empty);
// every text shown is kept.
class ScriptedPrompt : public platform::IUiServices {
  public:
    ScriptedPrompt() { platform::SetUiServices(this); }
    ~ScriptedPrompt() override { platform::SetUiServices(nullptr); }
    void ShowMessage(const std::string& caption, const std::string& text, platform::MessageKind) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Texts.push_back(text);
    }
    bool AskYesNo(const std::string& caption, const std::string& text) override {
        return AskYesNoCancel(caption, text) == platform::Answer::Yes;
    }
    platform::Answer AskYesNoCancel(const std::string& caption, const std::string& text) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Questions.push_back(text);
        if (m_Answers.empty()) return platform::Answer::Yes;
        const platform::Answer a = m_Answers.front();
        m_Answers.pop_front();
        return a;
    }
    std::deque<platform::Answer> m_Answers;
    std::vector<std::string> m_Texts, m_Questions;
    std::mutex m_Mutex;
};

struct TTypeCase {
    const char* type;
    const char* fen; // a start position of the type
    uint64_t key;
    unsigned gaviotaPiece;
};

const TTypeCase kThreeMen[] = {
    {"Q", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 2, tb_QUEEN},
    {"R", "4k3/8/8/8/8/8/8/3RK3 w - - 0 1", 4, tb_ROOK},
    {"B", "4k3/8/8/8/8/8/8/3BK3 w - - 0 1", 6, tb_BISHOP},
    {"N", "4k3/8/8/8/8/8/8/3NK3 w - - 0 1", 8, tb_KNIGHT},
    {"P", "4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", 10, tb_PAWN},
};

constexpr uint64_t kGeneratorThreads = 4;

// The tablebase: the five three-man files of Debian's gaviotatb.
void EnsureOracle() { ASSERT_TRUE(EnsureGaviotaOracle()) << "no gaviotatb files under /usr/share/gaviotatb/gtb4"; }

// The tablebase's answer for White to move: White's mate in that many plies,
// 0 for a draw or a position with Black in check; -1 when the probe fails.
int OraclePlies(const TChessboard& b, unsigned) { return GaviotaWhiteMatePlies(b, true); }

std::vector<uint8_t> ReadFileBytesOf(const std::string& path) {
    std::string bytes;
    if (!platform::ReadFileBytes(path, bytes)) return {};
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A problem whose start position has the type of the case.
class TGenerationRun {
  public:
    explicit TGenerationRun(const char* fen) { fixture.SetRoot(fen, 3); }
    int8_t Generate(uint64_t threads = kGeneratorThreads, GeneratorProgressCallback progress = nullptr) {
        return GenerateGlobalRegister(fixture.problem, progress, threads);
    }
    TSearchFixture fixture;
};

// Every three-man type generated once for the suite, in the order the
// pawn's promotions need them.
class ThreeManGeneration : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = new TRegisterFolder;
        UseDataPackedForRandomAccess = 0;
        GlobalRegisterForceDiskAccess = 0;
        ScriptedPrompt prompt;
        for (const TTypeCase& c : kThreeMen) {
            TGenerationRun run(c.fen);
            results[c.type] = run.Generate();
            TGlobalRegister reg(c.key);
            tables[c.type] = ReadFileBytesOf(reg.GetRegisterFileName(REGISTER_FILE_PLAIN, false, false));
        }
        shown = prompt.m_Texts;
        UnloadRegisterParts(false);
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    static TRegisterFolder* folder;
    static std::map<std::string, int8_t> results;
    static std::map<std::string, std::vector<uint8_t>> tables;
    static std::vector<std::string> shown;
};

TRegisterFolder* ThreeManGeneration::folder = nullptr;
std::map<std::string, int8_t> ThreeManGeneration::results;
std::map<std::string, std::vector<uint8_t>> ThreeManGeneration::tables;
std::vector<std::string> ThreeManGeneration::shown;

TEST_F(ThreeManGeneration, EveryTypeSucceedsWithItsFiles) {
    EXPECT_TRUE(shown.empty()) << shown.front();
    for (const TTypeCase& c : kThreeMen) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(results[c.type], 1);
        TGlobalRegister reg(c.key);
        const std::string data = reg.GetRegisterFileName(REGISTER_FILE_PLAIN, false, false);
        EXPECT_TRUE(platform::FileExists(data));
        EXPECT_EQ(platform::FileSize(data), int64_t(reg.CountPositionsOfType()));
        EXPECT_TRUE(platform::FileExists(data + ".iter"));
        EXPECT_FALSE(platform::FileExists(data + ".SAVE_PENDING"));
        EXPECT_TRUE(platform::FileExists(reg.GetRegisterFileName(REGISTER_FILE_LZ4, false, false)));
        EXPECT_FALSE(platform::FileExists(reg.GetRegisterFileName(REGISTER_FILE_PACKED_LZW, false, false)));
        // The compressed copy holds the same table.
        std::vector<uint8_t> decoded;
        ASSERT_TRUE(ReadCompressedFile(reg.GetRegisterFileName(REGISTER_FILE_LZ4, false, false), decoded));
        EXPECT_EQ(decoded, tables[c.type]);
    }
}

TEST_F(ThreeManGeneration, EveryEntryAgreesWithTheTablebase) {
    EnsureOracle();
    for (const TTypeCase& c : kThreeMen) {
        SCOPED_TRACE(c.type);
        TGlobalRegister reg(c.key);
        const std::vector<uint8_t>& table = tables[c.type];
        ASSERT_EQ(table.size(), reg.CountPositionsOfType());
        // Index 0 is no position: it holds the flag byte (pawns over 48 squares).
        EXPECT_EQ(table[0], c.key == 10 ? REGISTER_FLAG_PAWNS48 : 0);
        TChessboard b{};
        uint64_t positions = 0, mates = 0, faults = 0, longest = 0;
        for (uint64_t i = 1; i < table.size(); ++i) {
            const bool placed = c.key == 10 ? reg.SetPositionFromIndexWithPawns(i, b)
                                            : reg.SetPositionFromIndexWithoutPawns(i, b);
            int expected = 0;
            if (placed) {
                ++positions;
                const int p = OraclePlies(b, c.gaviotaPiece);
                ASSERT_GE(p, 0) << "probe failed at index " << i;
                expected = p;
            }
            const int stored = table[i] ? 2 * table[i] - 1 : 0;
            if (stored != expected && ++faults <= 5)
                ADD_FAILURE() << "index " << i << " stored " << int(table[i]) << " tablebase plies " << expected;
            if (stored) ++mates;
            longest = std::max<uint64_t>(longest, table[i]);
        }
        EXPECT_EQ(faults, 0u);
        EXPECT_GT(positions, table.size() / 2);
        if (c.key == 6 || c.key == 8)
            EXPECT_EQ(mates, 0u);
        else
            EXPECT_GT(mates, 0u);
        // The longest mates of the published tables: KQK 10, KRK 16, KPK 28 moves.
        if (c.key == 2) EXPECT_EQ(longest, 10u);
        if (c.key == 4) EXPECT_EQ(longest, 16u);
        if (c.key == 10) EXPECT_EQ(longest, 28u);
    }
}

TEST_F(ThreeManGeneration, StopResumeAndMarker) {
    TRegisterFolder own; // a folder of its own: the suite's tables stay untouched
    UseDataPackedForRandomAccess = 0;
    ScriptedPrompt prompt;
    TGlobalRegister q(2);
    const std::string data = q.GetRegisterFileName(REGISTER_FILE_PLAIN, false, false);

    // A stop during level 7 (one worker) leaves level 6 on disk.
    TGenerationRun run(kThreeMen[0].fen);
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        while (!done.load()) {
            const std::vector<uint8_t> iter = ReadFileBytesOf(data + ".iter");
            if (iter.size() == 4 && iter[0] == 6) {
                run.fixture.problem.m_nControl.store(3);
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const int8_t stopped = run.Generate(1);
    done.store(true);
    watcher.join();
    EXPECT_EQ(stopped, -1);
    // The work form read back into the list does not outlive the run.
    EXPECT_EQ(FindLoadedGlobalRegister(*run.fixture.root), nullptr);
    EXPECT_EQ(ReadFileBytesOf(data + ".iter"), (std::vector<uint8_t>{6, 0, 0, 0}));
    EXPECT_FALSE(platform::FileExists(data + ".SAVE_PENDING"));
    EXPECT_FALSE(platform::FileExists(q.GetRegisterFileName(REGISTER_FILE_LZ4, false, false)));
    const std::vector<uint8_t> levelSix = ReadFileBytesOf(data);
    // Outside a generation the work form is no table: a search, the position
    // details and the information commands find no data of the type.
    {
        TGlobalRegisterUse unfinished(GetGlobalRegisterForPosition(*run.fixture.root));
        EXPECT_EQ(unfinished.Get(), nullptr);
    }
    UnloadRegisterParts(false);

    // Yes resumes at level 7, White to move, mate in 4 searched first.
    static std::atomic<int> firstMove, firstBlack;
    auto recordFirst = [](uint16_t move, double, uint8_t black, uint16_t) {
        int unset = -1;
        if (firstMove.compare_exchange_strong(unset, move)) firstBlack.store(black);
    };
    for (platform::Answer answer : {platform::Answer::Yes, platform::Answer::No}) {
        SCOPED_TRACE(answer == platform::Answer::Yes ? "Yes" : "No");
        WriteBytes(data, levelSix);
        WriteBytes(data + ".iter", {6, 0, 0, 0});
        platform::RemoveFile(q.GetRegisterFileName(REGISTER_FILE_LZ4, false, false));
        UnloadRegisterParts(false);
        prompt.m_Questions.clear();
        prompt.m_Answers = {answer};
        firstMove = -1;
        TGenerationRun again(kThreeMen[0].fen);
        EXPECT_EQ(again.Generate(1, recordFirst), 1);
        ASSERT_FALSE(prompt.m_Questions.empty());
        EXPECT_NE(prompt.m_Questions[0].find("contains up to #4."), std::string::npos) << prompt.m_Questions[0];
        if (answer == platform::Answer::Yes) {
            EXPECT_EQ(firstMove.load(), 4);
            EXPECT_EQ(firstBlack.load(), 0);
        } else {
            EXPECT_EQ(firstMove.load(), 3);
            EXPECT_EQ(firstBlack.load(), 1);
        }
        EXPECT_EQ(ReadFileBytesOf(data), tables["Q"]);
    }

    // Cancel ends at once; the files stay as they were.
    WriteBytes(data, levelSix);
    WriteBytes(data + ".iter", {6, 0, 0, 0});
    prompt.m_Answers = {platform::Answer::Cancel};
    EXPECT_EQ(TGenerationRun(kThreeMen[0].fen).Generate(), -1);
    EXPECT_EQ(ReadFileBytesOf(data), levelSix);

    // The marker of an interrupted save: -1 and nothing touched.
    WriteBytes(data + ".SAVE_PENDING", {});
    prompt.m_Texts.clear();
    TGenerationRun marked(kThreeMen[0].fen);
    marked.fixture.root->m_pSearchData->m_bSingleQueenPending = 77;
    EXPECT_EQ(marked.Generate(), -1);
    // Before the files are looked at, the root was tried for the single-queen blockade.
    EXPECT_NE(marked.fixture.root->m_pSearchData->m_bSingleQueenPending, 77);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0].rfind("The following file exists: ", 0), 0u);
    EXPECT_NE(prompt.m_Texts[0].find(".SAVE_PENDING\n\nThis indicates a failure during save."), std::string::npos);
    EXPECT_EQ(ReadFileBytesOf(data), levelSix);
    EXPECT_EQ(ReadFileBytesOf(data + ".iter"), (std::vector<uint8_t>{6, 0, 0, 0}));
}

TEST_F(ThreeManGeneration, TheBitFormGivesTheSameTable) {
    // Two status bits in memory, the values on disk: the finished data file
    // is the former details file, the status bits go to ".BIT_DATA".
    TRegisterFolder own;
    UseDataPackedForRandomAccess = 0;
    ScriptedPrompt prompt;
    SetBitFormFromMen(3);
    const int8_t result = TGenerationRun(kThreeMen[0].fen).Generate();
    SetBitFormFromMen(6);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(prompt.m_Texts.empty());
    TGlobalRegister q(2);
    const std::string data = q.GetRegisterFileName(REGISTER_FILE_PLAIN, false, false);
    EXPECT_EQ(ReadFileBytesOf(data), tables["Q"]);
    EXPECT_EQ(platform::FileSize(data + ".BIT_DATA"), int64_t(q.CountPositionsOfType() / 4));
    EXPECT_FALSE(platform::FileExists(q.GetRegisterFileName(REGISTER_FILE_PLAIN, true, false)));
    EXPECT_FALSE(platform::FileExists(q.GetRegisterFileName(REGISTER_FILE_LZ4, false, false)));
    EXPECT_FALSE(platform::FileExists(data + ".SAVE_PENDING"));

    // A second run finds the generation finished and leaves its table alone:
    // no level is run over the values as if they were status bits.
    SetBitFormFromMen(3);
    const int8_t again = TGenerationRun(kThreeMen[0].fen).Generate();
    SetBitFormFromMen(6);
    EXPECT_EQ(again, -1);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "The data of this position type are complete: " + data +
                                     "\n\nTo generate them afresh, first remove the data files of this type.");
    EXPECT_TRUE(prompt.m_Questions.empty());
    EXPECT_EQ(ReadFileBytesOf(data), tables["Q"]);
}

// The bit form's end renames its work files; a rename that fails (a folder
// has the status file's name) fails the run with a box naming both files and why.
TEST_F(ThreeManGeneration, AFailedFinalRenameIsNamed) {
    TRegisterFolder own;
    UseDataPackedForRandomAccess = 0;
    ScriptedPrompt prompt;
    TGlobalRegister q(2);
    const std::string data = q.GetRegisterFileName(REGISTER_FILE_PLAIN, false, false);
    std::filesystem::create_directories(data + ".BIT_DATA");
    SetBitFormFromMen(3);
    const int8_t result = TGenerationRun(kThreeMen[0].fen).Generate();
    SetBitFormFromMen(6);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "Cannot rename file " + data + " to " + data + ".BIT_DATA\nIt is a folder, not a file.");
}

TEST_F(ThreeManGeneration, ThePawnsBitFormGivesTheSameTable) {
    // The pawn's promotions are read from the suite's tables; its own data
    // carry the pawn flag at index 0 from the first level on, so every level
    // read back numbers the pawn as the generation does.
    TRegisterFolder own;
    UseDataPackedForRandomAccess = 0;
    ScriptedPrompt prompt;
    for (const TTypeCase& c : kThreeMen)
        if (std::string(c.type) != "P")
            WriteBytes(TGlobalRegister(c.key).GetRegisterFileName(REGISTER_FILE_PLAIN, false, false),
                       tables[c.type]);
    SetBitFormFromMen(3);
    const int8_t result = TGenerationRun(kThreeMen[4].fen).Generate();
    SetBitFormFromMen(6);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(prompt.m_Texts.empty()) << prompt.m_Texts.front();
    TGlobalRegister pawn(10);
    const std::vector<uint8_t> data =
        ReadFileBytesOf(pawn.GetRegisterFileName(REGISTER_FILE_PLAIN, false, false));
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data[0], 1); // the pawn flag
    EXPECT_EQ(data, tables["P"]);
}

TEST_F(ThreeManGeneration, AFailedSaveKeepsItsMarker) {
    // The level number cannot be written (a folder has its name): the save
    // fails after the table, so the marker stays and blocks the next run.
    TRegisterFolder own;
    UseDataPackedForRandomAccess = 0;
    ScriptedPrompt prompt;
    TGlobalRegister q(2);
    const std::string data = q.GetRegisterFileName(REGISTER_FILE_PLAIN, false, false);
    std::filesystem::create_directories(data + ".iter");
    EXPECT_EQ(TGenerationRun(kThreeMen[0].fen).Generate(), 0);
    EXPECT_TRUE(platform::FileExists(data + ".SAVE_PENDING"));
    ASSERT_FALSE(prompt.m_Texts.empty());
    // A folder of that name cannot be opened for writing: the open failure has its own text.
    EXPECT_EQ(prompt.m_Texts[0], "Cannot open file to write: " + data + ".iter\nIt is a folder, not a file.");
    std::filesystem::remove(data + ".iter");
    EXPECT_EQ(TGenerationRun(kThreeMen[0].fen).Generate(), -1);
    EXPECT_EQ(prompt.m_Texts.back().rfind("The following file exists: ", 0), 0u);
}

// The widening of a bit-form save after level 509: every one-byte value
// becomes a two-byte entry, and index 0 carries the whole flag byte, the
// pawn bit too, since it becomes the first byte of the finished data file.
TEST_F(ThreeManGeneration, TheWideningKeepsThePawnBitAtIndexZero) {
    TRegisterFolder own;
    TGlobalRegister reg(10); // "P"
    ASSERT_TRUE(reg.m_bHasPawns);
    const TGenerationFiles files = MakeGenerationFiles(reg);
    const uint64_t n = reg.CountPositionsOfType();
    std::string details(n, '\0');
    details[0] = char(REGISTER_FLAG_PAWNS48);
    details[7] = char(200);
    ASSERT_TRUE(platform::WriteFileAtomically(files.m_sDetails, details));
    reg.m_pValueFile = std::fopen(files.m_sDetails.c_str(), "r+b");
    ASSERT_NE(reg.m_pValueFile, nullptr);
    reg.m_nValueFilePos = 0;
    reg.m_bBitMode = 1;
    const uint64_t tableBytes = (n + 3) / 4;
    std::unique_ptr<uint8_t[]> table(new uint8_t[tableBytes]());
    reg.AttachPlainData(std::move(table), tableBytes);
    ASSERT_TRUE(SaveGenerationLevel(reg, 509, files, tableBytes, true));
    EXPECT_EQ(reg.m_nEntrySize, 2);
    std::fflush(reg.m_pValueFile);
    const std::vector<uint8_t> wide = ReadFileBytesOf(files.m_sDetails);
    ASSERT_EQ(wide.size(), 2 * n);
    EXPECT_EQ(wide[0], REGISTER_FLAG_PAWNS48 | REGISTER_FLAG_TWO_BYTE);
    EXPECT_EQ(wide[1], 0);
    EXPECT_EQ(wide[14], 200);
    EXPECT_EQ(wide[15], 0);
}

// A worker of one level over a synthetic working table of type "Q".
class WorkerOverTable : public testing::Test {
  protected:
    WorkerOverTable() : reg(2) {
        n = reg.CountPositionsOfType();
        std::unique_ptr<uint8_t[]> table(new uint8_t[n]);
        std::fill_n(table.get(), n, uint8_t(0x7F));
        reg.AttachPlainData(std::move(table), n);
        fixture.SetRoot(kThreeMen[0].fen, 3);
        node.m_pProblem = &fixture.problem;
        node.m_pSearchData = new TSearchData(&node);
        node.m_pSearchData->m_pRootBoard = &noCastling;
        ClearGeneratorErrors();
    }
    ~WorkerOverTable() override { FreeSearchData(node); }
    int8_t RunLevel(uint16_t h) {
        SetUpIndexPartition(n);
        TGeneratorThreadParams p;
        p.m_pTarget = p.m_pWorking = &reg;
        p.m_pProblem = &fixture.problem;
        p.m_pNode = &node;
        p.m_nLevel = h;
        p.m_pLastProgress = &last;
        p.m_pAllDecided = &allDecided;
        p.m_pDecided = &decided;
        p.m_pFailed = &failed;
        return RunGeneratorSlice(p);
    }
    TGlobalRegister reg;
    uint64_t n = 0;
    TSearchFixture fixture;
    TChessboard node{}, noCastling{};
    std::atomic<uint64_t> last{0}, decided{0};
    std::atomic<uint8_t> allDecided{1}, failed{0};
};

TEST_F(WorkerOverTable, FinalPassTurnsWorkEntriesIntoMoves) {
    uint8_t* t = reg.m_pData.get();
    t[100] = 0x85; // Black lost, White mates in 5
    t[101] = 0xFF; // Black lost, White undecided
    t[102] = 0x7F; // undecided
    t[103] = 0x03;
    t[104] = 0x00;
    EXPECT_EQ(RunLevel(255), 1);
    EXPECT_EQ(t[100], 5);
    EXPECT_EQ(t[101], 0);
    EXPECT_EQ(t[102], 0);
    EXPECT_EQ(t[103], 3);
    EXPECT_EQ(t[104], 0);
    EXPECT_EQ(decided.load(), 0u);
}

TEST_F(WorkerOverTable, MatesStoreTheirMovesUpToTheOneByteLimit) {
    // Every Black-to-move position lost: any White move that keeps the type mates.
    uint8_t* t = reg.m_pData.get();
    std::fill_n(t, n, uint8_t(0xFF));
    const uint64_t i = PositionIndexFrom(reg, 1000);
    EXPECT_EQ(RunLevel(7), 1);
    EXPECT_EQ(t[i] & 0x7F, 4) << "h = 7 stores h/2 + 1";
    EXPECT_EQ(t[i] & 0x80, 0x80) << "the Black mark is kept";
    EXPECT_GT(decided.load(), 0u);

    std::fill_n(t, n, uint8_t(0xFF));
    EXPECT_EQ(RunLevel(251), 1);
    EXPECT_EQ(t[i] & 0x7F, 126);

    // At h = 253 a mate of 127 moves would read as undecided: the level fails.
    std::fill_n(t, n, uint8_t(0xFF));
    failed = 0;
    EXPECT_EQ(RunLevel(253), 0);
    ASSERT_FALSE(GetGeneratorErrors().empty());
    EXPECT_NE(GetGeneratorErrors()[0].find("127"), std::string::npos);
    EXPECT_EQ(t[i], 0xFF);
}

// A failure thrown as a wide text (or as anything else) inside the slice is
// the level's error, not the end of the program.
void ThrowWideText(uint16_t, double, uint8_t, uint16_t) { throw std::wstring(L"wide failure"); }
void ThrowNumber(uint16_t, double, uint8_t, uint16_t) { throw 7; }

TEST_F(WorkerOverTable, AnyThrownFailureIsTheSlicesError) {
    for (GeneratorProgressCallback thrower : {&ThrowWideText, &ThrowNumber}) {
        std::fill_n(reg.m_pData.get(), n, uint8_t(0xFF));
        ClearGeneratorErrors();
        last = 0;
        SetUpIndexPartition(n);
        TGeneratorThreadParams p;
        p.m_pTarget = p.m_pWorking = &reg;
        p.m_pProblem = &fixture.problem;
        p.m_pNode = &node;
        p.m_nLevel = 7;
        p.m_pLastProgress = &last;
        p.m_pAllDecided = &allDecided;
        p.m_pDecided = &decided;
        p.m_pFailed = &failed;
        p.m_pProgress = thrower;
        EXPECT_EQ(RunGeneratorSlice(p), 0);
        ASSERT_EQ(GetGeneratorErrors().size(), 1u);
        if (thrower == &ThrowWideText) EXPECT_EQ(GetGeneratorErrors()[0], "wide failure");
    }
}

TEST_F(WorkerOverTable, StopEndsTheSliceAtOnce) {
    fixture.problem.m_nControl.store(3);
    EXPECT_EQ(RunLevel(1), -1);
    fixture.problem.m_nControl.store(0);
}


} // namespace

} // namespace globalreg_generator_generator_test
