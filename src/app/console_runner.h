// The program's console mode: solves the problems of a collection file
// without a window, in ascending id order, and reports each solve with its
// result line. In regression mode it stands in for the regression-test
// thread: the lines go to RegressionTest.log (the old log kept as .BAK).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TConsoleOptions {
    std::string m_sCollection = "myChessProblems.cp";
    int64_t m_nProblemId = -1;     // -1: every problem
    int m_nSolveMode = 0;          // 0 as the file says, 1 first solution, 2 all solutions
    int m_nThreads = 1;            // process default; a problem's THREADS wins
    bool m_bThreadsGiven = false;  // --threads given: also the most a thread request of the engine gets
    int64_t m_nTimeLimit = -1;     // seconds per problem; -1 none
    int m_nMaxMoves = 0;           // 0: any length; else only problems of at most this many moves
    bool m_bRegression = false;
    bool m_bLogMoves = false;
    bool m_bNodes = false;         // after each solve, "Problem N: X nodes searched." on standard error      // the moves log (MovesLogger_problem<id>_thread<no>.log in the current folder)
    bool m_bHelp = false;
    bool m_bProcessEndsWithRun = false; // the run is the process's last act: its last solve's store is not freed
    std::string m_sOptionsFile;    // empty: options.ini in the current folder (missing: the defaults)
};

// Parses the command line (argv[0] excluded); false with an error text.
bool ParseConsoleOptions(const std::vector<std::string>& args, TConsoleOptions& options, std::string& error);
std::string ConsoleUsage();

// A result line on one line of its own: the lists of a failed line, which the
// regression log spreads over several lines, joined ("failed: found: 1. c4-a4;
// should be: 1. b7-b8").
std::string OneLineResult(const std::string& line);

// Exit codes: 0 every line passed, 1 a line failed (or a solve was refused
// or ended with an error), 2 the command line or the collection file is wrong,
// 3 no line failed but a solve was cut short by the time limit.
int RunConsole(const TConsoleOptions& options);
int ConsoleMain(int argc, char** argv);
