#include "services/options.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>

#include "chess/board/texts.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/program_log.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "services/write_failure.h"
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

// The most multithreading levels a setting may hold (the options dialog's limit).
constexpr int kMaxMultithreadingLevels = 64;
// The most scheduler levels the options dialog takes (held as the file's value + 1).
constexpr int kMaxSchedulerLevels = 9;
constexpr int kMaxPercent = 100;
constexpr long long kByteMax = UINT8_MAX;

// The three languages' caption of the start-up warnings.
std::string WarningCaption() {
    return PickText("Ostrze\u017cenie", "Warning", "\u0423\u0432\u0430\u0433\u0430");
}

// Reads a number key, held to the values its setting can take: a missing key
// gives the default silently; text that is not a number, or a number outside
// low to high, gives the default and is noted in `bad`.
long long ReadChecked(const std::string& path, const char* key, long long defaultValue, long long low,
                      long long high, std::vector<TBadOptionValue>& bad) {
    long long value = 0;
    std::string text;
    const platform::IniNumber read = platform::ReadIniNumber(path, kSection, key, value, text);
    if (read == platform::IniNumber::Missing) return defaultValue;
    if (read == platform::IniNumber::Number && value >= low && value <= high) return value;
    bad.push_back({key, text, low, high, defaultValue});
    return defaultValue;
}

// Every key of section "chess" that the program reads: the settings read
// here, the message count of the announcements and the hosts of the
// description links.
constexpr const char* kKnownKeys[] = {
    "LanguageId", "QuickMode", "WarningOnLichessDataRepetition", "SchedulerLevels", "CheckTempRegCoherency",
    "CustomScheduler", "ObserverLevels", "LichessLevels", "WarnAboutSecondInstanceOfProgram", "PromptHeuristics",
    "MaxMemRatioForTempReg", "ClearRegisterOnStartSolving", "MaxMemRatioForPrecalculatedData",
    "LetAnalyzeTheSameMoveInTwoThreads", "CommentCompatibilityMode", "ShowMainVariant",
    "UseMainVariantAsSortIndications", "LogMoves", "RegisterInfoLog", "TryRelaxSpecialHeuristicsLog",
    "MinimizeToTray", "AskForGlobalRegisterRecompression", "UseDataPackedForRandomAccess",
    "GlobalRegisterForceDiskAccess", "PrecalcPath", "AskIfSaveAfterDecompressAllToMem", "MultithreadingLevels",
    "LogToFileTmpRegLoad", "CustomizedVersion", "EnableManualEngineControl", "ScalingWarningDismissed",
    "LastProcessedMsgId", "TablebaseHost", "TablebasePort", "MessageHost", "MessagePort", "LinkHostY",
    "LinkHostP", "LinkHostA", "LinkHostM", "LinkHostG", "LinkHostS"};

