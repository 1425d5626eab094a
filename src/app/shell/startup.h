// Start-up without the window: the settings and the derived thread counts,
// the theme-name sets, and the first collection with its status text. The
// window runs these in the order of its start (the collection on its
// start-up thread) and adds what needs a screen.
#pragma once
#include <cstdint>
#include <string>

namespace shell {

struct TThreadDefaults {
    uint64_t m_nThreads;
    uint8_t m_nLevels;
};
// With at least 8 physical cores, or 6 physical and 12 logical, threads per
// level become max(4, floor(sqrt(physical))) on 2 levels; otherwise the
// given counts stay.
TThreadDefaults DefaultThreadCounts(uint64_t physical, uint64_t logical, uint64_t threads, uint8_t levels);

// The processor counts of this machine (fresh query), kept for the painter.
extern uint64_t PhysicalCoreCount;
extern uint64_t LogicalProcessorCount;

// Keeps whether another instance of the program already runs (the online
// answers' cache then writes no files) and, when one does and
// WarnAboutSecondInstanceOfProgram is above 1, says so in a box before any
// window exists, in the language of the options file (Polish by default).
void NoteSecondInstance(bool second);

// The start folder, the options file, the thread defaults and the log line
// "Program opened (...)"; the window's first steps.
void PrepareStartup(const std::string& startDirectory, const std::string& programPath);
// The log line "Program close (...)".
void LogProgramClose(const std::string& programPath);

// StartDirectory + "/myChessProblems.cp".
std::string GetDefaultProblemFilePath();

// The theme-name sets by language; a theme without a Ukrainian name uses the English one.
void FillThemeNameLookup();

// Opens the first collection: the default file (created when missing) for
// an empty command line, else the command line as the path. Shows the first
// problem with the status text, or, when nothing could be read, one new
// problem (kings on e1 and e8) with no open file. Errors are shown in a box.
void LoadFirstCollection(const std::string& commandLine);

// With ShowMainVariant on, the main variant of the problem shown; the last
// look of the start, once the window is painted and its tooltips exist.
void ShowStartupMainVariant();

} // namespace shell
