#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/fake_http_server.h"
#include "support/temp_dir.h"

namespace app_console_runner_test {

namespace {

// Runs the program (built beside the tests) in `folder` with the redirection
// of its standard error; its exit code and standard output.
int RunWith(const std::string& folder, const std::string& args, const std::string& errorTo, std::string& out) {
    // The program reads the folder's options.ini: without one of the test's
    // own, no online lookup may leave the machine.
    if (!std::filesystem::exists(folder + "/options.ini")) WriteWholeFile(folder + "/options.ini", "[chess]\nLichessLevels=-1\n");
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return -1;
    const std::string command = "cd '" + folder + "' && '" + std::string(cwd) + "/brenvolt' " + args + " " + errorTo;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Its output with standard error joined to it.
int RunProgram(const std::string& folder, const std::string& args, std::string& out) {
    return RunWith(folder, args, "2>&1", out);
}

// Standard output and standard error apart (both redirected).
int RunProgram(const std::string& folder, const std::string& args, std::string& out, std::string& err) {
    out.clear();
    const int code = RunWith(folder, args, "2> stderr.txt", out);
    err = ReadWholeFile(folder + "/stderr.txt");
    return code;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t begin = 0; begin < text.size();) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

const std::string kSample = std::string(BRENVOLT_SOURCE_DIR) + "/sample_problems.cp";

// The run over the sample's mates in one, two and three is in the slow tests.
TEST(ConsoleRunner, RegressionModeOverTheSampleMatesInTwo) {
    TempDir dir;
    WriteWholeFile(dir.File("RegressionTest.log"), "old run\n");
    WriteWholeFile(dir.File("RegressionTest.log.BAK"), "older run\n");
    std::string out;
    EXPECT_EQ(RunProgram(dir.Path(), "--regression --all --threads 1 --max-moves 2 '" + kSample + "'", out), 0)
        << out;
    const std::string log = ReadWholeFile(dir.File("RegressionTest.log"));
    EXPECT_EQ(Count(log, "[AllSolutions, 1thrd(s)] Test #"), 47u) << log; // 8 mates in one, 39 in two
    EXPECT_EQ(Count(log, " M0 ok ("), 47u) << log;
    EXPECT_EQ(Count(log, "failed"), 0u);
    EXPECT_EQ(ReadWholeFile(dir.File("RegressionTest.log.BAK")), "old run\n");
}

// Two regression runs in one folder at the same time, with the log of an
// earlier run there: the earlier log and every result line of both runs are
// found afterwards, each line whole.
TEST(ConsoleRunner, ConcurrentRegressionRunsLoseNoLine) {
    TempDir dir;
    WriteWholeFile(dir.File("options.ini"), "[chess]\nLichessLevels=-1\n");
    WriteWholeFile(dir.File("RegressionTest.log"), "earlier run\n");
    // The sample's mates in one and two, then a problem the one-second limit
    // cuts, so that the runs overlap.
    std::string runs = "UTF-8\n";
    const std::string sample = ReadWholeFile(kSample);
    for (size_t at = sample.find("\n\n"); at != std::string::npos;) {
        const size_t next = sample.find("\n\n", at + 2);
        const std::string entry = sample.substr(at, next == std::string::npos ? std::string::npos : next - at);
        const size_t header = entry.find_first_not_of('\n');
        if (header != std::string::npos && (entry.find(" #1\n") == entry.find('\n', header) - 3 ||
                                             entry.find(" #2\n") == entry.find('\n', header) - 3))
            runs += entry;
        at = next;
    }
    WriteWholeFile(dir.File("runs.cp"), runs + "\n\n200 #12\n{\n\tFEN: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\n}\n");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string command = "cd '" + dir.Path() + "' && '" + std::string(cwd) +
                                "/brenvolt' --regression --all --threads 1 --time-limit 1 runs.cp 2>&1";
    FILE* first = popen(command.c_str(), "r");
    FILE* second = popen(command.c_str(), "r");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    std::string out;
    char buffer[4096];
    for (FILE* run : {first, second}) {
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, run)) > 0) out.append(buffer, n);
    }
    EXPECT_EQ(WEXITSTATUS(pclose(first)), 3) << out;
    EXPECT_EQ(WEXITSTATUS(pclose(second)), 3) << out;
    const std::string logs =
        ReadWholeFile(dir.File("RegressionTest.log.BAK")) + ReadWholeFile(dir.File("RegressionTest.log"));
    EXPECT_EQ(Count(logs, "earlier run\n"), 1u) << logs;
    EXPECT_EQ(Count(logs, "[AllSolutions, 1thrd(s)] Test #"), 2 * 47u) << logs;
    // Whole lines: each result line starts a line of its own.
    EXPECT_EQ(Count(logs, "\n[AllSolutions, 1thrd(s)] Test #"), 2 * 47u) << logs;
    EXPECT_EQ(Count(logs, " M0 ok ("), 2 * 47u) << logs;
    EXPECT_EQ(Count(logs, "Prob.#200 M0 time limit hit ("), 2u) << logs;
    EXPECT_EQ(Count(logs, "Solving time limit hit: 1 seconds\n"), 2u) << logs;
}

