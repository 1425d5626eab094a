#include "services/options.h"

#include <unistd.h>

#include <mutex>

#include "chess/board/texts.h"
#include "platform/ini_file.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "search/threads/level_scheduler.h" // Calls up: the scheduler's thread limit follows the memory setting.

std::atomic<uint8_t> QuickMode{1};
std::atomic<uint8_t> WarningOnLichessDataRepetition{0};
std::atomic<int16_t> SchedulerLevels{6};
std::atomic<uint8_t> CheckTempRegCoherency{1};
std::atomic<uint8_t> CustomScheduler{1};
std::atomic<int16_t> ObserverLevels{0};
std::atomic<int16_t> LichessLevels{1};
std::atomic<uint8_t> WarnAboutSecondInstanceOfProgram{2};
std::atomic<uint8_t> PromptHeuristics{0};
std::atomic<uint8_t> MaxMemRatioForTempReg{20};
std::atomic<uint8_t> ClearRegisterOnStartSolving{1};
std::atomic<uint8_t> MaxMemRatioForPrecalculatedData{20};
std::atomic<uint8_t> LetAnalyzeTheSameMoveInTwoThreads{1};
std::atomic<uint8_t> CommentCompatibilityMode{0};
std::atomic<uint8_t> ShowMainVariant{1};
std::atomic<uint8_t> UseMainVariantAsSortIndications{0};
std::atomic<uint8_t> LogMoves{0};
std::atomic<uint8_t> RegisterInfoLog{0};
std::atomic<uint8_t> TryRelaxSpecialHeuristicsLog{0};
std::atomic<uint8_t> MinimizeToTray{2};
std::atomic<uint8_t> AskForGlobalRegisterRecompression{0};
std::atomic<uint8_t> UseDataPackedForRandomAccess{2};
std::atomic<uint8_t> GlobalRegisterForceDiskAccess{1};
std::wstring PrecalcPath;
std::atomic<uint8_t> AskIfSaveAfterDecompressAllToMem{0};
std::atomic<uint8_t> MultithreadingLevels{1};
std::atomic<uint8_t> LogToFileTmpRegLoad{1};
std::atomic<uint8_t> CustomizedVersion{0};
std::atomic<uint8_t> EnableManualEngineControl{0};
std::atomic<uint8_t> ScalingWarningDismissed{0};
std::atomic<uint32_t> LastProcessedMsgId{0};

std::atomic<uint32_t> TempRegMemLimitMB{0};
std::atomic<uint64_t> PrecalcMemLimit{0};

std::atomic<uint64_t> EngineThreadCount{0};
std::atomic<uint32_t> ThreadRequestCap{0};
std::atomic<uint8_t> g_nDefaultMultithreadingLevels{0};
std::atomic<uint8_t> g_bAllSolutionsDefault{0};
std::atomic<uint8_t> bSecondInstance{0};

namespace {

std::mutex g_csServers;
TServerSetting g_TablebaseServer;
TServerSetting g_MessageServer;

std::mutex OptionsPathLock;
std::string StartDirectory;

constexpr const char* kSection = "chess";

uint8_t Flag(int value) { return value != 0 ? 1 : 0; }

// The most multithreading levels a setting may hold (the options dialog's limit).
constexpr int kMaxMultithreadingLevels = 64;

// The three languages' caption of the start-up warnings.
std::string WarningCaption() {
    return PickText("Ostrze\u017cenie", "Warning", "\u0423\u0432\u0430\u0433\u0430");
}

TServerSetting ReadServer(const std::string& path, const char* hostKey, const char* portKey, const char* host,
                          uint16_t port) {
    TServerSetting server;
    server.m_sHost = platform::ReadIniString(path, kSection, hostKey, host);
    const int read = platform::ReadIniInt(path, kSection, portKey, port);
    server.m_nPort = read > 0 && read < 65536 ? uint16_t(read) : port;
    return server;
}

} // namespace

namespace {

TServerSetting LockedGet(const TServerSetting& setting) {
    std::lock_guard<std::mutex> lock(g_csServers);
    return setting;
}

void LockedSet(TServerSetting& setting, const TServerSetting& value) {
    std::lock_guard<std::mutex> lock(g_csServers);
    setting = value;
}

} // namespace

