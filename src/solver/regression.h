// The result line of a solve that runs in a regression test or without a
// window: the key moves found checked against the problem's answer (or its
// main variant, or its expected order of White's first moves), and the
// regression-test log that collects the lines.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>

#include "chess/board/square_lists.h"

class TChessProblem;
struct TChessboard;

// Why a solve ended before it was complete.
enum class TSolveCut : uint8_t { None, TimeLimit, Stopped };

// What a result line is made of, beside the problem.
struct TResultLineInput {
    const TMoveList* m_pKeys = nullptr;       // the key moves found
    const TMove* m_pMainVariantFirst = nullptr; // first move of the main variant, when it has one
    bool m_bHasMainVariant = false;            // the problem has a main variant (possibly empty)
    int m_nMirror = 0;                         // 1 for the mirrored pass of a regression test
    long long m_nMilliseconds = 0;
    TSolveCut m_nCut = TSolveCut::None;        // the solve ended before it was complete
};

// "ExpectedSortWhiteMoves failed: move <i>" for the first expected move that
// the ordering marked (its mark is removed), or an empty text.
std::string GetExpectedSortWhiteMovesError(TChessProblem& problem);

// Composes the result line of a finished solve ("[mode] Test #id M0 ok ..." and
// the other forms). Removes the mark of a failed expected move. A solve cut
// short by the time limit or a stop never reads as an answer: its line says so
// ("time limit hit" or "stopped") with the key moves found until then.
std::string ComposeResultLine(TChessProblem& problem, const TResultLineInput& input);

// Whether a composed line reports a failure; a cut-short solve.
bool IsFailedResultLine(const std::string& line);
bool IsCutShortResultLine(const std::string& line);

// The log file of a regression test ("RegressionTest.log" in the current
// folder unless a folder is set), its backup (".BAK") and the lock file that
// runs beside each other in one folder share (".lock").
void SetRegressionLogDirectory(const std::string& directory);
std::string RegressionLogPath();
std::string RegressionLogBackupPath();
std::string RegressionRunLockPath();
// The one lock of every writer of the log in this process (the solving
// threads and the regression runner's own lines); other processes are kept
// apart by a lock of the log file itself.
std::mutex& RegressionLogLock();
// Appends the text whole under the log file's lock; a file that cannot be
// written is reported once on stderr and the text is lost. The problem is
// not used.
void WriteRegressionTestLog(TChessProblem* problem, const std::string& text);
// Whether a line could not be written since the last rotation (or since the
// log's folder was set): the run's results did not all reach the log.
bool RegressionTestLogLost();
// "Solving time limit hit: <seconds> seconds\n": the log line of a solve the
// time limit ended (the console runner and the window's regression test).
std::string TimeLimitHitLine(uint32_t seconds);
// Starts a run on the log: under the log's lock, when no other run (of any
// process) holds the log, renames a log with lines to its backup, replacing
// the backup, trying four times (0, 100, 200 ms apart); then this run holds
// the log until ReleaseRegressionTestLog, a new rotation or the process's
// end. A run that starts while another holds the log appends to it, so the
// lines of both and the backup of the run before stay. False when every
// try failed (said on stderr; the old log then stays and would be appended
// to, so the console runner does not start its run), or when the log
// cannot be opened at all: that is reported on stderr and counts as lost
// lines (RegressionTestLogLost).
bool RotateRegressionTestLog();
void ReleaseRegressionTestLog();