TEST(ConsoleRunner, WrongAnswerFailsTheRun) {
    TempDir dir;
    WriteWholeFile(dir.File("wrong.cp"), "3 #1\n{\n\tFEN: 8/pRK5/p7/kP6/2R5/PP6/8/8\n\tAnswer:  Rb7-b8\n}\n\n"
                                         "4 #1 MIRRORONLY\n{\n\tFEN: 8/pRK5/p7/kP6/2R5/PP6/8/8\n\tAnswer:  Rc4-a4\n}\n");
    std::string out;
    EXPECT_EQ(RunProgram(dir.Path(), "--regression wrong.cp", out), 1) << out;
    const std::string log = ReadWholeFile(dir.File("RegressionTest.log"));
    EXPECT_NE(log.find("Test #3 M0 failed:\n\tfound:\n\n1. c4-a4\n\tshould be:\n\n1. b7-b8\n"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("Test #4"), std::string::npos) << "MirrorOnly problems are skipped";
}

// A redirected run: the result line alone on standard output, the loader's
// lines on standard error, and no carriage-return progress anywhere.
TEST(ConsoleRunner, PlainSolveOfOneProblemPrintsItsLine) {
    TempDir dir;
    std::string out, err;
    EXPECT_EQ(RunProgram(dir.Path(), "--id 3 --first '" + kSample + "'", out, err), 0) << out << err;
    EXPECT_EQ(out.rfind("[SnglSolution, 1thrd(s)] Test #3 M0 ok (", 0), 0u) << out;
    EXPECT_EQ(Count(out, "\n"), 1u) << out;
    EXPECT_NE(err.find("Problem 3 read from file."), std::string::npos) << err;
    EXPECT_EQ(out.find('\r'), std::string::npos);
    EXPECT_EQ(err.find('\r'), std::string::npos) << "progress lines only on a terminal";
    EXPECT_FALSE(std::ifstream(dir.File("RegressionTest.log")).good());
}

// --log-moves writes the moves log of the solve into the current folder and
// --nodes the node count on standard error; without them neither appears.
TEST(ConsoleRunner, MovesLogAndNodeCountOnRequest) {
    TempDir dir;
    std::string out, err;
    EXPECT_EQ(RunProgram(dir.Path(), "--id 9 --all --threads 1 --log-moves --nodes '" + kSample + "'", out, err), 0)
        << out << err;
    EXPECT_EQ(out.rfind("[AllSolutions, 1thrd(s)] Test #9 M0 ok (", 0), 0u) << out;
    EXPECT_EQ(Count(out, "\n"), 1u) << out;
    const std::string log = ReadWholeFile(dir.File("MovesLogger_problem9_thread0.log"));
    EXPECT_NE(log.find("\t1."), std::string::npos) << log.substr(0, 500);
    const size_t at = err.find("Problem 9: ");
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_GT(std::atoll(err.c_str() + at + 11), 0) << err;
    EXPECT_NE(err.find(" nodes searched.\n", at), std::string::npos) << err;

    TempDir plain;
    EXPECT_EQ(RunProgram(plain.Path(), "--id 9 --all --threads 1 '" + kSample + "'", out, err), 0) << out << err;
    EXPECT_EQ(err.find("nodes searched"), std::string::npos) << err;
    EXPECT_FALSE(std::ifstream(plain.File("MovesLogger_problem9_thread0.log")).good());
}

// Every problem gets exactly one line on standard output, each beginning
// with '['; what is not solved says why; a failed line stays on one line.
TEST(ConsoleRunner, OneLinePerProblem) {
    TempDir dir;
    WriteWholeFile(dir.File("mixed.cp"),
                   "1 #1\n{\n\tFEN: 8/pRK5/p7/kP6/2R5/PP6/8/8\n\tAnswer:  Rb7-b8\n}\n"       // wrong answer
                   "2 s#2\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n}\n"                                // a selfmate
                   "3 #3\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n\tMoves: e2-e4 e7-e5\n}\n"       // a game
                   "4\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n}\n"                                    // no stipulation
                   "5 #1 MIRRORONLY\n{\n\tFEN: 8/pRK5/p7/kP6/2R5/PP6/8/8\n}\n"
                   "6 #1\n{\n\tFEN: 8/pRK5/p7/kP6/2R5/PP6/8/8\n}\n");                       // no answer
    std::string out, err;
    EXPECT_EQ(RunProgram(dir.Path(), "mixed.cp", out, err), 1) << out << err;
    const std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), 6u) << out;
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("[", 0), 0u) << line;
    EXPECT_EQ(lines[0], "[SnglSolution, 1thrd(s)] Test #1 M0 failed: found: 1. c4-a4; should be: 1. b7-b8");
    EXPECT_NE(lines[1].find("Prob.#2 M0 skipped: a selfmate"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("Prob.#3 M0 skipped: a game position (MOVES section)"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("Prob.#4 M0 skipped: no stipulation"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find("Prob.#5 M0 skipped: MirrorOnly"), std::string::npos) << lines[4];
    EXPECT_EQ(lines[5].rfind("[SnglSolution, 1thrd(s)] Prob.#6 M0 Rc4-a4 (", 0), 0u) << lines[5];
    // A problem asked for by id that the length filter leaves out says so too.
    out.clear();
    EXPECT_EQ(RunProgram(dir.Path(), "--id 6 --max-moves 1 mixed.cp", out, err), 0) << out << err;
    out.clear();
    EXPECT_EQ(RunProgram(dir.Path(), "--id 1 --max-moves 1 --first mixed.cp", out, err), 1) << out << err;
    WriteWholeFile(dir.File("long.cp"), "7 #3\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n}\n");
    out.clear();
    EXPECT_EQ(RunProgram(dir.Path(), "--id 7 --max-moves 2 long.cp", out, err), 0) << out << err;
    EXPECT_NE(out.find("Prob.#7 M0 skipped: longer than --max-moves 2."), std::string::npos) << out;
}

// A solve stopped by the time limit says so on its line and is never read as
// "No solution".
TEST(ConsoleRunner, TimeLimitIsNamedOnTheLine) {
    TempDir dir;
    WriteWholeFile(dir.File("hard.cp"), "1 #12\n{\n\tFEN: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\n}\n");
    std::string out, err;
    EXPECT_EQ(RunProgram(dir.Path(), "--time-limit 1 hard.cp", out, err), 3) << out << err;
    EXPECT_EQ(Count(out, "\n"), 1u) << out;
    EXPECT_NE(out.find("Prob.#1 M0 time limit hit ("), std::string::npos) << out;
    EXPECT_EQ(out.find("No solution"), std::string::npos) << out;
    // In regression mode the log gets the line and the time-limit note.
    out.clear();
    EXPECT_EQ(RunProgram(dir.Path(), "--regression --time-limit 1 hard.cp", out, err), 3) << out << err;
    const std::string log = ReadWholeFile(dir.File("RegressionTest.log"));
    EXPECT_NE(log.find("Prob.#1 M0 time limit hit ("), std::string::npos) << log;
    EXPECT_NE(log.find("Solving time limit hit: 1 seconds\n"), std::string::npos) << log;
}

// Long stipulations keep the pre-analysis busy well past a one-second limit:
// a crowded position whose shut-in black queen sends the set-up into a
// five-move mate search in the ordering's order, and one where every move of
// a black officer is tested for a mate in four. The stop reaches both: each
// solve ends long before either search would and says so.
TEST(ConsoleRunner, TimeLimitIsHeardDuringThePreAnalysis) {
    struct Case {
        const char* what;
        const char* entry;
    } const cases[] = {
        {"ordered mate probe", "1 #13\n{\n\tFEN: n4r1N/1ppR4/5p1r/3PkPpq/4B3/3PP1bp/2P1nBPN/K7\n}\n"},
        {"mate-in-four probe", "1 #15\n{\n\tFEN: b1B5/3QR3/3p2N1/4p2r/2n1k1p1/3R1Nqr/K1P2B2/8\n}\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteWholeFile(dir.File("long.cp"), c.entry);
        std::string out, err;
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(RunProgram(dir.Path(), "--time-limit 1 long.cp", out, err), 3) << c.what << out << err;
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
        // Unheard, either search runs for minutes; the wide bound keeps a loaded
        // machine from failing a stop that was heard.
        EXPECT_LT(ms, 10000) << c.what;
        EXPECT_NE(out.find("Prob.#1 M0 time limit hit ("), std::string::npos) << c.what << out;
    }
}

TEST(ConsoleRunner, FilesThatCannotBeReadSayWhy) {
    TempDir dir;
    std::string out, err;
    EXPECT_EQ(RunProgram(dir.Path(), "", out, err), 2);
    EXPECT_NE(err.find("Cannot open the collection myChessProblems.cp: no such file."), std::string::npos) << err;
    std::filesystem::create_directory(dir.File("folder.cp"));
    EXPECT_EQ(RunProgram(dir.Path(), "folder.cp", out, err), 2);
    EXPECT_NE(err.find("folder.cp: it is a folder."), std::string::npos) << err;
    WriteWholeFile(dir.File("bad.cp"), "1 #2\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n}\n\nx #2 { }\n");
    EXPECT_EQ(RunProgram(dir.Path(), "bad.cp", out, err), 2);
    EXPECT_NE(err.find("when loading file bad.cp, line 6"), std::string::npos) << err;
    EXPECT_EQ(out, "");
    // A binary file's bytes reach the terminal escaped, never raw.
    WriteWholeFile(dir.File("binary.cp"), std::string("\xA3\x1B[2J\0\xFF", 7));
    EXPECT_EQ(RunProgram(dir.Path(), "binary.cp", out, err), 2);
    EXPECT_NE(err.find("Found: \\xA3\nwhen loading file binary.cp, line 1"), std::string::npos) << err;
    EXPECT_EQ(err.find_first_of(std::string("\xA3\x1B\0\xFF", 4)), std::string::npos) << err;
    std::string usage;
    EXPECT_EQ(RunProgram(dir.Path(), "--help", usage), 0);
    EXPECT_NE(usage.find("myChessProblems.cp"), std::string::npos) << usage;
}

// A pipe in place of a file is refused at once (reading it would wait for
// ever), and the names in the messages reach the terminal escaped.
TEST(ConsoleRunner, OnlyRegularFilesAreReadAndNamesAreEscaped) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("pipe.cp").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(dir.File("pipe.ini").c_str(), 0600), 0);
    std::string out, err;
    EXPECT_EQ(RunProgram(dir.Path(), "pipe.cp", out, err), 2);
    EXPECT_NE(err.find("Cannot open the collection pipe.cp: not a regular file."), std::string::npos) << err;
    EXPECT_EQ(RunProgram(dir.Path(), "--options pipe.ini '" + kSample + "'", out, err), 2);
    EXPECT_NE(err.find("Cannot read the options file pipe.ini: not a regular file."), std::string::npos) << err;
    EXPECT_EQ(RunProgram(dir.Path(), "'caf\xFF\x1B[2J.cp'", out, err), 2);
    EXPECT_NE(err.find("Cannot open the collection caf\\xFF\\x1B[2J.cp: no such file."), std::string::npos) << err;
    EXPECT_EQ(err.find_first_of("\xFF\x1B"), std::string::npos) << err;
    EXPECT_EQ(RunProgram(dir.Path(), "--options 'opt\xFF.ini' '" + kSample + "'", out, err), 2);
    EXPECT_NE(err.find("Cannot read the options file opt\\xFF.ini: no such file."), std::string::npos) << err;
}

// One zero byte between two entries of the sample: the run reads nothing and
// says where the byte is, rather than solve the entries before it as the
// whole collection.
TEST(ConsoleRunner, AZeroByteInTheCollectionIsNamed) {
    TempDir dir;
    std::string sample = ReadWholeFile(kSample);
    const size_t at = sample.find("\n65 #");
    ASSERT_NE(at, std::string::npos);
    sample.insert(at + 1, 1, '\0');
    WriteWholeFile(dir.File("damaged.cp"), sample);
    const size_t line = 2 + size_t(std::count(sample.begin(), sample.begin() + long(at), '\n'));
    std::string out, err;
    EXPECT_EQ(RunProgram(dir.Path(), "--all damaged.cp", out, err), 2);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("Unexpected byte \\x00 (NUL) in the file: the file is damaged or is not a text file.\n"
                       "when loading file damaged.cp, line " + std::to_string(line) + "\n"),
              std::string::npos)
        << err;
    // A position the set-up check refuses says why.
    WriteWholeFile(dir.File("kings.cp"), "1 #2\n{\n\tFEN: 4K3/8/8/8/8/8/8/4K3\n}\n");
    EXPECT_EQ(RunProgram(dir.Path(), "kings.cp", out, err), 2);
    EXPECT_NE(err.find("Improper FEN code: Illegal number of kings.\nwhen loading file kings.cp, line 3"),
              std::string::npos)
        << err;
}

