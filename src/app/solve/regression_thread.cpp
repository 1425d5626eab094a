#include "app/solve/regression_thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/window_state.h"
#include "app/solve/full_solve.h"
#include "app/solve/result_texts.h"
#include "app/solve/solve_control.h"
#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "globalreg/store/register_list.h"
#include "online/tablebase_answer.h"
#include "online/tablebase_cache.h"
#include "platform/prompt.h"
#include "platform/threads.h"
#include "problems/problem.h"
#include "problems/transforms.h"
#include "services/options.h"
#include "solver/regression.h"
#include "solver/root/global_root_probe.h"
#include "solver/solve_entry.h"
#include "solver/threads/watchdog.h"

namespace solve {

namespace {

std::mutex g_csRegressionThread;
platform::Thread g_RegressionThread;

struct TRegressionArgs {
    bool m_bMirror;
    bool m_bQuick;
};

uint32_t RegressionThreadEntry(void* arg) {
    const TRegressionArgs args = *static_cast<TRegressionArgs*>(arg);
    delete static_cast<TRegressionArgs*>(arg);
    RegressionTestThreadProc(args.m_bMirror, args.m_bQuick);
    return 0;
}

bool RegressionGoesOn() { return shell::g_bRegressionRunning.load(); }

// Nothing that the test started runs any more.
bool SolvesIdle() {
    return g_nFullSolvesRunning.load() == 0 && g_nBestDefenceAnalyses.load() == 0 &&
           g_nPlayedPositionSolves.load() == 0 && g_nAnimationCounter.load() == 0 && !IsAnyProblemInSolvingSet();
}

// Brings the problem back to its start position with an empty redo list.
void TakeBackEveryMove(TChessProblem& problem) {
    for (int guard = 0; guard < 1200; ++guard) {
        const TChessboard* shown = shell::GetShownBoard();
        if (!shown || shown == problem.GetStartBoard() || shell::CurrentProblemId.load() != problem.m_nId) break;
        shell::TakeBackMove(false, true);
        if (shell::GetShownBoard() == shown) break; // nothing could be taken back
    }
    shell::ClearRedoList(int(problem.m_nId));
}

TMove MirrorAnswerMove(TMove move) {
    move.from = uint8_t(SquareOf(7 - FileOf(move.from), RankOf(move.from)));
    move.to = uint8_t(SquareOf(7 - FileOf(move.to), RankOf(move.to)));
    return move;
}

// The mirrored state of a problem in the second pass, put back whatever happens.
class TMirroredProblem {
  public:
    explicit TMirroredProblem(TChessProblem& problem) : m_Problem(problem) {
        // The window paints the shown start board and the description meanwhile, under this lock.
        std::lock_guard<std::recursive_mutex> display(shell::DisplayLock);
        m_sDescription = problem.m_sDescription;
        m_Answer = problem.m_vAnswer;
        if (TProblemVariant* main = problem.FindMainVariant()) {
            m_bHadMain = true;
            m_Main = *main;
        }
        MirrorBoard(*problem.GetStartBoard());
        m_bBoardMirrored = true;
        for (TMove& move : problem.m_vAnswer.m_vMoves) move = MirrorAnswerMove(move);
        if (TProblemVariant* main = problem.FindMainVariant()) MirrorVariant(*main);
        problem.m_bMirrored = 1;
        problem.m_sDescription = L"Mirror: " + m_sDescription;
    }
    ~TMirroredProblem() {
        std::lock_guard<std::recursive_mutex> display(shell::DisplayLock);
        try {
            if (m_bHadMain)
                if (TProblemVariant* main = m_Problem.FindMainVariant()) *main = m_Main;
            if (m_bBoardMirrored) MirrorBoard(*m_Problem.GetStartBoard());
        } catch (...) {
        }
        m_Problem.m_vAnswer = m_Answer;
        m_Problem.m_sDescription = m_sDescription;
        m_Problem.m_bMirrored = 0;
    }
    TMirroredProblem(const TMirroredProblem&) = delete;
    TMirroredProblem& operator=(const TMirroredProblem&) = delete;

