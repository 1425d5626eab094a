// The heuristics dialog's procedure and the request of a running solve.
//
// The request comes on a solving thread. Unlike a dialog run on that thread
// with its own message loop, the dialog is shown by the window thread while
// the solving thread waits for its answer (a blocking round trip through the
// dialog runner); the dialog lock, the solve's confirmed snapshot and the
// waiting time left out of the solve behave as for a dialog of its own.
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "app/dialogs/heuristics_dialog.h"
#include "app/dialogs/small_dialogs.h"
#include "app/shell/command_dispatch.h"
#include "app/shell/progress_state.h"
#include "app/solve/solve_control.h"
#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "problems/board_snapshot.h"
#include "problems/problem.h"
#include "solver/root/preanalysis.h"
#include "solver/threads/watchdog.h"

namespace dialogs {

std::atomic<uint64_t> g_qwExcludedWaitingMs{0};

namespace {

std::atomic<uint8_t> g_bHeuristicsDialogLock{0};
std::mutex g_HeuristicsSnapshotLock;
TBoardSnapshot g_LastConfirmedHeuristics{};
TBoardSnapshot g_SolveHeuristicsSnapshot{};
bool g_bSolveSnapshotValid = false;

} // namespace

TDialogModel MakeHeuristicsDialog(const THeuristicsRequest& request) {
    TDialogModel model;
    LayOutHeuristicsDialogFor(model);
    auto start = std::make_shared<uint32_t>(0);
    model.m_OnInit = [request, start](TDialogModel& m) {
        *start = uint32_t(platform::TickCount64());
        if (TChessProblem* problem = request.m_pNode->m_pProblem) problem->m_bHeuristicsDialogOpen.store(1);
        InitHeuristicsDialog(m, request);
    };
    model.m_OnCommand = [request, start](TDialogModel& m, int id) {
        TChessboard& node = *request.m_pNode;
        TChessProblem* problem = node.m_pProblem;
        auto PublishTime = [&] {
            g_qwHeuristicsDialogMs.exchange(uint64_t(uint32_t(platform::TickCount64()) - *start));
        };
        if (id == 1) {
            PublishTime();
            if (problem) problem->m_bHeuristicsDialogOpen.store(0);
            if (ReadHeuristicsDialog(node, m)) m.End(kDialogOk);
        } else if (id == 2) {
            PublishTime();
            m.End(kDialogCancel);
            if (problem) problem->m_bHeuristicsDialogOpen.store(0);
        } else if (id == 1255) {
            OpenSortIndicationsDialog(&node);
        } else if (id == 1256) {
            if (!ReadHeuristicsDialog(node, m)) return;
            const std::string text =
                node.m_nHeuristics == 0 ? std::string("No heuristics selected.") : HeuristicsPassSummary(node, request);
            platform::ShowMessageBox(InformationCaption(), text, platform::MessageKind::Information);
        }
    };
    return model;
}

void ResetSolveHeuristicsSnapshot() {
    std::lock_guard<std::mutex> lock(g_HeuristicsSnapshotLock);
    g_bSolveSnapshotValid = false;
    g_qwExcludedWaitingMs.store(0);
}

int AskForHeuristicsDuringSolving(TChessboard* node, int count, TMove* moves) {
    // One dialog at a time: later requests wait and then, within the same
    // solve, find the confirmed choice.
    while (g_bHeuristicsDialogLock.exchange(1) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    {
        std::lock_guard<std::mutex> lock(g_HeuristicsSnapshotLock);
        if (g_bSolveSnapshotValid) {
            RestoreBoardSnapshot(g_SolveHeuristicsSnapshot, node);
            g_bHeuristicsDialogLock.store(0);
            return kDialogOk;
        }
    }
    TChessProblem* problem = node->m_pProblem;
    std::optional<solve::TQuestionClockPause> pause(problem); // the clock stands while the user chooses
    THeuristicsRequest request;
    request.m_pNode = node;
    request.m_nMoveCount = uint8_t(count);
    request.m_pMoves = moves;
    const uint64_t started = platform::TickCount64();
    TDialogModel model = MakeHeuristicsDialog(request);
    const int result = RunDialog(model);
    g_qwExcludedWaitingMs.fetch_add(platform::TickCount64() - started);
    if (problem) problem->m_bHeuristicsDialogOpen.store(0);
    if (result == kDialogOk) {
        std::lock_guard<std::mutex> lock(g_HeuristicsSnapshotLock);
        SaveBoardSnapshot(g_LastConfirmedHeuristics, node, problem ? problem->m_bFromPlayedPosition : 0);
        g_SolveHeuristicsSnapshot = g_LastConfirmedHeuristics;
        g_bSolveSnapshotValid = true;
    }
    g_bHeuristicsDialogLock.store(0);
    pause.reset();
    return result;
}

void InstallHeuristicsRequest(TChessProblem& problem) { problem.m_pfnOnPreanalysis = &AskForHeuristicsDuringSolving; }

void RequestHeuristicsForNextSolve() { g_bAskForHeuristicsOnce.store(1); }

} // namespace dialogs