// The sample's "/* note" line before problem 65, never closed: the run reads
// nothing and names the line, rather than solve the first 64 as the whole
// collection.
TEST(ConsoleRunner, AnUnclosedCommentInTheCollectionIsNamed) {
    TempDir dir;
    std::string sample = ReadWholeFile(kSample);
    const size_t at = sample.find("\n65 #");
    ASSERT_NE(at, std::string::npos);
    sample.insert(at + 1, "/* note\n");
    WriteWholeFile(dir.File("note.cp"), sample);
    const size_t line = 2 + size_t(std::count(sample.begin(), sample.begin() + long(at), '\n'));
    std::string out, err;
    EXPECT_EQ(RunProgram(dir.Path(), "--all --max-moves 1 note.cp", out, err), 2);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("Unexpected end of file before comment closed.\nwhen loading file note.cp, line " +
                       std::to_string(line) + "\n"),
              std::string::npos)
        << err;
}

// Result lines that cannot be written (a full disk, standard output closed)
// end the run with an error status and say so on standard error, like the
// lines a regression log loses; the solving stops there.
TEST(ConsoleRunner, ResultLinesThatCannotBeWrittenFailTheRun) {
    TempDir dir;
    WriteWholeFile(dir.File("two.cp"),
                   "1 #2\n{\n\tFEN: 2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8\n\tAnswer:  Ne6-f4\n}\n\n"
                   "2 #2\n{\n\tFEN: 2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8\n\tAnswer:  Ne6-f4\n}\n");
    struct Case {
        const char* redirection;
        const char* reason;
    } cases[] = {{"> /dev/full", "(No space left on device)"}, {">&-", "(Bad file descriptor)"}};
    for (const Case& c : cases) {
        for (const char* args : {"two.cp", "--regression two.cp", "--help"}) {
            std::string out, err;
            EXPECT_EQ(RunProgram(dir.Path(), std::string(args) + " " + c.redirection, out, err), 1)
                << args << " " << c.redirection << "\n"
                << err;
            EXPECT_NE(err.find(std::string("Cannot write the result lines to standard output ") + c.reason +
                               ": the results are lost.\n"),
                      std::string::npos)
                << args << " " << c.redirection << "\n"
                << err;
        }
        // The first lost line ends the run (the log has the lines of the
        // solves); a closed output takes no file's place, and no solve begins.
        const std::string log = ReadWholeFile(dir.File("RegressionTest.log"));
        EXPECT_EQ(Count(log, "Test #1 M0 ok"), std::string(c.redirection) == ">&-" ? 0u : 1u) << log;
        EXPECT_EQ(Count(log, "Test #2"), 0u) << log;
        std::filesystem::remove(dir.File("RegressionTest.log"));
    }
}