std::string LowerCaseKey(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// What of the file the settings will not read as it stands: a file that is
// not read at all, keys no setting has, keys given more than once (names
// compared without regard to case, as they are read).
std::vector<TBadOptionValue> CheckOptionsFileKeys(const std::string& path) {
    std::vector<TBadOptionValue> notes;
    if (!platform::PathExists(path)) return notes;
    std::string bytes;
    if (!platform::FileExists(path) || !platform::ReadFileBytes(path, bytes)) {
        notes.push_back({"", "", 0, 0, 0, TOptionFault::NotAFile});
        return notes;
    }
    if (platform::LooksLikeUtf16(bytes)) {
        notes.push_back({"", "", 0, 0, 0, TOptionFault::Utf16File});
        return notes;
    }
    std::set<std::string> known;
    for (const char* key : kKnownKeys) known.insert(LowerCaseKey(key));
    std::map<std::string, size_t> repeated; // lower-case name -> its note
    for (const auto& [key, value] : platform::ReadIniKeys(path, kSection)) {
        const std::string name = LowerCaseKey(key);
        if (!known.count(name)) {
            if (repeated.emplace(name, notes.size()).second)
                notes.push_back({key, value, 0, 0, 0, TOptionFault::UnknownKey});
            continue;
        }
        auto [it, first] = repeated.emplace(name, notes.size());
        if (first) {
            notes.push_back({key, value, 0, 0, 0, TOptionFault::RepeatedKey, 1});
        } else {
            ++notes[it->second].m_nCount;
        }
    }
    // Keys given once are read as they are.
    std::erase_if(notes, [](const TBadOptionValue& n) { return n.m_nFault == TOptionFault::RepeatedKey && n.m_nCount < 2; });
    return notes;
}

TServerSetting ReadServer(const std::string& path, const char* hostKey, const char* portKey, const char* host,
                          uint16_t port, std::vector<TBadOptionValue>& bad) {
    TServerSetting server;
    server.m_sHost = platform::ReadIniString(path, kSection, hostKey, host);
    server.m_nPort = uint16_t(ReadChecked(path, portKey, port, 1, 65535, bad));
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

std::string BadOptionValueText(const std::string& file, const TBadOptionValue& bad) {
    const std::string value = "\"" + platform::EscapeRawBytes(bad.m_sText) + "\"";
    const std::string key = platform::EscapeRawBytes(bad.m_sKey);
    const std::string count = std::to_string(bad.m_nCount);
    switch (bad.m_nFault) {
    case TOptionFault::Value:
        break;
    case TOptionFault::UnknownKey:
        return platform::EscapeFileName(file) + ": " +
               PickText("klucz " + key + " nie jest ustawieniem programu; pomini\u0119to go.",
                        "the key " + key + " is no setting of the program; it is not read.",
                        "\u043a\u043b\u044e\u0447 " + key +
                            " \u043d\u0435 \u0454 \u043d\u0430\u043b\u0430\u0448\u0442\u0443\u0432\u0430\u043d\u043d\u044f\u043c \u043f\u0440\u043e\u0433\u0440\u0430\u043c\u0438; "
                            "\u0439\u043e\u0433\u043e \u043f\u0440\u043e\u043f\u0443\u0449\u0435\u043d\u043e.");
    case TOptionFault::RepeatedKey:
        return platform::EscapeFileName(file) + ": " +
               PickText("klucz " + key + " podano " + count + " razy; u\u017cyto pierwszej warto\u015bci, " + value + ".",
                        "the key " + key + " is given " + count + " times; the first value, " + value + ", is used.",
                        "\u043a\u043b\u044e\u0447 " + key + " \u0437\u0430\u0434\u0430\u043d\u043e " + count +
                            " \u0440\u0430\u0437\u0456\u0432; \u0432\u0438\u043a\u043e\u0440\u0438\u0441\u0442\u0430\u043d\u043e \u043f\u0435\u0440\u0448\u0435 "
                            "\u0437\u043d\u0430\u0447\u0435\u043d\u043d\u044f, " + value + ".");
    case TOptionFault::Utf16File:
        return platform::EscapeFileName(file) + ": " +
               PickText("plik jest zapisany w kodowaniu UTF-16, kt\u00f3rego program nie czyta (zapisz go w UTF-8); "
                        "wszystkie ustawienia maj\u0105 warto\u015bci domy\u015blne.",
                        "the file is in UTF-16, which the program does not read (save it as UTF-8); every setting "
                        "keeps its default.",
                        "\u0444\u0430\u0439\u043b \u0437\u0431\u0435\u0440\u0435\u0436\u0435\u043d\u043e \u0432 \u043a\u043e\u0434\u0443\u0432\u0430\u043d\u043d\u0456 UTF-16, \u044f\u043a\u043e\u0433\u043e "
                        "\u043f\u0440\u043e\u0433\u0440\u0430\u043c\u0430 \u043d\u0435 \u0447\u0438\u0442\u0430\u0454 (\u0437\u0431\u0435\u0440\u0435\u0436\u0456\u0442\u044c \u0439\u043e\u0433\u043e \u0432 UTF-8); "
                        "\u0443\u0441\u0456 \u043d\u0430\u043b\u0430\u0448\u0442\u0443\u0432\u0430\u043d\u043d\u044f \u043c\u0430\u044e\u0442\u044c \u0442\u0438\u043f\u043e\u0432\u0456 \u0437\u043d\u0430\u0447\u0435\u043d\u043d\u044f.");
    case TOptionFault::NotAFile:
        return platform::EscapeFileName(file) + ": " +
               PickText("to nie jest zwyk\u0142y plik; wszystkie ustawienia maj\u0105 warto\u015bci domy\u015blne.",
                        "not a regular file; every setting keeps its default.",
                        "\u0446\u0435 \u043d\u0435 \u0437\u0432\u0438\u0447\u0430\u0439\u043d\u0438\u0439 \u0444\u0430\u0439\u043b; \u0443\u0441\u0456 \u043d\u0430\u043b\u0430\u0448\u0442\u0443\u0432\u0430\u043d\u043d\u044f "
                        "\u043c\u0430\u044e\u0442\u044c \u0442\u0438\u043f\u043e\u0432\u0456 \u0437\u043d\u0430\u0447\u0435\u043d\u043d\u044f.");
    }
    const std::string low = std::to_string(bad.m_nLow), high = std::to_string(bad.m_nHigh),
                      fallback = std::to_string(bad.m_nDefault);
    return platform::EscapeFileName(file) + ": " +
           PickText("warto\u015b\u0107 " + value + " klucza " + bad.m_sKey + " nie jest liczb\u0105 ca\u0142kowit\u0105 od " +
                        low + " do " + high + "; u\u017cyto warto\u015bci domy\u015blnej " + fallback + ".",
                    "the value " + value + " of " + bad.m_sKey + " is not a whole number from " + low + " to " +
                        high + "; the default " + fallback + " is used.",
                    "\u0437\u043d\u0430\u0447\u0435\u043d\u043d\u044f " + value + " \u043a\u043b\u044e\u0447\u0430 " + bad.m_sKey +
                        " \u043d\u0435 \u0454 \u0446\u0456\u043b\u0438\u043c \u0447\u0438\u0441\u043b\u043e\u043c \u0432\u0456\u0434 " + low + " \u0434\u043e " + high +
                        "; \u0432\u0438\u043a\u043e\u0440\u0438\u0441\u0442\u0430\u043d\u043e \u0442\u0438\u043f\u043e\u0432\u0435 \u0437\u043d\u0430\u0447\u0435\u043d\u043d\u044f " + fallback + ".");
}

std::vector<TBadOptionValue> ReadOptions() { return ReadOptionsFrom(GetOptionsIniPath()); }

std::vector<TBadOptionValue> ReadOptionsFrom(const std::string& path) {
    std::vector<TBadOptionValue> bad = CheckOptionsFileKeys(path);
    auto Int = [&](const char* key, long long defaultValue, long long low, long long high) {
        return ReadChecked(path, key, defaultValue, low, high, bad);
    };
    // A flag is written as 1 or 0; any other value is no choice of the user's.
    auto Flag = [&](const char* key, uint8_t defaultValue) { return uint8_t(Int(key, defaultValue, 0, 1)); };
    SetLanguageId(int(Int("LanguageId", 1, 0, 2)));
    QuickMode = Flag("QuickMode", 1);
    WarningOnLichessDataRepetition = Flag("WarningOnLichessDataRepetition", 0);
    // The file holds the levels less one.
    SchedulerLevels = int16_t(Int("SchedulerLevels", 5, -1, kMaxSchedulerLevels - 1) + 1);
    CheckTempRegCoherency = Flag("CheckTempRegCoherency", 1);
    CustomScheduler = Flag("CustomScheduler", 1);
    ObserverLevels = int16_t(Int("ObserverLevels", 0, INT16_MIN, INT16_MAX));
    // Every negative count means no lookup at all.
    LichessLevels = int16_t(Int("LichessLevels", 1, INT16_MIN, INT16_MAX));
    WarnAboutSecondInstanceOfProgram = uint8_t(Int("WarnAboutSecondInstanceOfProgram", 2, 0, kByteMax));
    PromptHeuristics = Flag("PromptHeuristics", 0);
    MaxMemRatioForTempReg = uint8_t(Int("MaxMemRatioForTempReg", 20, 0, kMaxPercent));
    const uint64_t total = platform::PhysicalMemoryBytes();
    const uint64_t totalMiB = total / (uint64_t(1) << 20);
    TempRegMemLimitMB = uint32_t(totalMiB * MaxMemRatioForTempReg.load() / 100);
    g_nSchedulerThreadLimit = uint32_t(totalMiB * 20 / 100);
    ClearRegisterOnStartSolving = Flag("ClearRegisterOnStartSolving", 1);
    MaxMemRatioForPrecalculatedData = uint8_t(Int("MaxMemRatioForPrecalculatedData", 20, 0, kMaxPercent));
    PrecalcMemLimit = total * MaxMemRatioForPrecalculatedData.load() / 100;
    LetAnalyzeTheSameMoveInTwoThreads = Flag("LetAnalyzeTheSameMoveInTwoThreads", 1);
    CommentCompatibilityMode = Flag("CommentCompatibilityMode", 0);
    ShowMainVariant = Flag("ShowMainVariant", 1);
    UseMainVariantAsSortIndications = Flag("UseMainVariantAsSortIndications", 0);
    LogMoves = Flag("LogMoves", 0);
    RegisterInfoLog = Flag("RegisterInfoLog", 0);
    TryRelaxSpecialHeuristicsLog = Flag("TryRelaxSpecialHeuristicsLog", 0);
    MinimizeToTray = uint8_t(Int("MinimizeToTray", 2, 0, kByteMax));
    AskForGlobalRegisterRecompression = uint8_t(Int("AskForGlobalRegisterRecompression", 0, 0, kByteMax));
    UseDataPackedForRandomAccess = uint8_t(Int("UseDataPackedForRandomAccess", 2, 0, kByteMax));
    GlobalRegisterForceDiskAccess = Flag("GlobalRegisterForceDiskAccess", 1);
    // At most 254 characters are kept, counted after decoding so that a
    // character of several bytes is never cut in two.
    std::wstring precalc = platform::Utf8ToWide(platform::ReadIniString(path, kSection, "PrecalcPath", ""));
    if (precalc.size() > 254) precalc.resize(254);
    PrecalcPath = precalc;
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
    AskIfSaveAfterDecompressAllToMem = Flag("AskIfSaveAfterDecompressAllToMem", 0);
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
    // The levels are read whole, 0 (no level splits) to the dialog's 64, so
    // that a count the options dialog saved comes back as the user set it.
    MultithreadingLevels = uint8_t(Int("MultithreadingLevels", 1, 0, kMaxMultithreadingLevels));
    LogToFileTmpRegLoad = Flag("LogToFileTmpRegLoad", 1);
    CustomizedVersion = Flag("CustomizedVersion", 0);
    EnableManualEngineControl = Flag("EnableManualEngineControl", 0);
    ScalingWarningDismissed = Flag("ScalingWarningDismissed", 0);
    SetTablebaseServer(
        ReadServer(path, "TablebaseHost", "TablebasePort", kDefaultTablebaseHost, kDefaultTablebasePort, bad));
    SetMessageServer(ReadServer(path, "MessageHost", "MessagePort", "", 80, bad));
    return bad;
}


std::string OptionsWriteFailureText(const std::string& file, int error) {
    return PickText("Nie uda\u0142o si\u0119 zapami\u0119ta\u0107 ustawie\u0144 w pliku ",
                    "The settings could not be saved in the file ",
                    "\u041d\u0435 \u0432\u0434\u0430\u043b\u043e\u0441\u044f \u0437\u0431\u0435\u0440\u0435\u0433\u0442\u0438 "
                    "\u043d\u0430\u043b\u0430\u0448\u0442\u0443\u0432\u0430\u043d\u043d\u044f \u0443 \u0444\u0430\u0439\u043b\u0456 ") +
           platform::EscapeFileName(file) + "." + platform::WideToUtf8(WriteFailureReason(error)) +
           PickText("\nObowi\u0105zuj\u0105 do zamkni\u0119cia programu.", "\nThey apply until the program is closed.",
                    "\n\u0412\u043e\u043d\u0438 \u0434\u0456\u044e\u0442\u044c \u0434\u043e \u0437\u0430\u043a\u0440\u0438\u0442\u0442\u044f "
                    "\u043f\u0440\u043e\u0433\u0440\u0430\u043c\u0438.");
}

bool WriteOptionsKey(const std::string& file, const char* key, const std::string& value) {
    int error = 0;
    if (platform::WriteIniString(file, kSection, key, value, &error)) return true;
    platform::WriteGuiLog("%s", OptionsWriteFailureText(file, error ? error : EIO).c_str());
    return false;
}

std::string WriteOptions() {
    const std::string path = GetOptionsIniPath();
    // The first key that cannot be written stops the rest: they would fail alike.
    int error = 0;
    auto Put = [&](const char* key, int value) {
        if (error == 0 && !platform::WriteIniInt(path, kSection, key, value, &error) && error == 0) error = EIO;
    };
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
    return error == 0 ? std::string() : OptionsWriteFailureText(path, error);
}
