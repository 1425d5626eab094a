#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "online/lookup_slot.h"
#include "online/tablebase_cache.h"
#include "online/tablebase_reply.h"
#include "platform/files.h"
#include "problems/problem.h" // a problem carries its own lookup levels
#include "services/options.h"
#include "support/fake_http_server.h"
#include "support/movegen_reference.h"
#include "support/recording_prompt.h"
#include "support/temp_dir.h"

namespace online_tablebase_cache_test {

namespace {

// White Kc6, Rh1 against Ka8, White to move.
constexpr const char* kFen = "k7/8/2K5/8/8/8/8/7R_w_-_-_0_64";
constexpr const char* kReply = "{\"category\":\"win\",\"dtm\":9,\"dtz\":3,\"moves\":["
                               "{\"uci\":\"h1h8\",\"category\":\"loss\",\"dtm\":-8,\"dtz\":2},"
                               "{\"uci\":\"c6b7\",\"category\":\"loss\",\"dtm\":-8,\"dtz\":2},"
                               "{\"uci\":\"c6d6\",\"category\":\"loss\",\"dtm\":-12,\"dtz\":4}]}";

struct TablebaseCache : ::testing::Test {
    TempDir dir;
    FakeHttpServer server;
    RecordingPrompt ui;
    int16_t savedLevels = LichessLevels.load();

    TablebaseCache() {
        SetLiChessCacheFolder(dir.Path());
        TServerSetting s;
        s.m_sHost = "127.0.0.1";
        s.m_nPort = server.Port();
        s.m_Timeouts.m_nLowSpeedSeconds = 2;
        s.m_Timeouts.m_nTotalSeconds = 5;
        SetTablebaseServer(s);
        server.SetReply(200, kReply);
        ClearLiChessCache();
        LichessLevels = 1;
    }
    ~TablebaseCache() override {
        JoinLiChessLookupThreads();
        ClearLiChessCache();
        SetLiChessCacheFolder("./SavedTmpSyzygyData/");
        SetTablebaseServer(TServerSetting{});
        bSecondInstance = 0;
        LichessLevels = savedLevels;
    }
    std::string File() const { return dir.File("root.lichess"); }
    uint8_t Query(const std::string& fen) {
        EXPECT_TRUE(TryTakeLiChessLookupSlot());
        const uint8_t code = QueryTablebaseCached(fen, File(), nullptr);
        EXPECT_EQ(g_nLiChessLookupSlot.load(), 0u) << "the query releases the slot";
        return code;
    }
};

TEST_F(TablebaseCache, SecondQueryOfAPositionSendsNothing) {
    EXPECT_EQ(Query("k7/8/2K5/8/8/8/8/7R w - - 0 64"), 1);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], std::string("GET /standard?fen=") + kFen + " HTTP/1.1");
    EXPECT_EQ(Query(std::string(kFen).substr(0, std::string(kFen).size() - 2) + "12"),
              2); // other move number
    EXPECT_EQ(server.Requests().size(), 1u);
    // The illegal king step was dropped; the file holds the two other entries.
    TStandaloneBoard board;
    SetUpFen(board, "k7/8/2K5/8/8/8/8/7R w - - 0 1");
    TLiChessResult answer;
    ASSERT_TRUE(FindKnownPositionByFen(board, answer));
    EXPECT_EQ(answer.m_nWdl, 1);
    EXPECT_EQ(answer.m_nDtm, 9);
    ASSERT_EQ(answer.m_nMoveCount, 2);
    EXPECT_EQ(platform::FileSize(File()), static_cast<long long>(std::string(kFen).size() + 8 + 16));
    // Read back from the file alone.
    ClearLiChessCache();
    EXPECT_FALSE(FindKnownPositionByFen(board, answer));
    EXPECT_TRUE(ReadLiChessCacheFile(File(), true));
    ASSERT_TRUE(FindKnownPositionByFen(board, answer));
    EXPECT_EQ(answer.m_nMoveCount, 2);
    EXPECT_EQ(answer.m_vMoves[1].dtm, -12);
    EXPECT_EQ(answer.m_vMoves[1].dtz, 4);
}

