#include "app/shell/commands/register_commands.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/dialogs/heuristics_dialog.h" // the generation asks for heuristics as a solve does
#include "app/dialogs/small_dialogs.h" // the save dialog sits above the shell
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/editing/clipboard_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/problem_file.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_layout.h"
#include "app/shell/window_state.h"
#include "app/solve/solve_control.h" // up: a verification shows the solve's busy mark
#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/board/position_id.h"
#include "chess/board/texts.h"
#include "globalreg/generator/generation_command.h"
#include "globalreg/generator/verification.h"
#include "globalreg/store/register_list.h"
#include "globalreg/types/position_types.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
#include "registers/register_files.h"
#include "services/options.h"
#include "solver/regression.h"

namespace shell {

namespace {

const char* ToolInformation() { return PickText("Informacja", "Information", "Інформація"); }
const char* ToolQuestion() { return PickText("Pytanie", "Question", "Питання"); }

void ToolBox(const std::string& text, platform::MessageKind kind = platform::MessageKind::Information) {
    platform::ShowMessageBox(ToolInformation(), text, kind);
}

std::string NarrowExceptionText() {
    try {
        throw;
    } catch (const std::string& narrow) {
        return narrow;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return {};
    }
}

// While a verification runs the problem counts as being solved, so solve
// commands refuse it and the stop and pause commands reach the run through its
// control value; the busy mark and the clock run as for a solve, the menus
// follow, and all of it is put back on every way out.
class TVerificationMarks {
  public:
    explicit TVerificationMarks(TChessProblem& p) : m_Problem(p) {
        m_Problem.m_nControl = 0;
        m_Problem.m_bIdle = 0;
        m_Run.emplace(m_Problem);
        RefreshUI();
    }
    ~TVerificationMarks() {
        m_Run.reset();
        m_Problem.m_bIdle = 1;
        RefreshUI();
        RequestRepaint();
    }
    TVerificationMarks(const TVerificationMarks&) = delete;
    TVerificationMarks& operator=(const TVerificationMarks&) = delete;

