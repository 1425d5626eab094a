#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "app/shell/command_dispatch.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/problem_view.h"
#include "app/shell/window_layout.h"
#include "app/shell/window_state.h"
#include "app/solve/played/played_gate.h"
#include "app/solve/solve_control.h"
#include "app/window/bitmaps.h"
#include "app/window/painting.h"
#include "chess/board/board.h"
#include "chess/movegen/make_move.h"
#include "chess/notation/move.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "problems/problem.h"
#include "services/options.h"
#include "support/offscreen_application.h"
#include "support/register_store.h"
#include "support/search_fixture.h"
#include "support/solve_window_fixture.h"

namespace app_window_board_lock_test {

// The moves the position-details panel listed in one paint of the window.
size_t PaintListedMoves() {
    QImage image(shell::kClientWidth, shell::kClientHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    window::TPaintedRects rects;
    window::PaintMainWindow(painter, rects);
    return shell::g_PaintedTargets.m_ListedMoves.size();
}

// The analysis thread's first repaint request holds it there until the test
// has painted.
std::thread::id g_TestThread;
std::promise<void> g_Reached;
std::shared_future<void> g_Release;
std::atomic<bool> g_bHeld{false};
// The board lock as the analysis's first repaint after its reply stands on
// the board saw it (255 none seen).
std::atomic<TChessboard*> g_pAnalysed{nullptr};
std::atomic<int> g_nLockAfterReply{255};
void HoldTheAnalysis() {
    if (std::this_thread::get_id() == g_TestThread) return;
    const TChessboard* shown = shell::GetShownBoard();
    if (shown && shown->m_pPrev == g_pAnalysed.load() && g_nLockAfterReply.load() == 255)
        g_nLockAfterReply = solve::g_bBoardLock.load();
    if (g_bHeld.exchange(true)) return;
    g_Reached.set_value();
    g_Release.wait();
}

struct BoardLockTest : SolveWindowTest {
    void SetUp() override {
        OffscreenApplication();
        ASSERT_TRUE(window::LoadBoardBitmaps(QString::fromUtf8(BRENVOLT_SOURCE_DIR "/assets")));
        SolveWindowTest::SetUp();
    }
    void TearDown() override {
        solve::WaitForSolveThreads();
        shell::SetRepaintHook(nullptr);
        shell::g_bDetailsTabSelected = false;
        shell::g_bStartupDone = false;
        SolveWindowTest::TearDown();
    }
};

// Black's best defence is asked for in a position the endgame tables cover,
// with the position details on the screen: while the analysis works on the
// shown board the window tries no moves on it (both would play them on the
// same node stack), and it lists them again once the reply is played. Also
// when the analysis waited for its turn behind a played-position solve of
// another problem, whose end let the board lock go.
TEST_F(BoardLockTest, TheDetailsPanelLeavesTheBoardToTheBestDefenceAnalysis) {
    TRegisterFolder folder;
    TGlobalRegister queen(2); // king and queen against king
    WriteBytes(queen.GetRegisterFileName(0, false, false),
               PlainRegisterData(queen.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, 5));
    OpenFolderFile("one.cp", "UTF-8\n\n\n1 #3\n{\n\tFEN: 8/8/8/4k3/8/8/8/3Q3K\n}\n");
    shell::g_bStartupDone = true;
    shell::bSetupMode = false;
    TChessProblem* problem = shell::CurrentProblem();
    ASSERT_NE(problem, nullptr);
    problem->EnsureSearchData();
    g_TestThread = std::this_thread::get_id();
    for (bool behindPlayedSolve : {false, true}) {
        SCOPED_TRACE(behindPlayedSolve ? "behind a played-position solve" : "at once");
        TChessboard& start = *problem->GetStartBoard();
        TChessboard& played = ChildOnNextRecord(start);
        TMove move = MoveFromUci("d1d2");
        ASSERT_TRUE(MakeWhiteMove(played, move));
        shell::ShowProblemPosition(&played, false, true);
        shell::g_bDetailsTabSelected = true;
        ASSERT_GT(PaintListedMoves(), 0u);

        g_Reached = std::promise<void>();
        std::promise<void> release;
        g_Release = release.get_future().share();
        g_bHeld = false;
        g_pAnalysed = &played;
        g_nLockAfterReply = 255;
        shell::SetRepaintHook(&HoldTheAnalysis);
        {
            std::optional<solve::played::TPlayedSearchTurn> otherSolve;
            if (behindPlayedSolve) otherSolve.emplace(solve::played::TPlayedSearchKind::PlayedPosition);
            shell::DispatchCommand(152);
            if (behindPlayedSolve) {
                while (solve::g_bBoardLock.load() == 0)
                    std::this_thread::yield();
                solve::g_bBoardLock = 0; // the other problem's solve ends
            }
        }
        const bool reached =
            g_Reached.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        const size_t during = reached ? PaintListedMoves() : 0;
        release.set_value();
        solve::WaitForSolveThreads();
        shell::SetRepaintHook(nullptr);
        ASSERT_TRUE(reached);
        EXPECT_EQ(during, 0u);
        EXPECT_EQ(solve::g_bBoardLock.load(), 0);
        // The reply was played; the window evaluates White's moves after it.
        ASSERT_EQ(shell::GetShownBoard()->m_pPrev, &played);
        EXPECT_GT(PaintListedMoves(), 0u);
        // The board is the window's again as soon as the reply stands on it,
        // while the reply's highlight still shows.
        EXPECT_EQ(g_nLockAfterReply.load(), 0);
    }
    UnloadRegisterParts(false);
}

} // namespace app_window_board_lock_test