TEST_F(TablebaseCache, FailedQueryLeavesAPlaceholderAndWritesNothing) {
    server.SetReply(404, "<html>no</html>");
    EXPECT_EQ(Query(kFen), 0);
    EXPECT_EQ(Query(kFen), 2);
    EXPECT_EQ(server.Requests().size(), 1u);
    TStandaloneBoard board;
    SetUpFen(board, "k7/8/2K5/8/8/8/8/7R w - - 0 1");
    TLiChessResult answer;
    ASSERT_TRUE(FindKnownPositionByFen(board, answer));
    EXPECT_EQ(answer.m_nMoveCount, -1);
    EXPECT_FALSE(platform::FileExists(File()));
    // Lookups switched off: nothing asked, the slot still released.
    LichessLevels = -1;
    EXPECT_EQ(Query("8/8/8/8/8/8/1k6/K7_w_-_-_0_64"), 0);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(TablebaseCache, StalledServerFreesTheSlot) {
    server.SetDelayMs(4000);
    TServerSetting s = GetTablebaseServer();
    s.m_Timeouts.m_nLowSpeedSeconds = 1;
    s.m_Timeouts.m_nTotalSeconds = 1;
    SetTablebaseServer(s);
    EXPECT_EQ(Query(kFen), 0);
}

TEST_F(TablebaseCache, EmptyMoveListAndSecondInstance) {
    server.SetReply(200, "{\"category\":\"draw\",\"dtm\":null,\"dtz\":0,\"moves\":[]}");
    const std::string stalemate = "k7/2Q5/1K6/8/8/8/8/8_b_-_-_0_64";
    EXPECT_EQ(Query(stalemate), 1);
    EXPECT_EQ(platform::FileSize(File()), static_cast<long long>(stalemate.size() + 8));
    bSecondInstance = 1;
    server.SetReply(200, kReply);
    EXPECT_EQ(Query(kFen), 1);
    EXPECT_EQ(platform::FileSize(File()), static_cast<long long>(stalemate.size() + 8));
    TLiChessResult answer;
    EXPECT_FALSE(AppendLiChessCacheRecord(kFen, answer, File()));
}

TEST_F(TablebaseCache, MalformedRecordStopsTheReadAndKeepsTheEarlierOnes) {
    TLiChessResult good;
    ParseTablebaseReply(kReply, good);
    good.m_vMoves.erase(good.m_vMoves.begin() + 1);
    good.m_nMoveCount = 2;
    TLiChessResult bad = good;
    bad.m_nWdl = 2;
    const std::string other = "k7/8/2K5/8/8/8/8/6R1_w_-_-_0_64";
    platform::WriteFileAtomically(
        File(), EncodeLiChessCacheRecord(kFen, good) + EncodeLiChessCacheRecord(other, bad) +
                    EncodeLiChessCacheRecord("k7/8/2K5/8/8/8/8/5R2_w_-_-_0_64", good));
    EXPECT_FALSE(ReadLiChessCacheFile(File(), true));
    ASSERT_EQ(ui.m_Texts.size(), 1u);
    EXPECT_EQ(ui.m_Captions[0], "Error");
    EXPECT_EQ(ui.m_Texts[0], "Error reading file " + File());
    EXPECT_EQ(LiChessCacheEntryCount(), 1u);

    // A short tail and two move counts that differ are damage too.
    const std::string record = EncodeLiChessCacheRecord(kFen, good);
    std::string differing = record;
    differing[2 + std::string(kFen).size() + 4] = 3;
    for (const std::string& bytes :
         {record + record.substr(0, record.size() - 1), differing, std::string(1, '\x05')}) {
        ClearLiChessCache();
        platform::WriteFileAtomically(File(), bytes);
        EXPECT_FALSE(ReadLiChessCacheFile(File(), true));
    }
    // A record of the longest size reads whole.
    TLiChessResult wide;
    wide.m_nWdl = -2;
    wide.m_nMoveCount = 255;
    wide.m_vMoves.assign(255, TLiChessMove{1, 2, 0, 0, 1, 5, 7});
    ClearLiChessCache();
    platform::WriteFileAtomically(File(), EncodeLiChessCacheRecord(std::string(255, 'x'), wide) + record);
    EXPECT_TRUE(ReadLiChessCacheFile(File(), false));
    EXPECT_EQ(LiChessCacheEntryCount(), 2u);
    EXPECT_EQ(EncodeLiChessCacheRecord(std::string(255, 'x'), wide).size(), 2303u);
}

TEST_F(TablebaseCache, RandomDamageNeverReadsOutsideTheData) {
    TLiChessResult good;
    ParseTablebaseReply(kReply, good);
    good.m_vMoves.resize(1);
    good.m_nMoveCount = 1;
    const std::string record = EncodeLiChessCacheRecord(kFen, good);
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string bytes = record + record + record;
        for (int flips = 0; flips < 4; ++flips)
            bytes[random() % bytes.size()] = char(random());
        bytes.resize(random() % (bytes.size() + 1));
        platform::WriteFileAtomically(File(), bytes);
        ReadLiChessCacheFile(File(), round % 2 == 0);
    }
}