  private:
    TChessProblem& m_Problem;
    std::wstring m_sDescription;
    TMoveList m_Answer;
    bool m_bHadMain = false;
    TProblemVariant m_Main;
    bool m_bBoardMirrored = false;
};

void WaitUntilSolvesIdle() {
    while (!SolvesIdle()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

std::atomic<TVariantStepStarter> g_pfnVariantStepStarter{nullptr};

// A first look after 50 ms, then every 15 ms.
template <class Done> void PollUntil(Done done) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    while (!done())
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
}

enum class TVariantStep : uint8_t { Agreed, Differed, NothingPlayed };

// One step of the variant check: the analysis of the side to move in the
// shown position (Black's best defence or White's continuation) is started
// and the move it plays compared with the variant's.
TVariantStep CheckVariantStep(TChessProblem& problem, const TMove& expected, bool blackStep) {
    TChessboard* before = shell::GetShownBoard();
    if (TVariantStepStarter starter = g_pfnVariantStepStarter.load())
        starter((problem.m_nOptions & OPT_ALLSOLUTIONS) != 0);
    else
        StartSolvingThread((problem.m_nOptions & OPT_ALLSOLUTIONS) != 0);
    // The side to move picks the analysis, not the step: a best-defence step
    // of GUICHECKBESTDEFENCE on White's turn starts the solve from the played
    // position, which leaves the solving set before it plays its move.
    PollUntil([&] {
        return g_nBestDefenceAnalyses.load() == 0 && g_nPlayedPositionSolves.load() == 0 &&
               g_nAnimationCounter.load() == 0 && !IsProblemSolving(int32_t(problem.m_nId), false);
    });
    const TChessboard* after = shell::GetShownBoard();
    const bool played = after && after != before && after->m_pPrev == before;
    if (played && IsSameMove(after->m_LastMove, expected)) return TVariantStep::Agreed;
    if (RegressionGoesOn())
        WriteRegressionTestLog(
            &problem, std::string("Failed: ") + "Error in " + (blackStep ? "best defence" : "auxMate") +
                          ":\n\nexpected " + MoveTextFrom(*before, expected) + "\nfound " +
                          MoveTextFrom(*before, played ? after->m_LastMove : TMove{}) + "\n");
    return played ? TVariantStep::Differed : TVariantStep::NothingPlayed;
}

// The main variant replayed against the engine: at each Black turn the
// best-defence analysis, with GUICHECK also at each White turn the solve from
// the played position, for the first 2n - 1 plies after the key (n the check
// depth). A step that finds no move played on the board is skipped; one
// whose analysis plays nothing ends the check, for the sides no longer
// match the variant.
void CheckMainVariant(TChessProblem& problem, const TProblemVariant& variant) {
    const int limit = 2 * std::max<int>(1, problem.m_shGuiCheckDepth) - 1;
    const size_t size = variant.m_vMoves.size();
    auto moveOnBoard = [&] {
        const TChessboard* shown = shell::GetShownBoard();
        return shown && shown != problem.GetStartBoard() && shell::CurrentProblemId.load() == problem.m_nId;
    };
    size_t j = 0;
    while ((problem.m_nOptions & (OPT_GUICHECK | OPT_GUICHECKBESTDEFENCE)) && int(j) <= limit) {
        ++j;
        if (j < size && RegressionGoesOn()) {
            PollUntil([] { return g_nFullSolvesRunning.load() == 0 && g_nAnimationCounter.load() == 0; });
            if (moveOnBoard() && RegressionGoesOn() &&
                CheckVariantStep(problem, variant.m_vMoves[j].m_Move, true) == TVariantStep::NothingPlayed)
                return;
        }
        if (!(problem.m_nOptions & OPT_GUICHECK)) continue;
        if (int(j) <= limit) ++j;
        if (j < size && RegressionGoesOn() && moveOnBoard() &&
            CheckVariantStep(problem, variant.m_vMoves[j].m_Move, false) == TVariantStep::NothingPlayed)
            return;
    }
}

void RunRegressionPass(TChessProblem& problem, int pass) {
    if (!RegressionGoesOn()) return;
    const uint16_t options = problem.m_nOptions;
    if (pass == 1 && (options & OPT_NOMIRROR)) return;
    if (pass == 0 && (options & OPT_MIRRORONLY)) return;
    shell::GoToProblem(int32_t(problem.m_nId), true, true, true);
    if (shell::CurrentProblemId.load() != problem.m_nId) return;
    TakeBackEveryMove(problem);
    {
        std::unique_ptr<TMirroredProblem> mirrored;
        if (pass == 1) mirrored = std::make_unique<TMirroredProblem>(problem);
        problem.m_bMirrorRun = uint8_t(pass == 1);
        StartSolvingThread((problem.m_nOptions & OPT_ALLSOLUTIONS) != 0);
        if (problem.m_nOptions & (OPT_GUICHECK | OPT_GUICHECKBESTDEFENCE))
            if (const TProblemVariant* main = problem.FindMainVariant(); main && RegressionGoesOn())
                CheckMainVariant(problem, *main);
        WaitUntilSolvesIdle();
        TakeBackEveryMove(problem);
        problem.m_bMirrorRun = 0;
    }
    problem.m_TempRegister.Clear(0);
    UnloadRegisterParts(true);
}

// The test of one problem: its requirements, then its passes.
void RegressionTestProblem(TChessProblem& problem, bool mirror) {
    if (!problem.RequiresSatisfied()) {
        WriteRegressionTestLog(&problem, "Requires clause not satisfied\n");
        return;
    }
    if ((problem.m_nOptions & OPT_ALLSOLUTIONS) && !problem.AllSolutionsRequiresSatisfied()) {
        WriteRegressionTestLog(&problem, "AllSolutionsRequires clause not satisfied\n");
        problem.m_nOptions &= uint16_t(~OPT_ALLSOLUTIONS);
    }
    if (problem.m_nOptions & (OPT_REQUIRESSYZYGY | OPT_ALLSOLUTIONSREQUIRESSYZYGY)) {
        shell::GoToProblem(int32_t(problem.m_nId), true, true, true);
        TakeBackEveryMove(problem);
        if (!TablebaseRequirementMet(problem)) {
            if (problem.m_nOptions & OPT_REQUIRESSYZYGY) {
                WriteRegressionTestLog(&problem, "RequiresSyzygy not satisfied\n");
                return;
            }
            WriteRegressionTestLog(&problem, "AllSolutionsRequiresSyzygy not satisfied\n");
            problem.m_nOptions &= uint16_t(~OPT_ALLSOLUTIONS);
        }
    }
    RunRegressionPass(problem, 0);
    if (mirror) RunRegressionPass(problem, 1);
}

} // namespace

void SetVariantStepStarter(TVariantStepStarter starter) {
    g_pfnVariantStepStarter.store(starter);
}

bool TablebaseRequirementMet(TChessProblem& problem) {
    if (LichessLevels.load() <= 0 && problem.m_shLichessLevels <= 0) return true;
    TChessboard* start = problem.GetStartBoard();
    if (!start) return true;
    {
        // Answered locally: a loaded global register holds the position (the use ends at once).
        TGlobalRegisterUse use = ProbeRootInGlobalRegister(start, TRootProbeForm::B);
        if (use) return true;
    }
    int pieces = 0;
    for (uint8_t square : start->m_aBoard) pieces += square != 0;
    if (pieces > 7) return true;
    while (PendingLookupCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    TLiChessResult answer;
    return FindKnownPositionByFen(*start, answer) && answer.m_nDtm != kTablebaseDtmUnknown;
}

void RegressionTestThreadProc(bool mirror, bool quick) {
    TSolvingThreadScope solvingThread;
    const bool savedActive = shell::g_bRegressionThreadActive.exchange(true);
    const uint32_t savedLimit = g_nSolveTimeLimit.load();
    if (quick) g_nSolveTimeLimit = 64;
    try {
        int64_t last = -1;
        while (RegressionGoesOn()) {
            TChessProblem* problem = nullptr;
            {
                // The window enters problems meanwhile, under this lock.
                TProblemCollection& collection = shell::OpenCollection();
                std::lock_guard<std::mutex> lock(collection.m_csLock);
                auto it = last < 0 ? collection.m_mapProblems.begin()
                                   : collection.m_mapProblems.upper_bound(uint32_t(last));
                if (it == collection.m_mapProblems.end()) break;
                last = it->first;
                problem = it->second.get();
            }
            RegressionTestProblem(*problem, mirror);
        }
    } catch (...) {
        // A failure ends the test; the solves it started are waited for.
        WriteRegressionTestLog(nullptr, "Regression test ended by an error: " + CurrentExceptionText() + "\n");
        WaitUntilSolvesIdle();
    }
    // The next run in this folder, of any process, may rotate the log again.
    ReleaseRegressionTestLog();
    shell::g_bRegressionRunning = false;
    shell::RefreshUI();
    shell::RequestRepaint();
    g_nSolveTimeLimit = savedLimit;
    shell::g_bRegressionThreadActive = savedActive;
}

bool StartRegressionTestThread(bool mirror, bool quick) {
    WaitForRegressionThread();
    auto* args = new TRegressionArgs{mirror, quick};
    platform::Thread thread = platform::Thread::Start(RegressionThreadEntry, args, (size_t(1) << 20) * platform::kSanitizerStackFactor,
                                                      platform::kPriorityNormal);
    if (!thread.Valid()) {
        delete args;
        return false;
    }
    std::lock_guard<std::mutex> lock(g_csRegressionThread);
    g_RegressionThread = thread;
    return true;
}

void WaitForRegressionThread() {
    platform::Thread thread;
    {
        std::lock_guard<std::mutex> lock(g_csRegressionThread);
        thread = g_RegressionThread;
        g_RegressionThread.Reset();
    }
    while (thread.Valid() && !thread.Wait(10)) platform::Ui().PumpMessages();
}

} // namespace solve