// Names that the system cannot look up, or that hold a line feed, are named
// as what they are, on one line.
TEST(ConsoleRunner, FileNamesThatCannotBeLookedUpSayWhy) {
    TempDir dir;
    std::string out, err;
    const std::string longName(5000, 'n');
    EXPECT_EQ(RunProgram(dir.Path(), longName + ".cp", out, err), 2);
    EXPECT_NE(err.find("Cannot open the collection " + longName + ".cp: File name too long."),
              std::string::npos)
        << err.substr(0, 200);
    EXPECT_EQ(RunProgram(dir.Path(), "--options " + longName + " '" + kSample + "'", out, err), 2);
    EXPECT_NE(err.find("Cannot read the options file " + longName + ": File name too long."),
              std::string::npos);
    EXPECT_EQ(RunProgram(dir.Path(), "'two\nlines.cp'", out, err), 2);
    EXPECT_EQ(err, "Cannot open the collection two\\x0Alines.cp: no such file.\n");
    WriteWholeFile(dir.File("bad\tname.cp"), "1 #2 { FEN: x }\n");
    EXPECT_EQ(RunProgram(dir.Path(), "'bad\tname.cp'", out, err), 2);
    EXPECT_NE(err.find("when loading file bad\\x09name.cp, line 1 (problem 1)\n"), std::string::npos) << err;
}