TServerSetting GetTablebaseServer() { return LockedGet(g_TablebaseServer); }
void SetTablebaseServer(const TServerSetting& server) { LockedSet(g_TablebaseServer, server); }
TServerSetting GetMessageServer() { return LockedGet(g_MessageServer); }
void SetMessageServer(const TServerSetting& server) { LockedSet(g_MessageServer, server); }

void SetStartDirectory(const std::string& directory) {
    std::lock_guard<std::mutex> lock(OptionsPathLock);
    StartDirectory = directory;
}

std::string GetStartDirectory() {
    std::lock_guard<std::mutex> lock(OptionsPathLock);
    if (StartDirectory.empty()) {
        char buffer[4096];
        StartDirectory = getcwd(buffer, sizeof buffer) ? buffer : ".";
    }
    return StartDirectory;
}

std::string GetOptionsIniPath() { return GetStartDirectory() + "/options.ini"; }

void ReadOptions() { ReadOptionsFrom(GetOptionsIniPath()); }

void ReadOptionsFrom(const std::string& path) {
    auto Int = [&](const char* key, int defaultValue) { return platform::ReadIniInt(path, kSection, key, defaultValue); };
    SetLanguageId(Int("LanguageId", 1));
    QuickMode = Flag(Int("QuickMode", 1));
    WarningOnLichessDataRepetition = Flag(Int("WarningOnLichessDataRepetition", 0));
    SchedulerLevels = int16_t(int16_t(Int("SchedulerLevels", 5)) + 1);
    CheckTempRegCoherency = Flag(Int("CheckTempRegCoherency", 1));
    CustomScheduler = Flag(Int("CustomScheduler", 1));
    ObserverLevels = int16_t(Int("ObserverLevels", 0));
    LichessLevels = int16_t(Int("LichessLevels", 1));
    WarnAboutSecondInstanceOfProgram = uint8_t(Int("WarnAboutSecondInstanceOfProgram", 2));
    PromptHeuristics = Flag(Int("PromptHeuristics", 0));
    MaxMemRatioForTempReg = uint8_t(Int("MaxMemRatioForTempReg", 20));
    const uint64_t total = platform::PhysicalMemoryBytes();
    const uint64_t totalMiB = total / (uint64_t(1) << 20);
    TempRegMemLimitMB = uint32_t(totalMiB * MaxMemRatioForTempReg.load() / 100);
    g_nSchedulerThreadLimit = uint32_t(totalMiB * 20 / 100);
    ClearRegisterOnStartSolving = Flag(Int("ClearRegisterOnStartSolving", 1));
    MaxMemRatioForPrecalculatedData = uint8_t(Int("MaxMemRatioForPrecalculatedData", 20));
    PrecalcMemLimit = total * MaxMemRatioForPrecalculatedData.load() / 100;
    LetAnalyzeTheSameMoveInTwoThreads = Flag(Int("LetAnalyzeTheSameMoveInTwoThreads", 1));
    CommentCompatibilityMode = Flag(Int("CommentCompatibilityMode", 0));
    ShowMainVariant = Flag(Int("ShowMainVariant", 1));
    UseMainVariantAsSortIndications = Flag(Int("UseMainVariantAsSortIndications", 0));
    LogMoves = Flag(Int("LogMoves", 0));
    RegisterInfoLog = Flag(Int("RegisterInfoLog", 0));
    TryRelaxSpecialHeuristicsLog = Flag(Int("TryRelaxSpecialHeuristicsLog", 0));
    MinimizeToTray = uint8_t(Int("MinimizeToTray", 2));
    AskForGlobalRegisterRecompression = uint8_t(Int("AskForGlobalRegisterRecompression", 0));
    UseDataPackedForRandomAccess = uint8_t(Int("UseDataPackedForRandomAccess", 2));
    GlobalRegisterForceDiskAccess = Flag(Int("GlobalRegisterForceDiskAccess", 1));
    std::string precalc = platform::ReadIniString(path, kSection, "PrecalcPath", "");
    if (precalc.size() > 254) precalc.resize(254);
    PrecalcPath = platform::Utf8ToWide(precalc);
    if (AskForGlobalRegisterRecompression.load() > UseDataPackedForRandomAccess.load()) {
        platform::ShowMessageBox(
            WarningCaption(),
            PickText("Warto\u015b\u0107 parametru AskForGlobalRegisterRecompression nie powinna by\u0107 "
                     "wi\u0119ksza ni\u017c UseDataPackedForRandomAccess.",
                     "Value of parameter AskForGlobalRegisterRecompression should not be greater than "
                     "UseDataPackedForRandomAccess.",
                     "Value of parameter AskForGlobalRegisterRecompression should not be greater than "
                     "UseDataPackedForRandomAccess."),
            platform::MessageKind::Information);
        AskForGlobalRegisterRecompression = UseDataPackedForRandomAccess.load();
    }
    AskIfSaveAfterDecompressAllToMem = Flag(Int("AskIfSaveAfterDecompressAllToMem", 0));
    if (LogMoves.load())
        platform::ShowMessageBox(
            WarningCaption(),
            PickText("Program zosta\u0142 otwarty z opcj\u0105 zapisu pe\u0142nego loga analizy - opcja jest "
                     "niezalecana (wyd\u0142u\u017ca czas analizy i produkowane s\u0105 b.du\u017ce pliki)",
                     "Program has been opened with the option to write log of full analysis - this option is not "
                     "recommended (it makes solving last much longer and produces large log files)",
                     "Program has been opened with the option to write log of full analysis - this option is not "
                     "recommended (it makes solving last much longer and produces large log files)"),
            platform::MessageKind::Information);
    // The levels are read whole, 0 (no level splits) to the dialog's 64; a
    // value outside falls back to the default alone.
    const int levels = Int("MultithreadingLevels", 1);
    MultithreadingLevels = uint8_t(levels >= 0 && levels <= kMaxMultithreadingLevels ? levels : 1);
    LogToFileTmpRegLoad = Flag(Int("LogToFileTmpRegLoad", 1));
    CustomizedVersion = Flag(Int("CustomizedVersion", 0));
    EnableManualEngineControl = Flag(Int("EnableManualEngineControl", 0));
    ScalingWarningDismissed = Flag(Int("ScalingWarningDismissed", 0));
    SetTablebaseServer(ReadServer(path, "TablebaseHost", "TablebasePort", kDefaultTablebaseHost, kDefaultTablebasePort));
    SetMessageServer(ReadServer(path, "MessageHost", "MessagePort", "", 80));
}

