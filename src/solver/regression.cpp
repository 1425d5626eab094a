#include "solver/regression.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "chess/board/board.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "globalreg/solve_records.h"
#include "problems/problem.h"
#include "problems/variant_text.h"
#include "solver/driver_utilities.h"

namespace {

std::string g_sLogDirectory; // empty: the current folder
constexpr const char* kTimeLimitHit = "time limit hit";
constexpr const char* kStopped = "stopped";
// Set when a line could not be written since the run began (or the log's
// folder was set): the run's results are lost.
std::atomic<bool> g_bOpenFailureReported{false};

// The log could not be opened, or (opened) a line could not be written to
// it; `error` is the errno of the failure.
void ReportLogLost(const std::string& path, bool opened, int error) {
    if (g_bOpenFailureReported.exchange(true)) return;
    const std::string name = platform::EscapeFileName(path);
    if (opened)
        std::fprintf(stderr, "Cannot write to %s (%s): result lines are lost.\n", name.c_str(),
                     std::strerror(error));
    else
        std::fprintf(stderr, "Cannot open %s for appending: result lines are lost.\n", name.c_str());
}

// This process's hold on the log while its regression run goes on: a shared
// lock of the run lock file, which tells a run that starts beside it not to
// rotate the lines of this one away.
platform::FileLock& RunHold() {
    static platform::FileLock hold;
    return hold;
}


// The key moves in the long form, the piece and capture taken from the start position.
std::string KeyMovesText(const TMoveList& keys, const TChessboard& start) {
    if (keys.empty()) return "No solution";
    std::string text;
    for (const TMove& m : keys) {
        if (!text.empty()) text += ", ";
        const uint8_t piece = m.from < 64 ? start.m_aBoard[m.from] : 0;
        bool capture = m.to < 64 && IsBlackPiece(start.m_aBoard[m.to]);
        if (piece == WP && FileOf(m.from) != FileOf(m.to)) capture = true;
        text += MoveToString(m, piece, capture);
    }
    return text;
}

std::string Format(const char* format, const std::string& mode, uint32_t id, int mirror) {
    char head[64];
    std::snprintf(head, sizeof head, format, int(id), mirror);
    return "[" + mode + "] " + head;
}

} // namespace

std::string GetExpectedSortWhiteMovesError(TChessProblem& problem) {
    size_t i = 0;
    for (TMove& m : problem.m_vExpectedSortWhiteMoves.m_vMoves) {
        ++i;
        if (m.from >= 64 || m.to >= 64) {
            m.from = uint8_t(m.from - 64);
            m.to = uint8_t(m.to - 64);
            return "ExpectedSortWhiteMoves failed: move " + std::to_string(i);
        }
    }
    return {};
}

std::string ComposeResultLine(TChessProblem& problem, const TResultLineInput& in) {
    static const TMoveList kEmpty;
    const TMoveList& keys = in.m_pKeys ? *in.m_pKeys : kEmpty;
    const std::string mode = FormatSolutionModeText(problem.m_nSolveMode, problem.m_nBoardThreads);
    const uint32_t id = problem.m_nId;
    const int m = in.m_nMirror;
    const std::string ms = std::to_string(in.m_nMilliseconds);
    const int options = problem.GetOptionFlags();

    std::string error;
    if (options & OPT_EXPECTEDSORTWHITEMOVES) error = GetExpectedSortWhiteMovesError(problem);
    if (!error.empty()) return Format("Test #%d M%d failed: ", mode, id, m) + error + "\n";
    if (in.m_nCut != TSolveCut::None) {
        const bool test = (options & (OPT_ANSWER | OPT_EXPECTEDSORTWHITEMOVESONLY)) || in.m_bHasMainVariant;
        const char* why = in.m_nCut == TSolveCut::TimeLimit ? kTimeLimitHit : kStopped;
        const std::string found = keys.empty() ? "none" : KeyMovesText(keys, *problem.GetStartBoard());
        return Format(test ? "Test #%d M%d " : "Prob.#%d M%d ", mode, id, m) + why + " (" + ms +
               " msec), key moves found so far: " + found + ".\n";
    }
    if (options & OPT_EXPECTEDSORTWHITEMOVESONLY)
        return Format("Test #%d M%d ok (", mode, id, m) + ms + " msec) - ExpectedSortWhiteMovesOnly.\n";
    const bool hasAnswer = (options & OPT_ANSWER) != 0;
    if (hasAnswer || in.m_bHasMainVariant) {
        bool passed;
        if (hasAnswer)
            passed = IsSameMoveSet(keys, problem.m_vAnswer);
        else
            passed = !in.m_pMainVariantFirst || (keys.size() == 1 && IsSameMove(keys[0], *in.m_pMainVariantFirst));
        if (passed) return Format("Test #%d M%d ok (", mode, id, m) + ms + " msec).\n";
        return Format("Test #%d M%d failed:\n\tfound:\n", mode, id, m) + MoveListText(keys.m_vMoves, true, nullptr) + "\tshould be:\n" +
               MoveListText((hasAnswer ? problem.m_vAnswer : kEmpty).m_vMoves, true, nullptr);
    }
    return Format("Prob.#%d M%d ", mode, id, m) + KeyMovesText(keys, *problem.GetStartBoard()) + " (" + ms +
           " msec).\n";
}

