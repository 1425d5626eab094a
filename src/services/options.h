// Process-wide settings of the options file "options.ini" (section "chess"),
// one global per key, named after the key, holding the documented default
// until the reader runs at start-up. LanguageId lives in chess/board/texts.h.
// Search threads read these while the options dialog may write them, so the
// numeric ones are atomics (relaxed loads convert implicitly).
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/http.h"


extern std::atomic<uint8_t> QuickMode;                         // flag, 1
extern std::atomic<uint8_t> WarningOnLichessDataRepetition;    // flag, 0
extern std::atomic<int16_t> SchedulerLevels;                   // held as the file's value + 1: 6
extern std::atomic<uint8_t> CheckTempRegCoherency;             // flag, 1
extern std::atomic<uint8_t> CustomScheduler;                   // flag, 1
extern std::atomic<int16_t> ObserverLevels;                    // 0
extern std::atomic<int16_t> LichessLevels;                     // 1 (negative values allowed)
extern std::atomic<uint8_t> WarnAboutSecondInstanceOfProgram;  // 2
extern std::atomic<uint8_t> PromptHeuristics;                  // flag, 0
extern std::atomic<uint8_t> MaxMemRatioForTempReg;             // percent, 20
extern std::atomic<uint8_t> ClearRegisterOnStartSolving;       // flag, 1
extern std::atomic<uint8_t> MaxMemRatioForPrecalculatedData;   // percent, 20
extern std::atomic<uint8_t> LetAnalyzeTheSameMoveInTwoThreads; // flag, 1
extern std::atomic<uint8_t> CommentCompatibilityMode;          // flag, 0
extern std::atomic<uint8_t> ShowMainVariant;                   // flag, 1
extern std::atomic<uint8_t> UseMainVariantAsSortIndications;   // flag, 0
extern std::atomic<uint8_t> LogMoves;                          // flag, 0
extern std::atomic<uint8_t> RegisterInfoLog;                   // flag, 0
extern std::atomic<uint8_t> TryRelaxSpecialHeuristicsLog;      // flag, 0
extern std::atomic<uint8_t> MinimizeToTray;                    // 2
extern std::atomic<uint8_t> AskForGlobalRegisterRecompression; // 0
extern std::atomic<uint8_t> UseDataPackedForRandomAccess;      // 2
extern std::atomic<uint8_t> GlobalRegisterForceDiskAccess;     // flag, 1
extern std::wstring PrecalcPath;                               // empty; written only at start-up
extern std::atomic<uint8_t> AskIfSaveAfterDecompressAllToMem;  // flag, 0
extern std::atomic<uint8_t> MultithreadingLevels;              // 1 (0 to 64 from the file; start-up may set 2)
extern std::atomic<uint8_t> LogToFileTmpRegLoad;               // flag, 1
extern std::atomic<uint8_t> CustomizedVersion;                 // flag, 0
extern std::atomic<uint8_t> EnableManualEngineControl;         // flag, 0
extern std::atomic<uint8_t> ScalingWarningDismissed;           // flag, 0
extern std::atomic<uint32_t> LastProcessedMsgId;               // 0

// Limits the reader derives from the physical memory (0 until it runs).
extern std::atomic<uint32_t> TempRegMemLimitMB;
extern std::atomic<uint64_t> PrecalcMemLimit;

// Engine threads per multithreading level: the process-wide default thread
// count of new problems. 0 = none set; start-up derives it from the processor.
extern std::atomic<uint64_t> EngineThreadCount;
// The most threads a thread request of the engine gets when nobody is asked
// (the console's --threads count); 0 = the machine's hardware threads.
extern std::atomic<uint32_t> ThreadRequestCap;
// Process-wide default number of multithreading levels of a threaded solve
// (0 = none; the problem's own THREADS n^m and then MultithreadingLevels apply).
extern std::atomic<uint8_t> g_nDefaultMultithreadingLevels;
// Process-wide all-solutions default of a solve whose mode the window did not choose.
extern std::atomic<uint8_t> g_bAllSolutionsDefault;

// The second-instance flag: set at start-up when another copy of the program
// was already running; such a copy reads the cache files but never writes them.
extern std::atomic<uint8_t> bSecondInstance;

// A web server the program talks to: the online tablebase and the message
// server. An empty host sends nothing. Read from the keys TablebaseHost,
// TablebasePort, MessageHost and MessagePort. The tablebase defaults to the
// public seven-man service (its questions go to "/standard?fen=...", over
// TLS on port 443); the message server to none.
constexpr const char* kDefaultTablebaseHost = "tablebase.lichess.ovh";
constexpr uint16_t kDefaultTablebasePort = 443;
struct TServerSetting {
    std::string m_sHost;
    uint16_t m_nPort = 80;
    platform::HttpTimeouts m_Timeouts;
};
TServerSetting GetTablebaseServer();
void SetTablebaseServer(const TServerSetting& server);
TServerSetting GetMessageServer();
void SetMessageServer(const TServerSetting& server);

// The folder of "options.ini" (the current directory when none was set).
void SetStartDirectory(const std::string& directory);
std::string GetStartDirectory();
// StartDirectory + "/options.ini".
std::string GetOptionsIniPath();

// What of the options file was not used as it stands. Value: text that is
// not a whole number, or a number its setting cannot hold (a percent above
// 100, a flag other than 0 and 1, ...), so the setting took its default.
// UnknownKey: a key of section "chess" that no setting has (a misspelt name).
// RepeatedKey: a key given m_nCount times, of which the first counts.
// Utf16File, NotAFile: a file the program does not read, so every setting
// keeps its default.
enum class TOptionFault : uint8_t { Value, UnknownKey, RepeatedKey, Utf16File, NotAFile };
struct TBadOptionValue {
    std::string m_sKey;
    std::string m_sText; // the value as the file writes it (the first, for a repeated key)
    long long m_nLow = 0, m_nHigh = 0, m_nDefault = 0;
    TOptionFault m_nFault = TOptionFault::Value;
    int m_nCount = 0; // how often a repeated key is given
};
// The note of a bad value in the current language, its bytes escaped.
std::string BadOptionValueText(const std::string& file, const TBadOptionValue& bad);

// Reads every key of section "chess" into the settings and derives the
// memory limits (the scheduler's thread limit among them); a missing file or
// key keeps the default, and so does a bad value, which is returned for the
// caller to say (the console on standard error, the window in its log).
// Shows the two start-up warnings of the settings.
std::vector<TBadOptionValue> ReadOptions();
// The same from another file (a missing file gives every default).
std::vector<TBadOptionValue> ReadOptionsFrom(const std::string& path);
// Writes back the keys the options dialog edits; empty when every key was
// kept, else the text that says the settings were not kept and why.
std::string WriteOptions();
// The text of a settings write that failed with `error` (an error of
// platform::WriteIniString): the file, the reason, and that the settings
// hold until the program is closed.
std::string OptionsWriteFailureText(const std::string& file, int error);
// Writes one key of section "chess" of a settings file; a write that fails
// is noted in the program log with that text (false then).
bool WriteOptionsKey(const std::string& file, const char* key, const std::string& value);
