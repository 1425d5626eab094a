#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "app/shell/problem_view.h"
#include "app/shell/window_state.h"
#include "online/lookup_slot.h"
#include "online/tablebase_cache.h"
#include "services/options.h"
#include "support/movegen_reference.h"
#include "support/temp_dir.h"

namespace app_shell_problem_view_test {

// No server is set, so nothing is sent anywhere.
struct ProblemView : ::testing::Test {
    TempDir dir;
    int16_t savedLevels = LichessLevels.load();
    ProblemView() {
        LichessLevels = 1;
        SetLiChessCacheFolder(dir.Path());
        SetTablebaseServer(TServerSetting{});
        ClearLiChessCache();
    }
    ~ProblemView() override {
        JoinLiChessLookupThreads();
        ClearLiChessCache();
        SetLiChessCacheFolder("./SavedTmpSyzygyData/");
        LichessLevels = savedLevels;
    }
};

// The window's answer callback meets the painting of the window: painting
// holds the display lock and reads the answer cache, while the lookup thread
// tells the window of an answer, which needs the display lock. Neither may
// wait for the other.
TEST_F(ProblemView, TablebaseAnswerWhilePaintingLeavesTheCacheFree) {
    TStandaloneBoard board;
    SetUpFen(board, "k7/8/2K5/8/8/8/8/7R w - - 0 1");

    // The first lookup finds no server and leaves its placeholder, so the
    // next one is told "already known" at once.
    ASSERT_TRUE(TryTakeLiChessLookupSlot());
    EXPECT_EQ(QueryTablebaseCached("k7/8/2K5/8/8/8/8/7R w - - 0 64", dir.File("root.lichess"), nullptr), 0);

    std::future<bool> read;
    {
        std::lock_guard<std::recursive_mutex> painting(shell::DisplayLock);
        ASSERT_EQ(StartLiChessLookupThread(&board, &shell::OnTablebaseAnswer), 1);
        // Time for the lookup to reach the callback and wait for the display lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        read = std::async(std::launch::async, [&board] {
            TLiChessResult answer;
            return FindKnownPositionByFen(board, answer);
        });
        EXPECT_EQ(read.wait_for(std::chrono::seconds(3)), std::future_status::ready)
            << "the lookup thread holds the cache while it waits for the window";
    }
    JoinLiChessLookupThreads();
    EXPECT_TRUE(read.get());
    EXPECT_EQ(g_nLiChessLookupSlot.load(), 0u);
}

} // namespace app_shell_problem_view_test