bool IsCutShortResultLine(const std::string& line) {
    const size_t close = line.find("] ");
    if (close == std::string::npos) return false;
    const size_t newline = line.find('\n', close);
    for (const char* why : {kTimeLimitHit, kStopped}) {
        const size_t at = line.find(std::string(" M0 ") + why, close);
        const size_t at1 = line.find(std::string(" M1 ") + why, close);
        if ((at != std::string::npos && at < newline) || (at1 != std::string::npos && at1 < newline)) return true;
    }
    return false;
}

bool IsFailedResultLine(const std::string& line) {
    const size_t close = line.find("] Test #");
    if (close == std::string::npos) return false;
    const size_t failed = line.find(" failed:", close);
    const size_t newline = line.find('\n', close);
    return failed != std::string::npos && failed < newline;
}

void SetRegressionLogDirectory(const std::string& directory) {
    std::lock_guard lock(RegressionLogLock());
    RunHold().Unlock();
    g_sLogDirectory = directory;
    g_bOpenFailureReported = false;
}

std::string RegressionLogPath() {
    return g_sLogDirectory.empty() ? "RegressionTest.log" : g_sLogDirectory + "/RegressionTest.log";
}

std::string RegressionLogBackupPath() { return RegressionLogPath() + ".BAK"; }

std::string RegressionRunLockPath() { return RegressionLogPath() + ".lock"; }

std::mutex& RegressionLogLock() {
    static std::mutex lock;
    return lock;
}

void WriteRegressionTestLog(TChessProblem*, const std::string& text) {
    std::lock_guard lock(RegressionLogLock());
    const std::string path = RegressionLogPath();
    // The log's own lock keeps the lines of other processes and a rotation apart.
    platform::FileLock log;
    if (!log.Lock(path, true, true)) {
        ReportLogLost(path, false, errno);
        return;
    }
    errno = 0;
    if (!log.Append(text)) ReportLogLost(path, true, errno ? errno : EIO);
}

bool RegressionTestLogLost() { return g_bOpenFailureReported.load(); }

std::string TimeLimitHitLine(uint32_t seconds) {
    return "Solving time limit hit: " + std::to_string(seconds) + " seconds\n";
}

bool RotateRegressionTestLog() {
    std::lock_guard lock(RegressionLogLock());
    const std::string path = RegressionLogPath();
    // A new run of this process: the one before it has ended.
    RunHold().Unlock();
    g_bOpenFailureReported = false;
    // Under the log's lock no line is written and no other run starts.
    platform::FileLock log;
    if (!log.Lock(path, true, true)) {
        ReportLogLost(path, false, errno);
        return false;
    }
    platform::FileLock runs;
    const bool alone = runs.Lock(RegressionRunLockPath(), true, false);
    runs.Unlock();
    RunHold().Lock(RegressionRunLockPath(), false, false);
    // Another run that goes on keeps its lines, and the backup the lines before
    // it: this run appends to its log. An empty log has nothing to keep.
    if (!alone || log.Size() == 0) return true;
    static const uint32_t kWaits[4] = {0, 0, 100, 200};
    int error = 0;
    for (uint32_t wait : kWaits) {
        if (wait) platform::SleepMs(wait);
        platform::RemoveFile(RegressionLogBackupPath());
        errno = 0;
        if (std::rename(path.c_str(), RegressionLogBackupPath().c_str()) == 0) return true;
        error = errno;
    }
    // Appended to, the old lines would stand above this run's as if they were its own.
    std::fprintf(stderr, "Cannot rename %s to %s (%s): the lines of the last run stay in the log.\n",
                 platform::EscapeFileName(path).c_str(),
                 platform::EscapeFileName(RegressionLogBackupPath()).c_str(),
                 std::strerror(error ? error : EIO));
    return false;
}

void ReleaseRegressionTestLog() {
    std::lock_guard lock(RegressionLogLock());
    RunHold().Unlock();
}
