#include "app/console_runner.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "platform/files.h"
#include "platform/text_encoding.h"
#include "problems/collection_file.h"
#include "problems/problem.h"
#include "problems/problem_collection.h"
#include "solver/options.h"
#include "solver/regression.h"
#include "solver/solve_entry.h"
#include "solver/watchdog.h"

namespace {

bool ParseNumber(const std::string& text, int64_t low, int64_t high, int64_t& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    value = v;
    return true;
}

// Puts the process-wide settings a run changes back when it ends.
struct TSettingsRestore {
    uint32_t m_nTimeLimit = g_nSolveTimeLimit.load();
    uint64_t m_nThreads = EngineThreadCount.load();
    ~TSettingsRestore() {
        g_nSolveTimeLimit.store(m_nTimeLimit);
        EngineThreadCount.store(m_nThreads);
    }
};

void Report(bool regression, const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    if (regression) WriteRegressionTestLog(nullptr, text);
}

} // namespace

std::string ConsoleUsage() {
    return "Usage: brenvolt [options] [collection.cp]\n"
           "Solves the problems of a collection file without a window, in ascending id order.\n"
           "  --id N          solve problem N only\n"
           "  --all           find all key moves (sets each problem's AllSolutions option)\n"
           "  --first         stop at the first key move (clears it)\n"
           "  --threads N     default thread count of the problems (1-255; a problem's THREADS wins)\n"
           "  --time-limit S  stop a solve after S seconds\n"
           "  --max-moves N   solve only the problems of at most N moves\n"
           "  --regression    write the result lines to RegressionTest.log (the old log becomes\n"
           "                  RegressionTest.log.BAK) and skip MirrorOnly problems\n"
           "Exits with 1 when a result line reports a failure, 2 for a wrong command line or file.\n";
}

bool ParseConsoleOptions(const std::vector<std::string>& args, TConsoleOptions& o, std::string& error) {
    bool collectionGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto number = [&](int64_t low, int64_t high, int64_t& value) {
            if (i + 1 >= args.size() || !ParseNumber(args[i + 1], low, high, value)) {
                error = "The option " + a + " needs a number from " + std::to_string(low) + " to " +
                        std::to_string(high) + ".";
                return false;
            }
            ++i;
            return true;
        };
        int64_t v = 0;
        if (a == "--help" || a == "-h") {
            o.m_bHelp = true;
        } else if (a == "--id") {
            if (!number(0, 0xFFFFFFFFll, v)) return false;
            o.m_nProblemId = v;
        } else if (a == "--all") {
            o.m_nSolveMode = 2;
        } else if (a == "--first") {
            o.m_nSolveMode = 1;
        } else if (a == "--threads") {
            if (!number(1, 255, v)) return false;
            o.m_nThreads = int(v);
        } else if (a == "--time-limit") {
            if (!number(1, 0xFFFFFFFEll / 1000, v)) return false;
            o.m_nTimeLimit = v;
        } else if (a == "--max-moves") {
            if (!number(1, 300, v)) return false;
            o.m_nMaxMoves = int(v);
        } else if (a == "--regression") {
            o.m_bRegression = true;
        } else if (!a.empty() && a[0] == '-') {
            error = "Unknown option " + a + ".";
            return false;
        } else if (collectionGiven) {
            error = "Only one collection file can be given.";
            return false;
        } else {
            o.m_sCollection = a;
            collectionGiven = true;
        }
    }
    return true;
}

int RunConsole(const TConsoleOptions& o) {
    SetLanguageId(1);
    TProblemCollection collection;
    try {
        LoadProblemFile(o.m_sCollection, collection, false);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    if (collection.m_bLoadIncomplete) {
        std::fprintf(stderr, "%s\n", platform::WideToUtf8(collection.m_sLoadError).c_str());
        return 2;
    }
    if (o.m_nProblemId >= 0 && !collection.m_mapProblems.count(uint32_t(o.m_nProblemId))) {
        std::fprintf(stderr, "No problem %lld in %s.\n", (long long)o.m_nProblemId, o.m_sCollection.c_str());
        return 2;
    }

    TSettingsRestore restore;
    EngineThreadCount.store(uint64_t(o.m_nThreads));
    g_nSolveTimeLimit.store(o.m_nTimeLimit < 0 ? kNoSolveTimeLimit : uint32_t(o.m_nTimeLimit));
    if (o.m_bRegression) {
        platform::RemoveFile(RegressionLogBackupPath());
        RotateRegressionTestLog();
    }

    bool failed = false;
    for (auto& [id, owned] : collection.m_mapProblems) {
        TChessProblem* problem = owned.get();
        if (o.m_nProblemId >= 0 && id != uint32_t(o.m_nProblemId)) continue;
        if (problem->m_nType != 1) continue; // directmates only
        if (o.m_nMaxMoves > 0 && problem->m_nPlies > 2 * o.m_nMaxMoves - 1) continue;
        if (o.m_bRegression && (problem->GetOptionFlags() & OPT_MIRRORONLY)) continue;
        if (o.m_nSolveMode == 2) problem->m_nOptions |= OPT_ALLSOLUTIONS;
        if (o.m_nSolveMode == 1) problem->m_nOptions &= uint16_t(~OPT_ALLSOLUTIONS);
        problem->m_bMirrorRun = 0;
        uint8_t timedOut = 0;
        try {
            SolveProblem(problem, nullptr, nullptr, 0, nullptr, nullptr, 0, o.m_bRegression ? 1 : 0, nullptr,
                         &timedOut);
        } catch (const std::exception& e) {
            Report(o.m_bRegression, "Test #" + std::to_string(id) + " M0 error: " + e.what() + "\n");
            failed = true;
            continue;
        }
        const std::string line = LastResultLine();
        if (o.m_bRegression) Report(false, line);
        if (IsFailedResultLine(line)) failed = true;
        if (timedOut && o.m_bRegression)
            Report(true, "Solving time limit hit: " + std::to_string(g_nSolveTimeLimit.load()) + " seconds\n");
    }
    return failed ? 1 : 0;
}

int ConsoleMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    TConsoleOptions options;
    std::string error;
    if (!ParseConsoleOptions(args, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), ConsoleUsage().c_str());
        return 2;
    }
    if (options.m_bHelp) {
        std::fputs(ConsoleUsage().c_str(), stdout);
        return 0;
    }
    return RunConsole(options);
}