// A log whose lines cannot be written names that fault; one that cannot be
// moved to its backup keeps the last run's lines, and the run does not start
// rather than put its lines below them.
TEST(ConsoleRunner, RegressionLogFaultsAreNamedAsWhatTheyAre) {
    TempDir dir;
    WriteWholeFile(dir.File("two.cp"),
                   "1 #2\n{\n\tFEN: 2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8\n\tAnswer:  Ne6-f4\n}\n");
    std::filesystem::create_symlink("/dev/full", dir.File("RegressionTest.log"));
    std::string out, err;
    EXPECT_EQ(RunProgram(dir.Path(), "--regression two.cp", out, err), 1) << err;
    EXPECT_NE(
        err.find("Cannot write to RegressionTest.log (No space left on device): result lines are lost.\n"),
        std::string::npos)
        << err;
    EXPECT_EQ(err.find("Cannot open"), std::string::npos) << err;
    std::filesystem::remove(dir.File("RegressionTest.log"));
    WriteWholeFile(dir.File("RegressionTest.log"), "the last run\n");
    std::filesystem::create_directories(dir.File("RegressionTest.log.BAK/inside"));
    EXPECT_EQ(RunProgram(dir.Path(), "--regression two.cp", out, err), 2) << err;
    EXPECT_EQ(out, "");
    EXPECT_NE(
        err.find("Cannot rename RegressionTest.log to RegressionTest.log.BAK (Is a directory): the lines of "
                 "the last run stay in the log.\nThe regression run does not start.\n"),
        std::string::npos)
        << err;
    EXPECT_EQ(ReadWholeFile(dir.File("RegressionTest.log")), "the last run\n");
}