void WriteOptions() {
    const std::string path = GetOptionsIniPath();
    auto Put = [&](const char* key, int value) { platform::WriteIniInt(path, kSection, key, value); };
    Put("QuickMode", QuickMode.load() ? 1 : 0);
    Put("SchedulerLevels", SchedulerLevels.load() - 1);
    Put("CustomScheduler", CustomScheduler.load() ? 1 : 0);
    Put("ObserverLevels", ObserverLevels.load());
    Put("LichessLevels", LichessLevels.load());
    const uint8_t warn = WarnAboutSecondInstanceOfProgram.load();
    Put("WarnAboutSecondInstanceOfProgram", warn > 1 ? 2 : warn);
    Put("PromptHeuristics", PromptHeuristics.load() ? 1 : 0);
    Put("MaxMemRatioForTempReg", MaxMemRatioForTempReg.load());
    Put("ClearRegisterOnStartSolving", ClearRegisterOnStartSolving.load() ? 1 : 0);
    Put("GlobalRegisterForceDiskAccess", GlobalRegisterForceDiskAccess.load() ? 1 : 0);
    Put("MaxMemRatioForPrecalculatedData", MaxMemRatioForPrecalculatedData.load());
    Put("CommentCompatibilityMode", CommentCompatibilityMode.load() ? 1 : 0);
    Put("ShowMainVariant", ShowMainVariant.load() ? 1 : 0);
    Put("UseMainVariantAsSortIndications", UseMainVariantAsSortIndications.load() ? 1 : 0);
    Put("LogMoves", LogMoves.load() ? 1 : 0);
    Put("LetAnalyzeTheSameMoveInTwoThreads", LetAnalyzeTheSameMoveInTwoThreads.load() ? 1 : 0);
    Put("RegisterInfoLog", RegisterInfoLog.load() ? 1 : 0);
    Put("TryRelaxSpecialHeuristicsLog", TryRelaxSpecialHeuristicsLog.load() ? 1 : 0);
    Put("MinimizeToTray", MinimizeToTray.load());
    Put("MultithreadingLevels", MultithreadingLevels.load());
    Put("EnableManualEngineControl", EnableManualEngineControl.load() ? 1 : 0);
}
