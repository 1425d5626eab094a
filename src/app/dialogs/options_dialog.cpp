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
    platform::ShowMessageBox(WarningCaption(), text, platform::MessageKind::Warning);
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
        "Number of threads of the analysis (applies only to the first move of the analysis; the others are analyzed "
        "in one thread using the temporary data obtained during the analysis of the first move).\n\nNumber of "
        "threads is automatically selected based on the hardware (number of processors/cores).";
    m[866].m_sHelp =
        "Number of levels of multithreading - which means how many of the first moves of white will be analyzed in "
        "multiple threads.\nThe most typical setting 4^2 (4 threads and 2 levels of multithreading) means that "
        "effectively there will be up to 16 threads running at the same time.";
    m[921].m_sHelp = m[922].m_sHelp =
        "* Safe mode means that position repetition will not trigger adding this position to temporary register of "
        "positions in which checkmate is doubtful.\n* Quick mode is in fact an additional, implicit heuristics that "
        "can speed up solving significantly but in some types of positions it can cause overlooking the solution.";
    m[925].m_sHelp =
        "Scheduler is a mechanism to 'juggle' threads (switch between threads) and this way it extends the standard "
        "multithreading capabilities.\n\nThe default value is 6 scheduler levels (but no more than 9).";
    m[972].m_sHelp =
        "Custom scheduler is a possibility to use the scheduler in specific positions outside the range defined by "
        "scheduler levels. This option should be on (it may be off when in need to increase stability)";
    m[951].m_sHelp =
        "This field contains percentage ratio that specifies how much RAM can be occupied by temporary data "
        "(solved subproblems) of currently solved problem.";
    m[969].m_sHelp =
        "This field contains percentage ratio that specifies how much RAM can be occupied by precalculated data "
        "loaded from local disk drive.";
    m[976].m_sHelp =
        "This option has a direct effect on how engine analyzes position: moves in variant saved as 'Main variant' "
        "will be treated as an indication for the engine how to sort moves.";
    m[987].m_sHelp =
        "The value of this settings specifies positions for how many first white moves should be queried in the "
        "online tablebase. By default only the original position of a problem is queried (1 level).";
    m[966].m_sHelp =
        "This option applies only to first move of analysis and lets force analyzing position once again (all the "
        "internal temporary data in memory are removed).";
    m[940].m_sHelp =
        "This option, when set on, causes to display heuristics selection dialog any time a search for mate (main "
        "problem/first move) is started. When this option is off, heuristics selection dialog will appear only when "
        "user holds Ctrl key while clicking Start button.";
    m[973].m_sHelp =
        "This option should usually be set on. However if some user would like to seek solution(s) by "
        "himself/herself, automatically displayed main variant may be a spoiler.";
    m[986].m_sHelp =
        "Setting this option on is not recommented and should be used with caution: it causes to a write log file "
        "(one log file for each thread of analysis).";
    for (int id : {982, 983, 984})
        m[id].m_sHelp =
            "This option lets customize behaviour of program when user clicks Minimize button or uses Minimize from "
            "system menu. Minimization to notification area (sys.tray) is also possible.";
    for (int id : {989, 990, 991})
        m[id].m_sHelp =
            "This option lets specify if (and how) to warn when starting a second (or further) instance of this "
            "program.";
    for (int id : {995, 994})
        m[id].m_sHelp =
            "This options lets switch on/off possibility to manually change behaviour of the engine. By default this "
            "option if off, because it is risky: it can cause false negatives or false positives.";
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
    ReadOptionsSignedField(m.Text(861), threads);
    if (threads < 0 || threads > 64) threads = 64;
    if (threads == 0) threads = 1;
    if (threads > 1) {
        ReadOptionsSignedField(m.Text(866), levels);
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
            WriteOptions();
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