// A regression run whose log cannot be written loses its results: it does
// not start, and says why.
TEST(ConsoleRunner, RegressionRunWithoutItsLogEndsWithAnError) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("RegressionTest.log"));
    WriteWholeFile(dir.File("two.cp"), "1 #2\n{\n\tFEN: 2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8\n\tAnswer:  Ne6-f4\n}\n");
    std::string out, err;
    EXPECT_EQ(RunProgram(dir.Path(), "--regression two.cp", out, err), 2);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("Cannot open RegressionTest.log for appending: result lines are lost."), std::string::npos)
        << err;
    EXPECT_EQ(RunProgram(dir.Path(), "two.cp", out, err), 0) << "without --regression no log is needed";
}

TEST(ConsoleRunner, BadCommandLinesAreRefused) {
    TempDir dir;
    std::string out;
    EXPECT_EQ(RunProgram(dir.Path(), "--threads 0 x.cp", out), 2);
    EXPECT_NE(out.find("--threads"), std::string::npos);
    out.clear();
    EXPECT_EQ(RunProgram(dir.Path(), "--id 9999 '" + kSample + "'", out), 2);
    out.clear();
    EXPECT_EQ(RunProgram(dir.Path(), "missing.cp", out), 2);
}

// The settings file of the current folder reaches the solve, as in the
// window; --options names another, and one that is not there is refused.
TEST(ConsoleRunner, TheOptionsFileReachesTheSolve) {
    TempDir dir;
    WriteWholeFile(dir.File("two.cp"), "1 #2\n{\n\tFEN: 2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8\n\tAnswer:  Ne6-f4\n}\n");
    WriteWholeFile(dir.File("options.ini"), "[chess]\nLichessLevels=-1\nLogMoves=1\n");
    std::string out;
    EXPECT_EQ(RunProgram(dir.Path(), "two.cp", out), 0) << out;
    bool logged = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename().string().rfind("MovesLogger_problem1_thread", 0) == 0 &&
            std::filesystem::file_size(entry.path()) > 0)
            logged = true;
    EXPECT_TRUE(logged) << "LogMoves=1 writes the moves log";

    TempDir other;
    WriteWholeFile(other.File("two.cp"), ReadWholeFile(dir.File("two.cp")));
    WriteWholeFile(other.File("options.ini"), "[chess]\nLichessLevels=-1\n"); // no log here
    out.clear();
    EXPECT_EQ(RunProgram(other.Path(), "--options '" + dir.File("options.ini") + "' two.cp", out), 0) << out;
    bool loggedOther = false;
    for (const auto& entry : std::filesystem::directory_iterator(other.Path()))
        if (entry.path().filename().string().rfind("MovesLogger_problem1", 0) == 0) loggedOther = true;
    EXPECT_TRUE(loggedOther) << "the named file's LogMoves=1";

    out.clear();
    EXPECT_EQ(RunProgram(other.Path(), "--options missing.ini two.cp", out), 2);
    EXPECT_NE(out.find("Cannot read the options file missing.ini: no such file."), std::string::npos) << out;
    out.clear();
    EXPECT_EQ(RunProgram(other.Path(), "--help", out), 0);
    EXPECT_NE(out.find("LogMoves"), std::string::npos) << out;
    EXPECT_NE(out.find("TablebaseHost"), std::string::npos) << out;
}

