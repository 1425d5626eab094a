#include <cstring>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "chess/board/texts.h"
#include "registers/block_compressor.h"
#include "registers/register_boards.h"
#include "registers/register_files.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace registers_register_files_test {

namespace {

constexpr uint32_t LO = 0x00010002, HI = 0x00000003;
const int64_t K = SubregisterKey(LO, HI);

// The stream as items: a marker gives its key, an entry "(m,n)".
std::vector<std::string> Items(const std::string& bytes) {
    std::vector<std::string> items;
    size_t at = 0;
    while (at + 4 <= bytes.size()) {
        uint16_t m, n;
        std::memcpy(&m, bytes.data() + at, 2);
        std::memcpy(&n, bytes.data() + at + 2, 2);
        if (m == 0xFFFF && n == 0xFFFF) {
            int64_t key;
            std::memcpy(&key, bytes.data() + at + 4, 8);
            items.push_back(key == 0 ? "0" : key == K ? "K" : std::to_string(key));
            at += 12;
        } else {
            items.push_back("(" + std::to_string(m) + "," + std::to_string(n) + ")");
            at += 68;
        }
    }
    return items;
}

std::string Record(uint16_t m, uint16_t n, const uint8_t* board) {
    std::string r(68, '\0');
    std::memcpy(r.data(), &m, 2);
    std::memcpy(r.data() + 2, &n, 2);
    std::memcpy(r.data() + 4, board, 64);
    return r;
}

std::string Marker(int64_t key) {
    std::string r(12, '\xFF');
    std::memcpy(r.data() + 4, &key, 8);
    return r;
}

struct RegisterFiles : ::testing::Test {
    RegisterFiles() {
        reg.SetCapacity(64, true);
        reg.m_nCapacity = 100000;
    }
    // Main store (5,3), sub-register K (0,7), Black to move (4,6).
    void FillExample() {
        reg.Add(5, RegisterBoard(1).m_aBoard, true);
        reg.Add(3, RegisterBoard(1).m_aBoard, false);
        reg.AddToSubregister(7, RegisterBoard(2).m_aBoard, LO, HI);
        reg.Add(4, RegisterBoard(3).m_aBoard, true);
        reg.Add(6, RegisterBoard(3).m_aBoard, false);
    }
    uint16_t Loaded(TAggregatedTemporaryChessboardRegister& r, uint32_t seed, bool mate) {
        TMateCounts c{};
        r.GetCounts(RegisterBoard(seed).m_aBoard, c);
        return mate ? c.m_nMate : c.m_nNoMate;
    }
    TempDir dir;
    TAggregatedTemporaryChessboardRegister reg;
};

TEST_F(RegisterFiles, LevelsAreWrittenFromTheTopDownInStoreOrder) {
    FillExample();
    std::string path = dir.File("a.tmpReg");
    TTmpRegSaveResult saved = SaveTemporaryRegisterFile(reg, path, 10, false, 7);
    ASSERT_TRUE(saved.m_bWritten);
    EXPECT_TRUE(saved.m_bComplete);
    std::vector<std::string> expected = {"0", "K", "(0,7)", "0", "(5,3)", "K", "0", "K", "0", "K"};
    EXPECT_EQ(Items(ReadWholeFile(path)), expected) << "the (4,6) entry of an even level is not saved";

    TAggregatedTemporaryChessboardRegister back;
    back.m_nCapacity = 100000;
    LoadTemporaryRegisterFile(back, path, 64, false);
    EXPECT_EQ(Loaded(back, 1, true), 5);
    EXPECT_EQ(Loaded(back, 1, false), 3);
    EXPECT_EQ(back.Find(7, RegisterBoard(2).m_aBoard, LO, HI), REG_DOUBTFUL);
    EXPECT_EQ(back.GetElementsIn(), 2u);
}

TEST_F(RegisterFiles, CompressedSaveLoadsBackTheSameEntries) {
    for (uint32_t k = 0; k < 3000; ++k) reg.Add(uint16_t(1 + 2 * (k % 6)), RegisterBoard(k).m_aBoard, k % 3 != 0);
    for (uint32_t k = 0; k < 500; ++k) reg.AddToSubregister(uint16_t(5 + 2 * (k % 3)), RegisterBoard(50000 + k).m_aBoard, LO, HI, k % 2);
    for (bool compress : {false, true}) {
        std::string path = dir.File(compress ? "c.tmpReg" : "r.tmpReg");
        TTmpRegSaveResult saved = SaveTemporaryRegisterFile(reg, path, 10, compress, 11);
        ASSERT_TRUE(saved.m_bWritten && saved.m_bComplete);
        std::string bytes = ReadWholeFile(path);
        EXPECT_EQ(bytes.compare(0, 4, "LZ4 ") == 0, compress);
        TAggregatedTemporaryChessboardRegister back;
        back.m_nCapacity = 100000;
        LoadTemporaryRegisterFile(back, path, 64, false);
        EXPECT_EQ(back.GetElementsIn(), reg.GetElementsIn());
        for (uint32_t k = 0; k < 3000; k += 37)
            for (uint16_t plies : {1, 3, 5, 7, 9, 11})
                EXPECT_EQ(back.Find(plies, RegisterBoard(k).m_aBoard, 0, 0), reg.Find(plies, RegisterBoard(k).m_aBoard, 0, 0));
        for (uint32_t k = 0; k < 500; k += 7)
            EXPECT_EQ(back.FindInSubregister(7, 7, RegisterBoard(50000 + k).m_aBoard, LO, HI),
                      reg.FindInSubregister(7, 7, RegisterBoard(50000 + k).m_aBoard, LO, HI));
    }
}

TEST_F(RegisterFiles, SizeLimitStopsAfterTheEntryThatReachesIt) {
    for (uint32_t k = 0; k < 40; ++k) reg.Add(9, RegisterBoard(k).m_aBoard, true);
    std::string path = dir.File("limit.tmpReg");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    uint64_t written = 0;
    uint16_t failed = 0;
    EXPECT_FALSE(SaveLevels(reg, file, 1000, written, 9, failed));
    std::fclose(file);
    EXPECT_EQ(failed, 9);
    EXPECT_GE(written, 933u);
    EXPECT_LT(written, 933u + 68);
    EXPECT_EQ(ReadWholeFile(path).size(), written);

    std::vector<uint8_t> buffer(1000);
    written = 0;
    EXPECT_FALSE(SerializeLevels(reg, buffer.data(), buffer.size(), written, 9, failed));
    EXPECT_GE(written, 933u);
    EXPECT_LE(written, 1000u);
}

// A file whose records do not hold positions (a damaged square code, a
// saved file overwritten with text, raw or compressed) is refused whole, in
// the user's language and naming the first such record: the register keeps
// what it held and takes nothing of the file.
TEST_F(RegisterFiles, AFileOfNoPositionsIsRefusedWhole) {
    FillExample();
    const std::string good = dir.File("good.tmpReg");
    ASSERT_TRUE(SaveTemporaryRegisterFile(reg, good, 10, false, 7).m_bWritten);
    const std::string saved = ReadWholeFile(good);
    ASSERT_GT(saved.size(), 100u);
    TChessboard damaged = RegisterBoard(5);
    damaged.m_aBoard[30] = 0x83;
    const std::string text = "This file has been overwritten by a text editor, line after line of words.\n";
    std::string overwritten = saved.substr(0, 20);
    while (overwritten.size() < saved.size()) overwritten += text;
    std::vector<uint8_t> packed;
    ASSERT_TRUE(CompressLZ4Parallel(reinterpret_cast<const uint8_t*>(overwritten.data()), overwritten.size(), packed));
    struct Case {
        const char* name;
        std::string bytes;
        const char* where;
    } cases[] = {
        {"damaged", Marker(0) + Record(5, 0, RegisterBoard(6).m_aBoard) + Record(5, 0, damaged.m_aBoard), " 80 "},
        {"text", overwritten, " 24 "},
        {"packed text", std::string(packed.begin(), packed.end()), " 24 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("bad.tmpReg");
        WriteWholeFile(path, c.bytes);
        TAggregatedTemporaryChessboardRegister back;
        back.SetCapacity(64, true);
        back.m_nCapacity = 100000;
        back.Add(9, RegisterBoard(40).m_aBoard, true);
        for (int language : {1, 0, 2}) {
            SetLanguageId(language);
            try {
                LoadTemporaryRegisterFile(back, path, 64, false);
                ADD_FAILURE() << "loaded";
            } catch (const NotationError& e) {
                const std::string what = e.what();
                const char* expected[] = {"To nie jest plik rejestru tymczasowego", "This is not a temporary register file",
                                          "Це не файл тимчасового реєстру"};
                EXPECT_NE(what.find(expected[language]), std::string::npos) << what;
                EXPECT_NE(what.find(c.where), std::string::npos) << what;
            }
        }
        SetLanguageId(1);
        EXPECT_EQ(back.GetElementsIn(), 1u) << "nothing of the file is taken";
        EXPECT_EQ(back.Find(9, RegisterBoard(40).m_aBoard, 0, 0), REG_MATE);
    }
    // The file as saved still loads.
    TAggregatedTemporaryChessboardRegister back;
    back.m_nCapacity = 100000;
    LoadTemporaryRegisterFile(back, good, 64, false);
    EXPECT_EQ(back.GetElementsIn(), 2u);
}

TEST_F(RegisterFiles, OddFileShapesLoad) {
    // Trailing markers, a record cut short at the end, and a leading run of
    // 66 zero bytes that stands for a record to skip.
    std::string path = dir.File("odd.tmpReg");
    std::string body = Record(5, 0, RegisterBoard(1).m_aBoard) + Marker(K) + Record(0, 7, RegisterBoard(2).m_aBoard);
    WriteWholeFile(path, std::string(66, '\0') + "\x01\x02" + body + Marker(0) + Marker(K) +
                       Record(9, 0, RegisterBoard(3).m_aBoard).substr(0, 40));
    LoadTemporaryRegisterFile(reg, path, 64, false);
    EXPECT_EQ(reg.Find(5, RegisterBoard(1).m_aBoard, 0, 0), REG_MATE);
    EXPECT_EQ(reg.Find(7, RegisterBoard(2).m_aBoard, LO, HI), REG_DOUBTFUL);
    EXPECT_EQ(reg.GetElementsIn(), 2u);

    WriteWholeFile(path, "");
    EXPECT_THROW(LoadTemporaryRegisterFile(reg, path, 64, false), NotationError);
    WriteWholeFile(path, "LZ4 garbage that is no block");
    try {
        LoadTemporaryRegisterFile(reg, path, 64, false);
        FAIL();
    } catch (const NotationError& e) {
        EXPECT_STREQ(e.what(), "An error occurred during LZ4 decompression.");
    }
}

TEST_F(RegisterFiles, LoggingLoadWritesTheLogAndTheDecodedCopy) {
    FillExample();
    std::string path = dir.File("log.tmpReg");
    ASSERT_TRUE(SaveTemporaryRegisterFile(reg, path, 10, true, 7).m_bWritten);
    std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir.Path());
    TAggregatedTemporaryChessboardRegister back;
    back.m_nCapacity = 100000;
    LoadTemporaryRegisterFile(back, path, 64, true);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(Items(ReadWholeFile(dir.File("UncompressedTmpRegLoadData.tmpReg"))).size(), 10u);
    std::string log = ReadWholeFile(dir.File("TmpRegLoad.log"));
    EXPECT_NE(log.find("0,7,65538,3,"), std::string::npos) << log;
    EXPECT_NE(log.find("5,3,0,0,4k3/8/8/8/8/"), std::string::npos) << log;
}

// A save that fails part way leaves the earlier file as it was and no
// partial file under the name.
TEST_F(RegisterFiles, FailedSaveLeavesNoPartialFile) {
    for (uint32_t k = 0; k < 2000; ++k) reg.Add(9, RegisterBoard(k).m_aBoard, true);
    std::string path = dir.File("keep.tmpReg");
    WriteWholeFile(path, "earlier contents");
    bool threw = false;
    try {
        TFileSizeLimit limit(16384);
        SaveTemporaryRegisterFile(reg, path, 10, false, 9);
    } catch (const NotationError&) {
        threw = true;
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(ReadWholeFile(path), "earlier contents");
    EXPECT_EQ(dir.Listing(), "keep.tmpReg");
}

} // namespace

}  // namespace registers_register_files_test
