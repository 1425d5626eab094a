#include "app/dialogs/options_dialog.h"

#include <algorithm>
#include <cstdio>

#include "app/shell/menu_state.h"
#include "app/shell/window_state.h"
#include "globalreg/store/register_loading.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "problems/problem_collection.h"
#include "services/options.h"

namespace dialogs {

namespace {

constexpr uint64_t kMiB = uint64_t(1) << 20;

// The name of the online tablebase service in the label and the message of
// its levels: its host, or, with none set, the service named in the language.
std::string TablebaseServiceName() {
    const std::string host = GetTablebaseServer().m_sHost;
    if (!host.empty()) return host;
    return Pick("internetowej bazy końcówek", "the online tablebase", "онлайн-бази ендшпілів");
}

// Fields 925, 987, 861 and 866: a signed decimal number from the start of the
// text (at most 15 characters, leading blanks dropped); a number 0 must be
// written as such (a text without digits is no number).
bool ReadOptionsSignedField(const std::string& field, long long& value) {
    const std::string text = TrimLeadingSpaces(field.substr(0, 15));
    if (text.empty()) return false;
    value = LeadingNumber(text);
    return value != 0 || text[0] == '0';
}

void OptionsBox(const std::string& text) {
    platform::ShowMessageBox(InformationCaption(), text, platform::MessageKind::Information);
}

void OptionsNote(const std::string& text) {
    platform::ShowMessageBox(WarningCaption(), text, platform::MessageKind::Information);
}

std::string OptionsNumber(long long value) { return std::to_string(value); }

void FillOptionsTexts(TDialogModel& m) {
    m.m_sCaption = Pick("Opcje", "Options", "Параметри");
    auto Set = [&](int id, const char* pl, const char* en, const char* uk) { m.SetText(id, Pick(pl, en, uk)); };
    Set(860, "Ilość wątków ^ ilość poziomów multithreadingu", "Num.of threads ^ num.of multithreading levels",
        "Кількість потоків ^ кількість рівнів багатопоточності");
    m.SetText(865, "^");
    Set(910, "Dodawaj powtórzone pozycje do rejestru tymczasowego", "Add repeated positions to temporary data",
        "Додайте повторювані позиції до тимчасових даних");
    Set(921, "Tak (quick mode)", "Yes (quick mode)", "Так (quick mode)     ");
    Set(922, "Nie (safe mode)", "No (safe mode)", "Ні (safe mode)    ");
    Set(950, "Max. % pamięci RAM jaką mogą zajmować dane tymczasowe problemu",
        "Max. % of RAM that temporary data of a problem can occupy",
        "Макс. % RAM, яку можуть зайняти тимчасові дані проблеми");
    Set(960, "Ilość poziomów schedulera (default=6, wyłączony=0)", "Num.of scheduler levels (default=6, off=0)",
        "Кількість рівнів планувальника (default=6, off=0)");
    Set(971, "Custom scheduler", "Custom scheduler", "Індивідуальний");
    Set(975, "Użyj głównego wariantu jako wskazówek sortowania", "Use main variant as sort indications for engine",
        "Візьміть основний варіант як ознаки сортування");
    Set(976, " (może przyspieszyć rozwiązywanie)", " (can speed up solving)",
        " (може прискорити розв’язання)                                ");
    Set(961, "Ilość poziomów observera (default=0, wyłączony=0)", "Num.of observer levels (default=0, off=0)",
        "Кількість рівнів спостерігача (default=0, off=0)");
    Set(968, "Max. % pamięci RAM jaką mogą zajmować dane prekalkulowane",
        "Max. % of memory that precalculated/Nalimov data can occupy",
        "Макс. % RAM, яку можуть займати попередньо обчислені/Налімов дані");
    const std::string service = TablebaseServiceName();
    m.SetText(988, Pick("Ilość poziomów analizy z pobieraniem rozwiązania z ", "Num.of move levels with solutions taken from ",
                        "Кількість рівнів ходів із рішеннями взятими з ") +
                       service +
                       Pick(" (default=1, off=0, even in GUI off=-1)", " (default=1, off=0, even in GUI off=-1)",
                            " (default=1, off=0, навіть у GUI вимкнено=-1)"));
    Set(965, "Zawsze czyść rejestr na starcie rozwiązywania głównego problemu",
        "Always clear temporary data when starting solving", "Завжди очищайте тимчасові дані, починаючи розв’язування");
    Set(930, "Zawsze wyświetlaj okno wyboru heurystyk", "Always display heuristics selection dialog",
        "Завжди відображати діалогове вікно вибору евристики ");
    Set(974, "Wyświetlaj główny wariant przy przejściu do problemu",
        "Always display main variant when navigating to a problem",
        "Завжди відображати основний варіант під час переходу до проблеми");
    Set(980, "Minimalizuj program do notification area (sys.tray)", "Minimize program to notification area (sys.tray)",
        "Згорнути програму в область сповіщень (sys.tray)");
    for (int id : {982, 989, 995}) Set(id, "Nie", "No", "Ні   ");
    for (int id : {983, 990}) Set(id, "Tak", "Yes", "Так     ");
    Set(984, "Tylko z klawiszem Ctrl", "Only with Ctrl key", "Тільки з клавішею Ctrl                    ");
    Set(985, "Zapisuj pełny log analizy (niezalecane)", "Write full log of analysis (unrecommended)",
        "Написати повний журнал аналізу (не рекомендується)");
    Set(992, "Ostrzegaj o otwarciu kolejnej instancji programu", "Warn if not the first instance of program",
        "Попереджати, якщо не перший екземпляр програми ");
    Set(991, "Tylko informacja w pasku", "Only info in status bar", "Тільки інфо в рядку стану                         ");
    Set(993, "Zezwalaj na ręczne sterowanie silnikiem", "Enable manual engine control",
        "Увімкнути ручне керування двигуном");
    Set(994, "Tak (niezalecane)", "Yes (not recommended)", "Так (не рекомендується)                        ");
    Set(955, "&Zapamiętaj ustawienia", "&Save settings", "Збережіть налаштування ");
    m.SetText(1, "&OK");
    Set(2, "&Anuluj", "&Cancel", "Анулювати");
}

void SetOptionsHelp(TDialogModel& m) {
    m[861].m_sHelp =
        "Number of threads of the analysis (applies only to the first move of the analysis; the "
        "others are analyzed in one thread using the temporary data obtained during the analysis of "
        "the first move; this temporary data is removed from memory when navigating away from the "
        "problem, so after navigating back, the main position should be analyzed again in order to "
        "expect other moves to be evaluated in the efficient manner).\n\nNumber of threads is "
        "automatically selected based on the hardware (number of processors/cores).\nEngine "
        "sometimes tries to override the default selection by forcing a larger number of threads "
        "when it gives chances to improve speed.";
    m[866].m_sHelp =
        "Number of levels of multithreading - which means how many of the first moves of white will "
        "be analyzed in multiple threads.\nFor example 1 means that only for the first move of white "
        "there will be multiple threads. On the other hand 2 means that also when analyzing the "
        "second move of white, multiple threads will be spawned. The most typical setting 4^2 (4 "
        "threads and 2 levels of multithreading) means that effectively there will be up to 16 "
        "threads running at the same time (although quantity of threads can be increased due to "
        "scheduler that 'juggles' threads)\n\nMultithreading levels should be adjusted to the "
        "physical machine capabilities (number of physical cores/processors).\nThe default value "
        "depends on number of processor/processor cores (1 multithreading level on machines with no "
        "more than 4 processors/cores and 2 multithreading levels otherwise)\n\nNote also that there "
        "are special cases/positions in which the engine can silently force the number of levels of "
        "multithreading. Thus, the setting can be treated as a recommendation/indication only.";
    for (int id : {921, 922})
        m[id].m_sHelp =
            "* Safe mode means that position repetition will not trigger adding this position to "
            "temporary register of positions in which checkmate is doubtful.\n* Quick mode is in fact an "
            "additional, implicit heuristics (never relaxed, but off in pass without heuristics) that "
            "can speed up solving significantly but in some types of positions it can cause overlooking "
            "the solution (particularly when there is a few movable pieces on both sides, e.g. 'duels' "
            "of bishop vs. knight). That's why, even if quick mode is on by config, in some types of "
            "positions the engine forces safe mode. Quick mode actually means that every position after "
            "a position repetition will be added to a temporary register of positions in which check "
            "mate is considered doubtful.\n\nThe most important consequence of quick mode is that "
            "potentially (with a very low probability) it can overlook some solution even in run with "
            "heuristics (the final run - without heuristics - is not affected).";
    m[925].m_sHelp =
        "Scheduler is a mechanism to 'juggle' threads (switch between threads) and this way it "
        "extends the standard multithreading capabilities. It works for white moves that are outside "
        "multithreading levels (so typically for 3rd, 4th and so on; up to 8th move by default). It "
        "is intended to provide a quantum of time also for moves that were not sorted as the best "
        "white move in some particular position.\nUsage of scheduler can be very advantagous in case "
        "of very long moremovers\n\nThe default value is 6 scheduler levels (but no more than 9). "
        "The meaning of this value is the following: if we have multithreading levels 4^2 and 6 "
        "levels of multithreading, then the first two white moves of analysis will automatically be "
        "spawned in 4 threads (4 white moves sorted as the best ones in a position for each thread), "
        "which will typically result in 16 main threads (unless white have less valid white moves in "
        "some position). Moves 3-8 will be analysed single threaded (only the move sorted as the "
        "best one) with one exception: after a few seconds/milliseconds there may be a switch to "
        "another thread to give a quantum of time of analysis to move(s) that were sorted as almost "
        "the best. As a result, the problem will/may be analyzed by much more than 16 threads, but "
        "no more than 16 of them will be active at the same time.\n\nNote that currently scheduler "
        "is not working in case of passes with FindForcedMate heuristics. It activates as soon as "
        "this heuristics is relaxed by the engine.\n\nNote also that scheduler has a side effect: it "
        "breaks the linearity of analysis and, thus, is not suitable in passes with logger on (lines "
        "of log file will be distored/mixed in such case) and either not quite suitable in case we "
        "want to observe/peek the engine progress (the progress lines will contain many spurious "
        "'blinking').\n\nNote also that there are position types in which scheduler may cause a "
        "slowdown (the better built-in sorting/analysis of some position type, the lower need for "
        "scheduler). For example positions that are known to solve better without scheduler are the "
        "following positions from file sample_positions.cp: 369, 454, 1477 (this one requires also "
        "an additional option: Use main variant as sort indications), 7948, 7965, 8595";
    m[972].m_sHelp =
        "Custom scheduler is a possibility to use the scheduler in specific positions outside the "
        "range defined by scheduler levels. This option should be on (it may be off when in need to "
        "increase stability)";
    m[951].m_sHelp =
        "This field contains percentage ratio that specifies how much RAM can be occupied by "
        "temporary data (solved subproblems) of currently solved problem.\nWhen this ratio is "
        "exceeded, the solutions of the simplest positions (usually #2 subproblems) are removed from "
        "memory.\n\nNote that in case more than one instance of the program is run simultaneously "
        "(or more than one problem being solved at the same time; both not recommended), this value "
        "should be adjusted accordingly to avoid system instability / low responsiveness due to "
        "excessive memory usage.";
    m[969].m_sHelp =
        "This field contains percentage ratio that specifies how much RAM can be occupied by "
        "precalculated data (Nalimov endgame tablebases) loaded from local disk drive.\n\nWhen this "
        "ratio is exceeded, the precalculated data that was used the least recently, will be removed "
        "from memory.\n\nThis program currently uses precalculated data of its own format only (.lz4 "
        "and .lzw files located in subfolder Precalc of installation folder). Only 4-piece data (two "
        "kings + two other pieces) are included in the standard installation package.\n\nNote that "
        "in case more than one instance of the program is run simultaneously (or more than one "
        "problem being solved at the same time; both not recommended), this value should be adjusted "
        "accordingly to avoid system instability / low responsiveness due to excessive memory usage.";
    m[976].m_sHelp =
        "This option has a direct effect on how engine analyzes position: moves in variant saved as "
        "'Main variant' will be treated as an indication for the engine how to sort moves - white "
        "moves from this variant will be sorted as the best ones.\n\nIn some cases setting this "
        "option on can considerably speed up solving (although admittedly the main intended function "
        "of the engine is to be able to find solution(s) fast even without such indications)";
    m[987].m_sHelp =
        "The engine can automatically take advantage of 7-piece Syzygy tablebases (although it is "
        "not fully suitable for evaluation of moremovers, since this database contains only "
        "WDL/WinDrawLose data) by quering internet database. This involves a slowdown, which can be "
        "considered significant, that's why this setting was introduced to reduce latencies.\n\nThe "
        "value of this settings specifies positions for how many first white moves should be queried "
        "in this Syzygy/Lichess database.\nBy default only the original position of a problem is "
        "queried in Syzygy/Lichess database (1 level). By doing this the engine is able to "
        "immediately skip the analysis of moves that lead to draw or lose.\n\nNote also that every "
        "position downloaded from Syzygy/Lichess is stored in subfolder SavedTmpSyzygyData of "
        "program installation folder. However these local databases are stored per problem, so the "
        "same position may have to be looked up more than once in Syzygy/Lichess, if it appears "
        "during analysis of different starting positions.";
    m[966].m_sHelp =
        "This option applies only to first move of analysis and lets force analyzing position once "
        "again (all the internal temporary data in memory are removed). It is useful mainly when "
        "testing the engine. In a typical usage this option should be off in order to let the engine "
        "speed up analysis by using all the available information.";
    m[940].m_sHelp =
        "This option, when set on, causes to display heuristics selection dialog any time a search "
        "for mate (main problem/first move) is started. When this option is off, heuristics "
        "selection dialog will appear only when user holds Ctrl key while clicking Start button.";
    m[973].m_sHelp =
        "This option should usually be set on. However there is one exception: if some user would "
        "like to seek solution(s) by himself/herself, automatically displayed main variant (usually "
        "containing solution) may be a spoiler (in such case this option should better be off)";
    m[986].m_sHelp =
        "Setting this option on is not recommented and should be used with caution: it causes to a "
        "write log file (one log file for each thread of analysis). This slows down analysis "
        "significantly but, what's worse, log files can really be huge.\n\nNote also that engine, "
        "due to optimizations, may skip logging a few final moves before mate (the engine often "
        "considers #6 or #7 as a 'unit'). Also some variant may be unavailable in case a position is "
        "taken from a temporary register (a database created on the fly).\n\nCreated log file "
        "contains not only indented moves but also position id after each move (this position id is "
        "shorter than FEN code and can also be copy-pasted into the program window)\n\nWhen this "
        "option is on, scheduler should be off (scheduler levels 0, custom scheduler off), otherwise "
        "log file may be not readable because linearity of analysis may be broken by scheduler.";
    for (int id : {982, 983, 984})
        m[id].m_sHelp =
            "This option lets customize behaviour of program when user clicks Minimize button or uses "
            "Minimize from system menu. Minimization to notification area (sys.tray) is also possible:\n "
            "* No - the program is always minimized in a normal way and its icon stays on task bar,\n * "
            "Yes - the program is always minimized to notification area (sys.tray) - the area usually "
            "available on the right side of task bar and containing safely hardware removal (e.g. "
            "external drives) and icons of other utility programs,\n * only with Ctrl key (the default "
            "and recommended setting) - user can decide whether he or she wants to minimize to "
            "notification area (sys.tray); only when Ctrl pressed while clicking Minimize will cause "
            "minimization to notification area.";
    for (int id : {989, 990, 991})
        m[id].m_sHelp =
            "This option lets specify if (and how) to warn when starting a second (or further) instance "
            "of this program:\n * No - don't warn at all\n * Yes (recommended) - warn by displaying a "
            "warning popup message\n * Only info in status bar - only a text in status bar of the opened "
            "instance will appear.\n\nRunning a second (or further) instance of this program can be "
            "risky:\n * currently program does not detect attempts to read/use the same file (.cp file "
            "containing chess problems) by two or more instances - instances might overwrite each "
            "other's work\n * max memory usage ratios are configured with assumption that only one "
            "instance is running at the same time - running more than one instance can cause excessive "
            "memory usage and can lead to system instability (low responsiveness due to swapping unused "
            "memory to disk)";
    for (int id : {995, 994})
        m[id].m_sHelp =
            "This options lets switch on/off possibility to manually change behaviour of the engine. By "
            "default this option if off, because it is risky: it can cause false negatives (no solution "
            "found, while in fact there can be solutions) or false positives, that's why it has to be "
            "used by advanced users with awareness of the risks.\n\nFalse negatives are possible when "
            "user asks the engine to skip analysis of some White's move.\nFalse positives are possible "
            "when user asks the engine to skip analysis of some Blacks's move.";
}

void LayOutOptionsDialog(TDialogModel& m) {
    using K = TControlKind;
    m.m_nWidth = 430;
    m.m_nHeight = 300;
    auto Label = [&](int id, int y, int h = 12) { m.Add(id, K::Label, 15, y, 250, h, 0, h > 12); };
    Label(860, 10);
    m.Add(861, K::Edit, 270, 8, 25, 12);
    m.Add(865, K::Label, 298, 10, 8, 12);
    m.Add(866, K::Edit, 308, 8, 25, 12);
    Label(910, 25);
    m.Add(921, K::Radio, 270, 25, 70, 12, 1);
    m.Add(922, K::Radio, 345, 25, 75, 12, 1);
    Label(950, 40);
    m.Add(951, K::Edit, 270, 38, 25, 12);
    m.Add(952, K::Label, 300, 40, 60, 12);
    Label(960, 55);
    m.Add(925, K::Edit, 270, 53, 25, 12);
    Label(971, 70);
    m.Add(972, K::CheckBox, 270, 70, 12, 12);
    Label(975, 85);
    m.Add(976, K::CheckBox, 270, 85, 140, 12);
    Label(961, 100);
    m.Add(926, K::Edit, 270, 98, 25, 12);
    Label(968, 115);
    m.Add(969, K::Edit, 270, 113, 25, 12);
    m.Add(970, K::Label, 300, 115, 60, 12);
    Label(988, 135, 20);
    m.Add(987, K::Edit, 270, 138, 25, 12);
    Label(965, 160);
    m.Add(966, K::CheckBox, 270, 160, 12, 12);
    Label(930, 175);
    m.Add(940, K::CheckBox, 270, 175, 12, 12);
    Label(974, 190);
    m.Add(973, K::CheckBox, 270, 190, 12, 12);
    Label(980, 205);
    m.Add(982, K::Radio, 270, 205, 30, 12, 2);
    m.Add(983, K::Radio, 302, 205, 30, 12, 2);
    m.Add(984, K::Radio, 334, 205, 90, 12, 2);
    Label(985, 220);
    m.Add(986, K::CheckBox, 270, 220, 12, 12);
    Label(992, 235);
    m.Add(989, K::Radio, 270, 235, 30, 12, 3);
    m.Add(990, K::Radio, 302, 235, 30, 12, 3);
    m.Add(991, K::Radio, 334, 235, 90, 12, 3);
    Label(993, 250);
    m.Add(995, K::Radio, 270, 250, 30, 12, 4);
    m.Add(994, K::Radio, 302, 250, 100, 12, 4);
    m.Add(955, K::Button, 15, 275, 110, 14);
    m.Add(1, K::DefaultButton, 135, 275, 55, 14);
    m.Add(2, K::Button, 200, 275, 55, 14);
}

void InitOptionsDialog(TDialogModel& m, uint64_t physical) {
    FillOptionsTexts(m);
    m.SetText(861, OptionsNumber((long long)EngineThreadCount.load()));
    m.SetText(866, OptionsNumber(MultithreadingLevels.load()));
    m.SetText(925, OptionsNumber(SchedulerLevels.load()));
    m.SetText(926, OptionsNumber(ObserverLevels.load()));
    m.Enable(926, false);
    m.SetText(969, OptionsNumber(MaxMemRatioForPrecalculatedData.load()));
    m.SetText(951, OptionsNumber(MaxMemRatioForTempReg.load()));
    m.SetText(987, OptionsNumber(LichessLevels.load()));
    m.SetText(970, FormatPrecalcMemoryLimit(-1, physical));
    m.SetText(952, FormatTempRegMemoryLimit(-1, physical));
    m.SetChecked(QuickMode.load() ? 921 : 922, true);
    const uint8_t tray = MinimizeToTray.load();
    m.SetChecked(tray == 0 ? 982 : tray == 1 ? 983 : 984, true);
    const uint8_t warn = WarnAboutSecondInstanceOfProgram.load();
    m.SetChecked(warn == 0 ? 989 : warn == 2 ? 990 : 991, true);
    m.SetChecked(EnableManualEngineControl.load() ? 994 : 995, true);
    m.SetChecked(972, CustomScheduler.load() != 0);
    m.SetChecked(976, UseMainVariantAsSortIndications.load() != 0);
    m.SetChecked(966, ClearRegisterOnStartSolving.load() != 0);
    m.SetChecked(940, PromptHeuristics.load() != 0);
    m.SetChecked(973, ShowMainVariant.load() != 0);
    m.SetChecked(986, LogMoves.load() != 0);
    SetOptionsHelp(m);
}

} // namespace

std::string FormatMemoryLimitText(uint64_t bytes) {
    const uint32_t mib = uint32_t(bytes / kMiB);
    char buffer[64];
    if (mib >= 1000)
        std::snprintf(buffer, sizeof buffer, "%0.1f GB", double(mib) / 1024.0);
    else
        std::snprintf(buffer, sizeof buffer, "%d MB", int(mib));
    return buffer;
}

std::string FormatTempRegMemoryLimit(int ratio, uint64_t physicalBytes) {
    const uint64_t bytes = ratio < 0 ? uint64_t(TempRegMemLimitMB.load()) * kMiB : uint64_t(ratio) * physicalBytes / 100;
    return FormatMemoryLimitText(bytes);
}

std::string FormatPrecalcMemoryLimit(int ratio, uint64_t physicalBytes) {
    const uint64_t bytes = ratio < 0 ? PrecalcMemLimit.load() : uint64_t(ratio) * physicalBytes / 100;
    return FormatMemoryLimitText(bytes);
}

bool ReadNumberField(const std::string& field, long long& value) {
    const std::string text = TrimLeadingSpaces(field);
    if (text.empty() || text.size() > 18) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    value = LeadingNumber(text);
    return true;
}

bool ApplyOptionsDialog(TDialogModel& m, uint64_t physical, bool& threadsChanged) {
    // Every field is checked before any setting changes, so a refused field
    // leaves all of them as they were.
    long long precalcRatio = 0, tempRatio = 0, scheduler = 0, tablebase = 0, threads = 0, levels = 1;
    if (!ReadNumberField(m.Text(969), precalcRatio) || precalcRatio > 100) {
        OptionsBox(Pick("Niepoprawna informacja w polu z ilością pamięci dla danych prekalkulowanych.",
                        "Improper value in field with memory ratio for precalculated data.",
                        "Неправильне значення в полі з коефіцієнтом пам’яті для попередньо обчислених даних."));
        return false;
    }
    if (!ReadNumberField(m.Text(951), tempRatio) || tempRatio > 100) {
        OptionsBox(Pick("Niepoprawna informacja w polu z ilością pamięci dla rejestru tymczasowego.",
                        "Improper value in field with memory ratio for temporary data.",
                        "Невірне значення в полі з коефіцієнтом пам'яті для тимчасових даних."));
        return false;
    }
    if (!ReadOptionsSignedField(m.Text(925), scheduler) || scheduler < 0 || scheduler > 9) {
        OptionsBox(Pick("Niepoprawna wartość ilości poziomów schedulera (min=0, max=",
                        "Invalid number of scheduler levels (min=0, max=",
                        "Недійсне значення для кількості рівнів планувальника (min=0, max =") +
                   "9).");
        return false;
    }
    if (!ReadOptionsSignedField(m.Text(987), tablebase) || tablebase < -1 || tablebase > 255) {
        OptionsBox(Pick("Niepoprawna wartość ilości poziomów analizy pobierania rozwiązań z ",
                        "Invalid number of levels of analysis with solutions dowanloaded from ",
                        "Недійсне значення для кількості рівнів аналізу завантаження рішення з ") +
                   TablebaseServiceName() + Pick(" (min=-1, max=", " (min=-1, max=", " (min=-1, max =") + "255).");
        return false;
    }
    // A count that is no number is refused as the memory fields are, not taken as one thread.
    if (!ReadOptionsSignedField(m.Text(861), threads)) {
        OptionsBox(Pick("Niepoprawna informacja w polu z ilością wątków.",
                        "Improper value in field with number of threads.",
                        "Неправильне значення в полі з кількістю потоків."));
        return false;
    }
    if (threads < 0 || threads > 64) threads = 64;
    if (threads == 0) threads = 1;
    if (threads > 1) {
        if (!ReadOptionsSignedField(m.Text(866), levels)) {
            OptionsBox(Pick("Niepoprawna informacja w polu z ilością poziomów multithreadingu.",
                            "Improper value in field with number of multithreading levels.",
                            "Неправильне значення в полі з кількістю рівнів багатопоточності."));
            return false;
        }
        if (levels < 0) {
            levels = 1;
        } else if (levels == 0 || levels > 64) {
            levels = levels == 0 ? 1 : 64;
            OptionsBox("Improper value in multithreading levels option: value truncated/adjusted");
        }
    }
    uint64_t power = 1, sum = 0;
    bool tooMany = false;
    for (long long level = 0; level < levels && !tooMany; ++level) {
        power *= uint64_t(threads);
        sum += power;
        tooMany = power > 32767 || sum >= 32767;
    }
    if (tooMany) {
        OptionsBox(Pick("Zbyt duża ilość wątków i/lub poziomów multithreadingu.",
                        "Too many threads and/or multithreading levels.",
                        "Забагато потоків і/або рівнів багатопоточності."));
        return false;
    }

    MaxMemRatioForPrecalculatedData = uint8_t(precalcRatio);
    PrecalcMemLimit = uint64_t(precalcRatio) * physical / 100;
    // The register quota follows the new ratio at once, not at the next solve.
    SetGlobalRegisterQuota(int64_t(std::min<uint64_t>(PrecalcMemLimit.load(), INT64_MAX)));
    MaxMemRatioForTempReg = uint8_t(tempRatio);
    SchedulerLevels = int16_t(scheduler);
    LichessLevels = int16_t(tablebase);
    threadsChanged = EngineThreadCount.load() != uint64_t(threads) || MultithreadingLevels.load() != uint8_t(levels);
    EngineThreadCount = uint64_t(threads);
    MultithreadingLevels = uint8_t(levels);

    const bool manual = m.Checked(994);
    const bool wasManual = EnableManualEngineControl.load() != 0;
    EnableManualEngineControl = manual ? 1 : 0;
    if (manual && !wasManual)
        OptionsNote(Pick("Ręczne sterowanie silnikiem (dostępne z menu kontekstowego w pasku postępu) powinno być "
                         "używane bardzo ostrożnie, w przeciwnym razie może skutkować opuszczeniem rozwiązań lub "
                         "uzyskaniem rozwiązań omyłkowych.",
                         "Note that manual engine control (reachable from context menu in progress info area) should "
                         "be used very carefully, otherwise can result in skipping solutions or false positives.",
                         "Зауважте, що ручне керування двигуном (доступне з контекстного меню в області інформації "
                         "про виконання) слід використовувати дуже обережно, інакше це може призвести до пропуску "
                         "рішень або помилкових спрацьовувань."));
    if (manual != wasManual) shell::RefreshUI();

    QuickMode = m.Checked(921) ? 1 : 0;
    PromptHeuristics = m.Checked(940) ? 1 : 0;
    ShowMainVariant = m.Checked(973) ? 1 : 0;
    LogMoves = m.Checked(986) ? 1 : 0;
    ClearRegisterOnStartSolving = m.Checked(966) ? 1 : 0;
    CustomScheduler = m.Checked(972) ? 1 : 0;
    UseMainVariantAsSortIndications = m.Checked(976) ? 1 : 0;
    MinimizeToTray = m.Checked(982) ? 0 : m.Checked(983) ? 1 : 2;
    WarnAboutSecondInstanceOfProgram = m.Checked(989) ? 0 : m.Checked(990) ? 2 : 1;

    if (LogMoves.load() && SchedulerLevels.load() != 0)
        OptionsNote(Pick("Włączone jest pełne logowanie analizy. Zalecane jest wyłączenie schedulera dla "
                         "czytelności/linearności zapisów w logu.",
                         "Full analysis logging is on. It is highly recommended to switch off scheduler for "
                         "readability/linearity of log records.",
                         "Повний журнал аналізу ввімкнено. Рекомендується відключити планувальник для "
                         "читабельності / лінійності записів журналу."));
    else if (SchedulerLevels.load() == 0 && CustomScheduler.load())
        OptionsNote(Pick("Uwaga: Ponieważ SchedulerLevels=0, Custom scheduler nie będzie aktywny",
                         "Note: Due to SchedulerLevels=0, Custom scheduler will be off",
                         "Примітка: Оскільки SchedulerLevels=0, індивідуальний планувальник не буде активним"));

    const uint32_t tempLimit = uint32_t((physical / kMiB) * uint64_t(tempRatio) / 100);
    if (tempLimit != TempRegMemLimitMB.load()) {
        TempRegMemLimitMB = tempLimit;
        for (auto& entry : shell::OpenCollection().m_mapProblems)
            if (entry.second) entry.second->m_TempRegister.ComputeMemoryLimits();
    }
    return true;
}

TDialogModel MakeOptionsDialog(uint64_t physical) {
    TDialogModel model;
    LayOutOptionsDialog(model);
    model.m_OnInit = [physical](TDialogModel& m) { InitOptionsDialog(m, physical); };
    model.m_OnTextChanged = [physical](TDialogModel& m, int id) {
        long long ratio = 0;
        if ((id == 951 || id == 969) && ReadNumberField(m.Text(id), ratio)) {
            if (id == 951)
                m.SetText(952, FormatTempRegMemoryLimit(int(std::min<long long>(ratio, 1 << 20)), physical));
            else
                m.SetText(970, FormatPrecalcMemoryLimit(int(std::min<long long>(ratio, 1 << 20)), physical));
        }
    };
    model.m_OnCommand = [physical](TDialogModel& m, int id) {
        bool threadsChanged = false;
        if (id == 1) {
            if (!ApplyOptionsDialog(m, physical, threadsChanged)) return;
            m.End(kDialogOk);
            shell::RequestRepaint();
        } else if (id == 955) {
            if (!ApplyOptionsDialog(m, physical, threadsChanged)) return;
            if (threadsChanged)
                OptionsBox(Pick("Uwaga: Zmiana w ustawieniach ilości wątków nie zostanie zapisana",
                                "Note that thread settings will not be saved",
                                "Зауважте, що налаштування потоку не будуть збережені"));
            // Settings that could not be kept are still in use: the box says so and why.
            if (const std::string failure = WriteOptions(); !failure.empty())
                platform::ShowMessageBox(WarningCaption(), failure, platform::MessageKind::Warning);
            m.End(kDialogOk);
            shell::RequestRepaint();
        } else if (id == 2) {
            m.End(kDialogCancel);
        }
    };
    return model;
}

void ShowOptionsDialog() {
    TDialogModel model = MakeOptionsDialog(platform::PhysicalMemoryBytes());
    RunDialog(model);
}

} // namespace dialogs