TEST_F(TablebaseCache, RepeatedEntryIsReportedWhenAsked) {
    TLiChessResult good;
    ParseTablebaseReply(kReply, good);
    good.m_vMoves.resize(1);
    good.m_nMoveCount = 1;
    const std::string record = EncodeLiChessCacheRecord(kFen, good);
    platform::WriteFileAtomically(File(), record + record);
    WarningOnLichessDataRepetition = 1;
    EXPECT_TRUE(ReadLiChessCacheFile(File(), true));
    WarningOnLichessDataRepetition = 0;
    ASSERT_EQ(ui.m_Texts.size(), 1u);
    EXPECT_EQ(ui.m_Texts[0], std::string("Duplicate entry ") + kFen + "\nwhile reading file " + File() +
                                 "\n\nBoth entries are the same");
}

std::atomic<int> g_nNewAnswers{0};

void CountAnswer(const char*, uint8_t code) {
    if (code == 1) ++g_nNewAnswers;
}

TEST_F(TablebaseCache, LookupThreadAnswersAndIsJoined) {
    TStandaloneBoard board;
    SetUpFen(board, "k7/8/2K5/8/8/8/8/7R w - - 0 1");
    g_nNewAnswers = 0;
    EXPECT_EQ(StartLiChessLookupThread(&board, CountAnswer), 1);
    JoinLiChessLookupThreads();
    EXPECT_EQ(g_nNewAnswers.load(), 1);
    EXPECT_EQ(g_nLiChessLookupSlot.load(), 0u);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(server.Requests()[0].find("_w_-_-_0_64 "), std::string::npos);
    // Eight men: nothing is started.
    SetUpFen(board, "k7/ppppp3/2K5/8/8/8/8/7R w - - 0 1");
    EXPECT_EQ(StartLiChessLookupThread(&board, CountAnswer), 0);
}

std::atomic<int> g_nLastCode{-1};
void RecordCode(const char*, uint8_t code) {
    g_nLastCode = code;
}

TEST_F(TablebaseCache, AProblemsOwnLevelsStartALookupThatEndsAtOnceWhileLookupsAreOff) {
    TStandaloneBoard board;
    SetUpFen(board, "k7/8/2K5/8/8/8/8/7R w - - 0 1");
    LichessLevels = -1;
    EXPECT_EQ(StartLiChessLookupThread(&board, RecordCode), 0);
    TChessProblem problem;
    problem.m_shLichessLevels = 2;
    board.m_pProblem = &problem;
    g_nLastCode = -1;
    EXPECT_EQ(StartLiChessLookupThread(&board, RecordCode), 1);
    JoinLiChessLookupThreads();
    EXPECT_EQ(g_nLastCode.load(), 0);
    EXPECT_EQ(g_nLiChessLookupSlot.load(), 0u);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(LiChessCacheEntryCount(), 0u);
}

// What the window does when an answer comes: read the map from another
// thread (painting, under the display lock, while the lookup thread waits for
// that lock). Each call records whether that read got through within a bound
// instead of hanging; the reading threads are joined after the query.
struct TMapProbe {
    std::vector<std::thread> m_Threads;
    std::vector<uint8_t> m_Codes;
    std::vector<bool> m_MapFree;
};
TMapProbe g_MapProbe;

void ProbeMapFromAnotherThread(const char*, uint8_t code) {
    auto read = std::make_shared<std::promise<void>>();
    std::future<void> done = read->get_future();
    g_MapProbe.m_Threads.emplace_back([read] {
        TStandaloneBoard board;
        SetUpFen(board, "k7/8/2K5/8/8/8/8/7R w - - 0 1");
        TLiChessResult answer;
        FindKnownPositionByFen(board, answer);
        read->set_value();
    });
    g_MapProbe.m_Codes.push_back(code);
    g_MapProbe.m_MapFree.push_back(done.wait_for(std::chrono::seconds(3)) == std::future_status::ready);
}

TEST_F(TablebaseCache, AnswerIsToldWithTheMapFree) {
    g_MapProbe = TMapProbe{};
    auto query = [&](const std::string& fen) {
        EXPECT_TRUE(TryTakeLiChessLookupSlot());
        return QueryTablebaseCached(fen, File(), ProbeMapFromAnotherThread);
    };
    EXPECT_EQ(query(kFen), 1); // new answer
    EXPECT_EQ(query(kFen), 2); // known already
    server.SetReply(404, "<html>no</html>");
    EXPECT_EQ(query("8/8/8/8/8/8/1k6/K7_w_-_-_0_64"), 0); // no answer
    for (std::thread& t : g_MapProbe.m_Threads)
        t.join();
    EXPECT_EQ(g_MapProbe.m_Codes, (std::vector<uint8_t>{1, 2, 0})) << "one call per query";
    EXPECT_EQ(g_MapProbe.m_MapFree, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(g_nLiChessLookupSlot.load(), 0u);
}

} // namespace

}  // namespace online_tablebase_cache_test
