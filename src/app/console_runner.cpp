#include "app/console_runner.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "problems/collection_file.h"
#include "problems/entry_parser.h"
#include "problems/problem.h"
#include "problems/problem_collection.h"
#include "services/options.h"
#include "solver/driver_utilities.h"
#include "solver/regression.h"
#include "solver/solve_entry.h"
#include "solver/threads/watchdog.h"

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
    uint32_t m_nThreadRequestCap = ThreadRequestCap.load();
    uint8_t m_nLogMoves = LogMoves.load();
    ~TSettingsRestore() {
        LogMoves.store(m_nLogMoves);
        g_nSolveTimeLimit.store(m_nTimeLimit);
        EngineThreadCount.store(m_nThreads);
        ThreadRequestCap.store(m_nThreadRequestCap);
        SetResultLineSink(nullptr);
    }
};

// Set when a result line did not reach standard output (a full disk, a
// closed stream): the run's results are lost, and the run ends with an error.
bool g_bOutputLost = false;

void ReportOutputLost(int error) {
    if (g_bOutputLost) return;
    g_bOutputLost = true;
    std::fprintf(stderr, "Cannot write the result lines to standard output (%s): the results are lost.\n",
                 std::strerror(error));
}

// A line on standard output (and, in regression mode, in the log as well).
void Report(const std::string& line, bool toLog) {
    errno = 0;
    if (std::fputs(line.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
        ReportOutputLost(errno ? errno : EIO);
    if (toLog) WriteRegressionTestLog(nullptr, line);
}

// The result line of the solve that runs now, as the solve entry wrote it. It
// is printed at once: after the line the solve still frees its position store,
// which after a long solve takes seconds, and a time limit must be seen to end
// the solve on time.
std::string g_sSolveLine;
void KeepResultLine(const std::string& line) {
    g_sSolveLine = line;
    Report(OneLineResult(line), false);
}

// "[AllSolutions, 1thrd(s)] Test #12 M0 " for a problem the runner reports on
// itself: the mode the solve would have had, and "Test" when the problem has
// something to check the key moves against, else "Prob.".
std::string LineHead(const TChessProblem& problem, const TConsoleOptions& o) {
    const bool all = o.m_nSolveMode == 2 || (o.m_nSolveMode == 0 && (problem.m_nOptions & OPT_ALLSOLUTIONS));
    int threads = problem.m_chThreadsOption >= 0 ? problem.m_chThreadsOption : o.m_nThreads;
    // THREADS 0 stands for the processor count, as the solve would take it.
    if (threads == 0) threads = int(std::min(ProblemProcessorCount(), unsigned(UINT8_MAX)));
    const bool test = (problem.m_nOptions & (OPT_ANSWER | OPT_EXPECTEDSORTWHITEMOVESONLY)) ||
                      !problem.m_mapVariants.empty();
    return "[" + FormatSolutionModeText(all ? 2 : 1, size_t(threads)) + "] " + (test ? "Test #" : "Prob.#") +
           std::to_string(problem.m_nId) + " M0 ";
}

bool TooLong(const TChessProblem& problem, const TConsoleOptions& o) {
    return o.m_nMaxMoves > 0 && problem.m_nPlies > 2 * o.m_nMaxMoves - 1;
}

// Why the runner does not solve a problem; empty when it does.
std::string SkipReason(const TChessProblem& problem, const TConsoleOptions& o) {
    if (problem.m_bHasMovesSection) return "a game position (MOVES section), not a task to solve";
    if (problem.m_nType == 2) return "a selfmate; only directmates are solved here";
    if (problem.m_nType != 1) return "no stipulation; only directmates are solved here";
    if (problem.GetOptionFlags() & OPT_MIRRORONLY)
        return o.m_bRegression ? "MirrorOnly, and the mirrored position is not solved here"
                               : "MirrorOnly: solved only in a regression test";
    if (TooLong(problem, o)) return "longer than --max-moves " + std::to_string(o.m_nMaxMoves);
    return std::string();
}

// Why a collection file cannot be read; empty when it can be opened.
std::string OpenProblem(const std::string& path) {
    // A name the system cannot look up at all (too long, say) is not a missing file.
    if (const int error = platform::PathLookupError(path))
        return error == ENOENT ? "no such file" : std::strerror(error);
    if (platform::DirectoryExists(path)) return "it is a folder";
    // A pipe or a device would hold the run up, or never end: only files are read.
    if (!platform::FileExists(path)) return "not a regular file";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::strerror(errno);
    std::fclose(file);
    return std::string();
}

// Problems the process no longer frees: the exit gives their memory back.
std::vector<TChessProblem*>& LeftToTheExit() {
    static auto* left = new std::vector<TChessProblem*>;
    return *left;
}

} // namespace

std::string OneLineResult(const std::string& line) {
    // The parts of a line that the log spreads over several lines.
    std::vector<std::string> parts;
    for (size_t begin = 0; begin <= line.size();) {
        size_t end = line.find('\n', begin);
        if (end == std::string::npos) end = line.size();
        std::string part = line.substr(begin, end - begin);
        const size_t first = part.find_first_not_of(" \t\r");
        if (first != std::string::npos)
            parts.push_back(part.substr(first, part.find_last_not_of(" \t\r") - first + 1));
        begin = end + 1;
    }
    if (parts.empty()) return "\n";
    // "failed:" then "found:" and its moves, "should be:" and its moves.
    std::string out = parts[0];
    bool labelOpen = false;
    for (size_t i = 1; i < parts.size(); ++i) {
        const bool label = parts[i].back() == ':';
        if (label) {
            if (labelOpen) out += " none";
            out += (i == 1 ? " " : "; ") + parts[i];
        } else {
            out += (labelOpen || i == 1 ? " " : ", ") + parts[i];
        }
        labelOpen = label;
    }
    if (labelOpen) out += " none";
    return out + "\n";
}

std::string ConsoleUsage() {
    return "Usage: brenvolt [options] [collection.cp]\n"
           "Solves the directmates of a collection file without a window, in ascending id order.\n"
           "Without a file it reads myChessProblems.cp in the current folder.\n"
           "  --id N          solve problem N only\n"
           "  --all           find all key moves (sets each problem's AllSolutions option)\n"
           "  --first         stop at the first key move (clears it)\n"
           "  --threads N     default thread count of the problems (1-255; a problem's THREADS wins)\n"
           "  --time-limit S  stop a solve after S seconds; its line then says \"time limit hit\"\n"
           "  --max-moves N   solve only the problems of at most N moves\n"
           "  --regression    also write the result lines to RegressionTest.log (the old log becomes\n"
           "                  RegressionTest.log.BAK; a run that starts while another runs in the same\n"
           "                  folder adds its lines to that run's log)\n"
           "  --log-moves     write the moves log of each solve (MovesLogger_problem<id>_thread<no>.log\n"
           "                  in the current folder; it makes solving much slower)\n"
           "  --nodes         after each solve, the nodes it searched on standard error\n"
           "  --options FILE  read the settings from FILE instead of options.ini in the current folder\n"
           "The settings file (section [chess], as the window writes it) gives the engine's options; those\n"
           "that matter to a console solve: QuickMode, SchedulerLevels, CustomScheduler, ObserverLevels,\n"
           "MultithreadingLevels, ClearRegisterOnStartSolving, LetAnalyzeTheSameMoveInTwoThreads,\n"
           "MaxMemRatioForTempReg, MaxMemRatioForPrecalculatedData, PrecalcPath,\n"
           "UseDataPackedForRandomAccess, GlobalRegisterForceDiskAccess, LogMoves (the moves log\n"
           "MovesLogger_problem<id>_thread<n>.log in the current folder), TryRelaxSpecialHeuristicsLog,\n"
           "RegisterInfoLog, LichessLevels (online tablebase lookups; negative: none),\n"
           "WarningOnLichessDataRepetition, TablebaseHost and TablebasePort (default\n"
           "tablebase.lichess.ovh, port 443). The language is always English here. A value a setting\n"
           "cannot take keeps its default, and standard error says so.\n"
           "Standard output gets one line per problem, each starting with '[': the result line, or why\n"
           "the problem was not solved. Loading messages, progress and errors go to standard error.\n"
           "Exit status: 0 every line passed, 1 a line failed (or a line of the regression log or of the\n"
           "standard output was lost), 2 a wrong command line or file (or a regression log that cannot be\n"
           "opened or moved to its backup), 3 no line failed but a solve was cut short by the time limit.\n";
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
            if (!number(0, kMaxProblemId, v)) return false;
            o.m_nProblemId = v;
        } else if (a == "--all") {
            o.m_nSolveMode = 2;
        } else if (a == "--first") {
            o.m_nSolveMode = 1;
        } else if (a == "--threads") {
            if (!number(1, 255, v)) return false;
            o.m_nThreads = int(v);
            o.m_bThreadsGiven = true;
        } else if (a == "--time-limit") {
            if (!number(1, 0xFFFFFFFEll / 1000, v)) return false;
            o.m_nTimeLimit = v;
        } else if (a == "--max-moves") {
            if (!number(1, 300, v)) return false;
            o.m_nMaxMoves = int(v);
        } else if (a == "--regression") {
            o.m_bRegression = true;
        } else if (a == "--log-moves") {
            o.m_bLogMoves = true;
        } else if (a == "--nodes") {
            o.m_bNodes = true;
        } else if (a == "--options") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "The option --options needs a file name.";
                return false;
            }
            o.m_sOptionsFile = args[++i];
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
    // The engine's settings come from the same file the window reads; a file
    // named on the command line must be there.
    std::vector<TBadOptionValue> bad;
    if (!o.m_sOptionsFile.empty()) {
        if (const std::string why = OpenProblem(o.m_sOptionsFile); !why.empty()) {
            std::fprintf(stderr, "Cannot read the options file %s: %s.\n",
                         platform::EscapeFileName(o.m_sOptionsFile).c_str(), why.c_str());
            return 2;
        }
        bad = ReadOptionsFrom(o.m_sOptionsFile);
    } else {
        bad = ReadOptions();
    }
    SetLanguageId(1);
    // A value the settings cannot take was replaced by its default: say so, as
    // the solve runs with the default.
    const std::string optionsFile = o.m_sOptionsFile.empty() ? "options.ini" : o.m_sOptionsFile;
    for (const TBadOptionValue& value : bad) std::fprintf(stderr, "%s\n", BadOptionValueText(optionsFile, value).c_str());
    if (const std::string why = OpenProblem(o.m_sCollection); !why.empty()) {
        std::fprintf(stderr, "Cannot open the collection %s: %s.\n",
                     platform::EscapeFileName(o.m_sCollection).c_str(), why.c_str());
        return 2;
    }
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
        std::fprintf(stderr, "No problem %lld in %s.\n", (long long)o.m_nProblemId,
                     platform::EscapeFileName(o.m_sCollection).c_str());
        return 2;
    }

    TSettingsRestore restore;
    EngineThreadCount.store(uint64_t(o.m_nThreads));
    ThreadRequestCap.store(o.m_bThreadsGiven ? uint32_t(o.m_nThreads) : 0);
    if (o.m_bLogMoves) LogMoves.store(1);
    g_nSolveTimeLimit.store(o.m_nTimeLimit < 0 ? kNoSolveTimeLimit : uint32_t(o.m_nTimeLimit));
    // The runner prints each line itself, on a line of its own.
    SetResultLineSink(KeepResultLine);
    // The run holds the log until it ends, so a run that starts beside it appends.
    struct TLogHold {
        bool m_bHeld;
        ~TLogHold() {
            if (m_bHeld) ReleaseRegressionTestLog();
        }
    } hold{o.m_bRegression};
    if (o.m_bRegression) {
        // A log that cannot be written would lose every result of the run, and
        // one that cannot be moved to its backup would hold the last run's
        // lines above this run's: either way the run does not start.
        if (!RotateRegressionTestLog() || RegressionTestLogLost()) {
            std::fprintf(stderr, "The regression run does not start.\n");
            return 2;
        }
    }

    // The last problem this run solves, when the process ends with the run.
    int64_t lastSolved = -1;
    if (o.m_bProcessEndsWithRun)
        for (const auto& [id, owned] : collection.m_mapProblems)
            if ((o.m_nProblemId < 0 || id == uint32_t(o.m_nProblemId)) && SkipReason(*owned, o).empty())
                lastSolved = int64_t(id);

    bool failed = false;
    bool cutShort = false;
    for (auto& [id, owned] : collection.m_mapProblems) {
        TChessProblem* problem = owned.get();
        if (!problem) continue;
        if (o.m_nProblemId >= 0 && id != uint32_t(o.m_nProblemId)) continue;
        if (const std::string why = SkipReason(*problem, o); !why.empty()) {
            // The length filter of the command line is silent, unless the problem was asked for by id.
            const bool filtered = why.rfind("longer than", 0) == 0;
            if (!filtered || o.m_nProblemId >= 0)
                Report(LineHead(*problem, o) + "skipped: " + why + ".\n", false);
            continue;
        }
        if (o.m_nSolveMode == 2) problem->m_nOptions |= OPT_ALLSOLUTIONS;
        if (o.m_nSolveMode == 1) problem->m_nOptions &= uint16_t(~OPT_ALLSOLUTIONS);
        problem->m_bMirrorRun = 0;
        uint8_t timedOut = 0;
        g_sSolveLine.clear();
        std::string line;
        const bool lastAct = int64_t(id) == lastSolved;
        g_bKeepStoreAfterSolve.store(lastAct ? 1 : 0);
        try {
            SolveProblem(problem, nullptr, nullptr, 0, nullptr, nullptr, 0, o.m_bRegression ? 1 : 0, nullptr,
                         &timedOut);
            line = g_sSolveLine;
            if (line.empty()) {
                line = LineHead(*problem, o) + "failed: the solve was refused before it began.\n";
                Report(line, false);
                failed = true;
            }
        } catch (const std::exception& e) {
            std::string what = e.what();
            for (char& c : what)
                if (c == '\n' || c == '\r') c = ' ';
            failed = true;
            if (!g_sSolveLine.empty()) {
                // The result line is out already: one line per problem, the error beside it.
                line = g_sSolveLine;
                std::fprintf(stderr, "Problem %u: error after its result line: %s\n", id, what.c_str());
            } else {
                line = LineHead(*problem, o) + "error: " + what + "\n";
                if (o.m_bRegression) WriteRegressionTestLog(nullptr, line);
                Report(line, false);
            }
        }
        if (o.m_bNodes)
            std::fprintf(stderr, "Problem %u: %llu nodes searched.\n", id,
                         (unsigned long long)problem->m_nNodes.load(std::memory_order_relaxed));
        if (IsFailedResultLine(line)) failed = true;
        if (IsCutShortResultLine(line)) cutShort = true;
        if (timedOut && o.m_bRegression)
            WriteRegressionTestLog(nullptr, TimeLimitHitLine(g_nSolveTimeLimit.load()));
        g_bKeepStoreAfterSolve.store(0);
        // An idle problem gives its node stack back: a long collection stays small.
        problem->ReleaseSearchData();
        // The last solve's filled store is left to the exit, which takes the
        // memory back at once; its files are flushed and closed by the exit.
        if (lastAct) LeftToTheExit().push_back(owned.release());
        // Results that cannot be written are not worth solving for.
        if (g_bOutputLost) break;
    }
    // Lines that did not reach the output or the log make a run whose results are lost.
    if (failed || g_bOutputLost || (o.m_bRegression && RegressionTestLogLost())) return 1;
    return cutShort ? 3 : 0;
}

int ConsoleMain(int argc, char** argv) {
    // A run over a long collection solves problem after problem: their
    // tables must not leave the heap larger after each one.
    platform::MapLargeBlocksApart();
    std::vector<std::string> args(argv + 1, argv + argc);
    TConsoleOptions options;
    std::string error;
    if (!ParseConsoleOptions(args, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), ConsoleUsage().c_str());
        return 2;
    }
    if (options.m_bHelp) {
        Report(ConsoleUsage(), false);
        return g_bOutputLost ? 1 : 0;
    }
    // Without standard output the first file the run opens would take its
    // place, and the result lines would go there.
    if (!platform::IsDescriptorOpen(fileno(stdout))) {
        ReportOutputLost(EBADF);
        return 1;
    }
    options.m_bProcessEndsWithRun = true;
    const int status = RunConsole(options);
    // What the stream still holds must reach its file as well.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) ReportOutputLost(errno ? errno : EIO);
    return g_bOutputLost && (status == 0 || status == 3) ? 1 : status;
}