  private:
    TChessProblem& m_Problem;
    std::optional<solve::TWindowThreadRun> m_Run;
};

} // namespace

std::string DefaultTemporaryRegisterPath(TChessProblem& problem) {
    TChessboardId id;
    SetFromChessboard(id, problem.GetStartBoard()->m_aBoard);
    const std::string text = ToAlphanum6(id);
    return GetStartDirectory() + "/SavedTmpRegisterData/" + text + "." + GetUpperCaseMask(text) + ".tmpReg";
}

void ClearTemporaryRegister() {
    TChessProblem* problem = CurrentProblem();
    if (!problem) return;
    if (IsCurrentProblemSolving() &&
        !platform::Ui().AskOkCancel(ToolQuestion(),
                                    PickText("Rozwiązywanie problemu w toku. Czy na pewno chcesz opróżnić rejestr "
                                             "tymczasowy?",
                                             "Analysis pending. Are you sure you want to delete temporary data from "
                                             "memory?",
                                             "Вирішується проблема. Ви впевнені, що хочете очистити тимчасовий "
                                             "реєстр?")))
        return;
    problem->m_TempRegister.Clear(0);
    problem->ClearObservedPositions();
}

void SaveTemporaryRegister(bool chooseFile) {
    TChessProblem* problem = CurrentProblem();
    if (!problem) return;
    if (IsCurrentProblemSolving() && problem->m_nControl.load() != 1)
        ToolBox(PickText("Rozwiązywanie problemu w toku. Zatrzymaj je lub spauzuj przez zapisaniem rejestru "
                         "tymczasowego",
                         "Analysis pending. Stop it or pause it before trying to save temporary data",
                         "Вирішується проблема. Зупиніть або призупиніть їх перед збереженням тимчасового реєстру"));
    if (dialogs::ShowSaveTmpRegisterDialog() != dialogs::kDialogOk) return;
    const dialogs::TSaveRegisterSettings choice = dialogs::LastSaveRegisterSettings();
    std::string path = DefaultTemporaryRegisterPath(*problem);
    if (chooseFile) {
        path = ShowSaveFileDialog("tmpReg");
        if (path.empty()) return;
    } else {
        platform::CreateDirectories(GetStartDirectory() + "/SavedTmpRegisterData");
    }
    if (platform::FileExists(path) &&
        !platform::Ui().AskOkCancel(ToolQuestion(),
                                    PickText("Plik już istnieje. Czy chcesz go nadpisać?",
                                             "The file already exists. Do you want to overwrite it?",
                                             "Файл уже існує. Ви хочете перезаписати його?")))
        return;
    const uint16_t top = uint16_t(2 * ((problem->m_nPlies + 1) / 2) - 1);
    try {
        const TTmpRegSaveResult result =
            SaveTemporaryRegisterFile(problem->m_TempRegister, path, uint32_t(choice.m_nSizeMiB), choice.m_bCompress, top);
        if (!result.m_bWritten) {
            ToolBox(PickText("Błąd otwarcia pliku ", "Error opening file ", "Помилка відкриття файлу ") + path);
            return;
        }
        std::string text = PickText("Plik utworzony: ", "File created: ", "Створений файл: ") + path;
        if (!result.m_bComplete)
            text += PickText("\n\nW zadanym rozmiarze pliku zmieściły się pozycje od #",
                             "\n\nPositions that fitted in the required size start from #",
                             "\n\nЗазначений розмір файлу відповідає шаховим позиціям від #") +
                    std::to_string((problem->m_nPlies + 1) / 2) + PickText(" do #", " to #", " до #") +
                    std::to_string(result.m_nFailedLevel / 2 + 1) + ".";
        ToolBox(text);
    } catch (...) {
        ToolBox(PickText("Błąd zapisu do pliku ", "Error writing to file ", "Помилка запису файлу ") + path);
    }
}

void LoadTemporaryRegister(bool chooseFile) {
    TChessProblem* problem = CurrentProblem();
    if (!problem) return;
    if (IsCurrentProblemSolving()) {
        ToolBox(PickText("Rozwiązywanie problemu w toku.", "Analysis is pending.", "Виконується вирішення задачі."));
        return;
    }
    std::string path = DefaultTemporaryRegisterPath(*problem);
    if (chooseFile) {
        path = ShowOpenFileDialog("tmpReg");
        if (path.empty()) return;
    }
    // A file that is missing or that cannot be opened for reading fails the
    // opening, and the box says why (never saved, a folder, no permission).
    std::FILE* probe = platform::FileExists(path) ? std::fopen(path.c_str(), "rb") : nullptr;
    if (!probe) {
        const std::string reason = UnreadableFileReason(path);
        ToolBox(PickText("Błąd otwarcia pliku ", "Error reading file ", "Помилка відкриття файлу ") + path +
                (reason.empty() ? "" : "\n\n" + reason));
        return;
    }
    std::fclose(probe);
    try {
        LoadTemporaryRegisterFile(problem->m_TempRegister, path,
                                  TemporaryRegisterCapacity(problem->GetStartBoard()->m_nRootPlies),
                                  LogToFileTmpRegLoad.load() != 0);
    } catch (...) {
        const std::string reason = NarrowExceptionText();
        ToolBox(PickText("Błąd odczytu pliku ", "Error reading file ", "Помилка читання файлу ") + path +
                    (reason.empty() ? "" : "\n\n" + reason),
                platform::MessageKind::Warning);
        return;
    }
    std::string text = PickText("Plik wczytany: ", "File has been read: ", "Файл прочитано: ") + path;
    if (ClearRegisterOnStartSolving.load())
        text += PickText("\n\nUwaga: włączona jest opcja czyszczenia rejestru na starcie rozwiązywania głównego "
                         "problemu (znajdowania pierwszego ruchu)",
                         "\n\nNote: Option to clear temporary data on start of analysis (first move) is on",
                         "\n\nПримітка. Опція очищення реєстру під час запуску ввімкнена для усунення основної "
                         "проблеми (знайти перший крок)");
    ToolBox(text);
}

void PrecalculatePositionType() {
    TChessProblem* problem = CurrentProblem();
    if (!problem) return;
    const ::GeneratorProgressCallback progress = [](uint16_t moves, double percent, uint8_t bound,
                                                    uint16_t lowerBound) {
        GeneratorProgressCallback(int16_t(moves), percent, bound != 0, int16_t(lowerBound));
    };
    std::unique_ptr<solve::TWindowThreadRun> run;
    // The generator's questions come first: the clock stands at 0:00 until they are answered.
    std::unique_ptr<solve::TQuestionClockPause> questions;
    TGenerationCommandHooks hooks;
    hooks.m_nThreads =
        LimitThreadCount(EngineThreadCount.load(), problem->m_nMultithreadingLevels, platform::PhysicalProcessorCount());
    hooks.m_pfnEnter = [&run, &questions](TChessProblem& p) {
        dialogs::InstallHeuristicsRequest(p);
        run = std::make_unique<solve::TWindowThreadRun>(p);
        questions = std::make_unique<solve::TQuestionClockPause>(&p);
    };
    hooks.m_pfnLevelsStart = [&questions](TChessProblem&) { questions.reset(); };
    hooks.m_pfnLeave = [&run, &questions](TChessProblem&) {
        questions.reset();
        run.reset();
    };
    std::string status;
    RunGenerationCommand(*problem, progress, status, hooks);
    run.reset();
    SetStatusText(status);
    RequestRepaint();
}

void VerifyGeneratedData(bool partial) {
    TChessProblem* problem = CurrentProblem();
    TChessboard* shown = GetShownBoard();
    if (!problem || !shown) return;
    SetVerificationUnattended(false);
    TVerificationMarks marks(*problem);
    // The type of the played position stays in use (its loaded parts kept) for the whole run.
    struct TTypeInUse {
        std::string type;
        explicit TTypeInUse(std::string t) : type(std::move(t)) { SetGenerationInProgress(true, type); }
        ~TTypeInUse() { SetGenerationInProgress(false, type); }
        TTypeInUse(const TTypeInUse&) = delete;
        TTypeInUse& operator=(const TTypeInUse&) = delete;
    } inUse(GetPosTypeText(*shown));
    PrecalcVerifyThreadProc(*problem, *shown, partial);
}

void VerifyDataFilesOnDisk(bool resume) {
    TChessProblem* problem = CurrentProblem();
    TChessboard* shown = GetShownBoard();
    if (!problem || !shown) return;
    bool verify = true;
    if (!resume)
        verify = platform::AskYesNo(
            ToolQuestion(),
            PickText("Sprawdzić poprawność danych?\n\n(znacznie spowolni operację - w przypadku wykrycia błędów jako "
                     "rezultat utworzone zostaną logi błędów)",
                     "Should correctness of data be verified?\n\n(it would slow down significantly - in case of "
                     "error detection, error logs will be created)",
                     "Перевірити, чи правильні дані?\n\n(це значно уповільнить роботу - якщо будуть виявлені "
                     "помилки, в результаті будуть створені журнали помилок)"));
    std::optional<TVerificationMarks> marks;
    TGenerationCommandHooks hooks;
    hooks.m_pfnEnter = [&marks](TChessProblem& p) { marks.emplace(p); };
    hooks.m_pfnLeave = [&marks](TChessProblem&) { marks.reset(); };
    VerifyPrecalcFilesOnDisk(verify, *problem, *shown, resume ? shown : nullptr, hooks);
    RequestRepaint();
}

void ShowPositionId() {
    const TChessboard* shown = GetShownBoard();
    const bool hovered = g_nHoveredLine != -1;
    if (!hovered && !shown) return;
    uint8_t squares[64];
    std::memcpy(squares, hovered ? g_HoveredLineBoard : shown->m_aBoard, 64);
    TChessboardId id;
    SetFromChessboard(id, squares);
    const std::string text6 = ToAlphanum6(id);
    std::string text = " Id: " + text6 +
                       (LanguageId() == 0 ? "\n Id (jako unikalna nazwa pliku): " : "\n Id (as a unique file name): ") +
                       text6 + "." + GetUpperCaseMask(text6);
    if (!hovered) text += "\n FEN code: " + GetFENString(*shown, true);
    CopyTextToClipboard(text);
    ToolBox(text);
}

void StartRegressionTest(bool quick) {
    if (IsAnyProblemSolving() || g_bRegressionRunning.load() || g_bRegressionThreadActive.load()) {
        ToolBox(PickText("Rozwiązywanie w toku.", "Solving is pending.", "Очікується вирішення."));
        return;
    }
    const platform::Answer answer = platform::Ui().AskYesNoCancel(
        ToolQuestion(),
        PickText("Testy regresyjne to zwykle operacja czasochłonna (ponadto zwykle wymaga ona znacznej ilości danych "
                 "prekalkulowanych na dysku)\n\nWyniki testu zostaną zapisane do pliku RegressionTest.log\n\nCzy "
                 "chcesz również rozwiązywać wszystkie lustrzane odbicia (z wyjątkiem pozycji z możliwościami "
                 "roszady) ?",
                 "Regression tests are usually a time-consuming operation (moreover it usually requires quite many "
                 "precalculated/Nalimov data on disk)\n\nTest results will be written to file "
                 "RegressionTest.log\n\nDo you want also to solve all mirror positions (except for positions with "
                 "castling possibilities) ?",
                 "Регресійні тести — це трудомістка операція (більше того, вона зазвичай потребує досить великої "
                 "кількості попередньо обчислених/налімовських даних на диску)\n\nРезультати тесту будуть записані у "
                 "файл RegressionTest.log\n\nВи також бажаєте вирішити всі положення дзеркал?"));
    if (answer == platform::Answer::Cancel) return;
    RotateRegressionTestLog();
    g_bRegressionRunning = true;
    if (!StartRegressionThread(answer == platform::Answer::Yes, quick)) {
        g_bRegressionRunning = false;
        ReleaseRegressionTestLog();
        ToolBox(PickText("Nie można uruchomić testu regresyjnego.", "The regression test cannot be started.",
                         "Неможливо запустити регресійний тест."),
                platform::MessageKind::Warning);
    }
}

} // namespace shell