// Values the settings cannot take keep their defaults, and standard error
// says so in English whatever the file's language; so do keys no setting has
// and keys given twice (the first counts), and a file in UTF-16. The solve
// runs and its line stays alone on standard output.
TEST(ConsoleRunner, BadOptionValuesAreNamedOnStandardError) {
    TempDir dir;
    WriteWholeFile(dir.File("two.cp"), "1 #2\n{\n\tFEN: 2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8\n\tAnswer:  Ne6-f4\n}\n");
    WriteWholeFile(dir.File("options.ini"), "[chess]\nLanguageId=0\nLichessLevels=-1\nMaxMemRatioForTempReg=1000\n"
                                            "QuickMode=-7\nSchedulerLevels=\xA3\x1B[2J\nQuikMode=0\nquickmode=1\n"
                                            "[window]\nWidth=800\n");
    std::string out, err;
    EXPECT_EQ(RunProgram(dir.Path(), "two.cp", out, err), 0) << out << err;
    EXPECT_EQ(out.rfind("[SnglSolution, 1thrd(s)] Test #1 M0 ok (", 0), 0u) << out;
    for (const char* note :
         {"options.ini: the value \"1000\" of MaxMemRatioForTempReg is not a whole number from 0 to 100; the "
          "default 20 is used.\n",
          "the value \"-7\" of QuickMode is not a whole number from 0 to 1; the default 1 is used.",
          "the value \"\\xA3\\x1B[2J\" of SchedulerLevels is not a whole number from -1 to 8; the default 5 is used.",
          "options.ini: the key QuikMode is no setting of the program; it is not read.\n",
          "options.ini: the key QuickMode is given 2 times; the first value, \"-7\", is used.\n"})
        EXPECT_NE(err.find(note), std::string::npos) << note << "\n" << err;
    EXPECT_EQ(err.find('\x1B'), std::string::npos) << "no raw control byte reaches the terminal";
    EXPECT_EQ(err.find("Width"), std::string::npos) << "other sections are not the program's";

    // A file in UTF-16 is not read (nor its offline setting): no problem is solved here.
    std::string utf16;
    for (char c : std::string("[chess]\nLichessLevels=-1\n")) utf16 += std::string{c, '\0'};
    WriteWholeFile(dir.File("options.ini"), "\xFF\xFE" + utf16);
    EXPECT_EQ(RunProgram(dir.Path(), "--id 9 two.cp", out, err), 2) << out << err;
    EXPECT_NE(err.find("options.ini: the file is in UTF-16, which the program does not read (save it as UTF-8); "
                       "every setting keeps its default."),
              std::string::npos)
        << err;
}

// A position of at most seven men asks the online tablebase (here a server
// of the test's own on the loopback address) once; the next run finds the
// answer in the disk cache.
TEST(ConsoleRunner, TablebaseAnswersAreAskedOnceThenReadFromTheDiskCache) {
    TempDir dir;
    FakeHttpServer server;
    // White Kc6, Rh1 against Ka8: the service's answer, recorded.
    server.SetReply(200, "{\"category\":\"win\",\"dtm\":9,\"dtz\":3,\"moves\":["
                         "{\"uci\":\"h1h8\",\"category\":\"loss\",\"dtm\":-8,\"dtz\":2},"
                         "{\"uci\":\"c6b7\",\"category\":\"loss\",\"dtm\":-8,\"dtz\":2},"
                         "{\"uci\":\"c6d6\",\"category\":\"loss\",\"dtm\":-12,\"dtz\":4}]}");
    WriteWholeFile(dir.File("options.ini"), "[chess]\nLichessLevels=1\nTablebaseHost=127.0.0.1\nTablebasePort=" +
                                                std::to_string(server.Port()) + "\n");
    WriteWholeFile(dir.File("rook.cp"), "1 #8\n{\n\tFEN: k7/8/2K5/8/8/8/8/7R\n}\n");
    std::string out;
    RunProgram(dir.Path(), "rook.cp", out);
    std::vector<std::string> asked = server.Requests();
    ASSERT_EQ(asked.size(), 1u) << out;
    EXPECT_EQ(asked[0].rfind("GET /standard?fen=k7/8/2K5/8/8/8/8/7R_w_-_-_0_", 0), 0u) << asked[0];
    bool cached = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
        if (entry.path().extension() == ".lichess") cached = true;
    EXPECT_TRUE(cached) << "the answer is kept on disk";
    out.clear();
    RunProgram(dir.Path(), "rook.cp", out);
    EXPECT_EQ(server.Requests().size(), 1u) << "the second run reads the cache file\n" << out;
    // Without the user's permission nothing is asked at all.
    WriteWholeFile(dir.File("options.ini"), "[chess]\nLichessLevels=-1\nTablebaseHost=127.0.0.1\nTablebasePort=" +
                                                std::to_string(server.Port()) + "\n");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
        if (entry.path().extension() == ".lichess") std::filesystem::remove(entry.path());
    out.clear();
    RunProgram(dir.Path(), "rook.cp", out);
    EXPECT_EQ(server.Requests().size(), 1u) << out;
}

} // namespace

}  // namespace app_console_runner_test
