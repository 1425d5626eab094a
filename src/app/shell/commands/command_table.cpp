#include "app/shell/commands/command_table.h"

#include "app/dialogs/dialog_commands.h" // the dialogs' commands join the table
#include "app/shell/command_dispatch.h"
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/commands/register_commands.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/editing/clipboard_commands.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/editing/position_commands.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/startup.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "globalreg/generator/info_commands.h"
#include "globalreg/store/register_list.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "problems/special_heuristics_names.h"
#include "search/findmate/cut_rules.h"
#include "search/heuristics/branches/position_test.h"
#include "services/options.h"

namespace shell {

std::string g_aLinkUrls[5];
int g_nLinkIndex = 5;

namespace {

// Commands on the start position only (173, 174); false after the box.
bool AtStartPosition() {
    TChessProblem* problem = CurrentProblem();
    const TChessboard* played = problem ? problem->m_pCurrentNode : nullptr;
    if (!played) played = problem ? problem->GetStartBoard() : nullptr;
    if (played && played->m_nPlies == played->m_nRootPlies) return true;
    platform::ShowMessageBox(PickText("Informacja", "Information", "Інформація"),
                             PickText("Ta funkcja jest dostępna tylko na startowej szachownicy problemu.",
                                      "This functionality is available only at the starting position of a problem.",
                                      "Ця функція доступна лише на початковій позиції проблеми."),
                             platform::MessageKind::Information);
    return false;
}

// A Help file that its command could not open: the user is told whether the
// viewer did not start, or where the file was looked for.
void ReportUnopenedFile(bool opened, const std::string& name) {
    if (opened) return;
    const std::string found = FindHelpFile(name);
    std::string text;
    if (!found.empty()) {
        text = std::string(PickText("Nie można uruchomić przeglądarki plików (xdg-open) dla pliku:\n",
                                    "Cannot start the file viewer (xdg-open) for the file:\n",
                                    "Не вдалося запустити переглядач файлів (xdg-open) для файлу:\n")) +
               found;
    } else {
        text = PickText("Nie znaleziono pliku:", "File not found:", "Файл не знайдено:");
        for (const std::string& place : HelpFilePlaces(name)) text += "\n" + place;
    }
    platform::ShowMessageBox(PickText("Błąd", "Error", "Помилка"), text, platform::MessageKind::Error);
}

// The nice values the five priority classes map to.
constexpr int kPriorityNice[5] = {-10, -5, 0, 5, 19};

void On(std::initializer_list<int> ids, TCommandHandler handler) {
    for (int id : ids) SetCommandHandler(id, handler);
}

} // namespace

const std::vector<TAccelerator>& Accelerators() {
    static const std::vector<TAccelerator> table = {
        {"Ctrl+C", 610},
        {"Ctrl+Shift+C", 612},
        {"Ctrl+V", 620},
        {"Ctrl+F", 630},
        {"Ctrl+G", 634},
        {"Ctrl+Shift+G", 640},
        {"Ctrl+N", 636},
        {"Ctrl+P", 635},
        {"Ctrl+O", 637},
        {"Ctrl+S", 638},
        {"Ctrl+I", 175},
        {"Ctrl+Shift+P", 182},
        {"Ctrl+Shift+N", 181},
        {"Ctrl+M", 173},
        {"Ctrl+Shift+M", 174},
        {"Ctrl+W", 171},
        {"Ctrl+L", 295},
        {"Ctrl+R", 296},
        {"Ctrl+U", 297},
        {"Ctrl+D", 305},
        {"Ctrl+Z", 208},
        {"Ctrl+Y", 209},
        {"F3", 653},
        {"Shift+F3", 673},
        {"F5", 655},
        {"Shift+F5", 675},
        {"Ctrl+F5", 677},
        {"Ctrl+Shift+F5", 679},
        {"Alt+F5", 680},
        {"Ctrl+Home", 685},
        {"Ctrl+End", 686},
        {"Ctrl+Shift+D", 695},
        {"Ctrl+Shift+Right", 145},
        {"Ctrl+Shift+Left", 146},
        {"Ctrl+T", 161},
        {"Ctrl+Shift+T", 162},
        // The minus key, and the key of "=" and "+".
        {"Ctrl+-", 167},
        {"Ctrl+=", 168},
        {"Ctrl++", 168},
    };
    return table;
}

void SetProblemType(int kind) {
    TChessProblem* problem = CurrentProblem();
    if (!problem) return;
    // The moves played are taken back (into the redo list): the start board is shown again.
    ReturnToStartPosition(false, true);
    if (GetShownBoard() != problem->GetStartBoard())
        ShowProblemPosition(problem->GetStartBoard(), false, false);
    int p = problem->m_nPlies;
    const bool change = (kind == 1 && problem->m_nType == 2) || (kind == 2 && problem->m_nType == 1);
    if (change) {
        p = kind == 1 ? 2 * (p / 2) - 1 : 2 * ((p + 1) / 2) + 1;
        if (p < 1) p = 1;
        problem->m_nPlies = problem->m_nPliesCopy = uint16_t(p);
        problem->m_TempRegister.Clear(0);
        // Registers that a running solve uses stay: the release waits for their uses.
        UnloadRegisterParts(false);
    }
    problem->m_nType = uint8_t(kind);
    TChessboard* start = problem->GetStartBoard();
    const uint16_t plies = kind == 1 ? uint16_t(2 * ((p + 1) / 2) - 1) : uint16_t((p & ~1) + 1);
    start->m_nPlies = start->m_nRootPlies = plies;
    RequestRepaint();
    RefreshUI();
}

std::string HeuristicsDiagnosticsText() {
    TChessProblem* problem = CurrentProblem();
    TChessboard* shown = GetShownBoard();
    if (!problem || !shown) return {};
    // The tests read the search data of the node; the start board gets it for the look.
    const bool lent = !shown->m_pSearchData && shown == problem->GetStartBoard();
    if (lent) problem->EnsureSearchData();
    bool doubtful = false;
    if (shown->m_pSearchData) {
        if (shown->m_nPlies & 1)
            doubtful = TestSpecialHeuristics(*shown, nullptr) != 0;
        else // the cut rules judge the position after White's move, from the node before it
            doubtful = findmate::ApplyCutRules(shown->m_pPrev ? *shown->m_pPrev : *shown, *shown) != 0;
    }
    if (lent) problem->ReleaseSearchData();
    return GetSpecialHeuristicsText(*shown) + " " + (doubtful ? "Doubtful" : "No");
}

void ShowHeuristicsDiagnostics() {
    const std::string text = HeuristicsDiagnosticsText();
    if (!text.empty()) platform::ShowMessageBox("IsMateDoubtful", text, platform::MessageKind::Information);
}

int CurrentPriorityCommand() {
    const int nice = platform::ProcessNiceLevel();
    if (nice < -5) return 200;
    if (nice < 0) return 201;
    if (nice == 0) return 202;
    if (nice < 19) return 203;
    return 204;
}

void SetPriorityCommand(int id) {
    if (id < 200 || id > 204) return;
    // Raising the priority may be refused without the right to; the check then stays.
    platform::SetProcessNiceLevel(kPriorityNice[id - 200]);
    RefreshUI();
}

void RegisterWindowCommands() {
    RegisterShellCommands();
    // Accepted and left without effect: the spare item 127, the helpmate type
    // (197, which the solver does not solve) and Ctrl+P (635, a key kept free).
    On({127, 197, 635}, [](int) {});
    // File
    On({125}, [](int) { NewProblemFile(); });
    On({120}, [](int) { OpenProblemFile(GetDefaultProblemFilePath(), false); });
    On({121}, [](int) { OpenProblemFile(GetSampleProblemFilePath(), false); });
    On({122, 637}, [](int) { OpenProblemFile("", false); });
    On({123, 638, 148}, [](int) { SaveProblemFile(); });
    On({124}, [](int) { SaveProblemFileAs(); });
    On({126}, [](int) { AppendProblemsFromFile(); });
    On({128}, [](int) { RemoveProblemsFoundInFile(); });
    On({163}, [](int) { AppendTagSetFromFile(); });
    // Navigation
    On({145, 688}, [](int) { GoToProblem(1, false, true, true); });
    On({146, 689}, [](int) { GoToProblem(-1, false, true, true); });
    On({159, 685}, [](int) {
        if (!OpenCollection().m_mapProblems.empty())
            GoToProblem(int32_t(OpenCollection().m_mapProblems.begin()->first), true, true, true);
    });
    On({160, 686}, [](int) {
        if (!OpenCollection().m_mapProblems.empty())
            GoToProblem(int32_t(OpenCollection().m_mapProblems.rbegin()->first), true, true, true);
    });
    On({167}, [](int) { GoBackInHistory(); });
    On({168}, [](int) { GoForwardInHistory(); });
    On({147, 636}, [](int) { NewProblem(); });
    On({137}, [](int) { TogglePositionSetup(); });
    On({165}, [](int) { ShowThreadsHelp(); });
    // Solve control
    On({142}, [](int) {
        g_bRegressionRunning = false;
        StopSolving();
        RefreshUI();
    });
    On({143}, [](int) {
        PauseSolving(false);
        RefreshUI();
    });
    On({169}, [](int) {
        PauseSolving(true);
        RefreshUI();
    });
    On({144}, [](int) {
        ResumeSolving();
        RefreshUI();
    });
    // Problem type
    On({195}, [](int) { SetProblemType(1); });
    On({196}, [](int) { SetProblemType(2); });
    // Temporary register and tools
    On({177}, [](int) { ClearTemporaryRegister(); });
    On({178}, [](int) { SaveTemporaryRegister(false); });
    On({193}, [](int) { SaveTemporaryRegister(true); });
    On({179}, [](int) { LoadTemporaryRegister(false); });
    On({194}, [](int) { LoadTemporaryRegister(true); });
    On({183}, [](int) { ShowPositionId(); });
    On({184}, [](int) { StartRegressionTest(false); });
    On({215}, [](int) { StartRegressionTest(true); });
    On({188}, [](int) { VerifyGeneratedData(false); });
    On({206}, [](int) { VerifyGeneratedData(true); });
    On({189}, [](int) { VerifyDataFilesOnDisk(false); });
    On({199}, [](int) { VerifyDataFilesOnDisk(true); });
    // Global-register information
    On({180}, [](int) { ShowGlobalRegisterStatus(); });
    On({175}, [](int) {
        if (TChessboard* shown = GetShownBoard()) ShowRegisterPositionInfo(*shown);
    });
    On({181, 182}, [](int id) {
        if (TChessboard* shown = GetShownBoard()) {
            StepPositionOfType(*shown, id == 181 ? 1 : -1);
            RequestRepaint();
            ShowRegisterPositionInfo(*shown);
        }
    });
    On({205}, [](int) {
        if (TChessboard* shown = GetShownBoard()) {
            const std::string text = ReadClipboardText();
            if (!text.empty()) PastePositionOfTypeByIndex(*shown, text);
            RequestRepaint();
        }
    });
    On({173, 174}, [](int id) {
        TChessProblem* problem = CurrentProblem();
        TChessboard* shown = GetShownBoard();
        if (!problem || !shown || !AtStartPosition()) return;
        ShowMaxMatePosition(*problem, *shown, id == 174, [] { ReturnToStartPosition(true, false); });
        RequestRepaint();
    });
    On({172}, [](int) { PrecalculatePositionType(); });
    // Edit history
    On({208}, [](int) { UndoEdit(); });
    On({209}, [](int) { RedoEdit(); });
    // Board and position
    On({150}, [](int) { TakeBackMove(true, false); });
    On({151}, [](int) { RedoMove(false); });
    On({166}, [](int) { StartNewGameProblem(); });
    On({133, 620, 134}, [](int id) {
        TChessProblem* problem = CurrentProblem();
        if (!problem) return;
        // Whatever escapes the paste, the user reads that the paste failed.
        try {
            PasteFromClipboard(*problem, id == 134);
        } catch (...) {
            platform::ShowMessageBox(PickText("Błąd", "Error", "Помилка"),
                                     PickText("Błąd wczytywania danych ze schowka", "Error pasting data from clipboard",
                                              "Помилка завантаження даних із буфера обміну"),
                                     platform::MessageKind::Information);
        }
    });
    On({295}, [](int) { ShiftStartPosition(-1); });
    On({296}, [](int) { ShiftStartPosition(1); });
    On({297}, [](int) { ShiftStartPosition(8); });
    On({305}, [](int) { ShiftStartPosition(-8); });
    On({139}, [](int) { RotateStartPosition(); });
    On({138}, [](int) { SwapStartPositionColours(); });
    On({131}, [](int) { CopyFenToClipboard(false); });
    On({612}, [](int) { CopyFenToClipboard(true); });
    // The copies of a problem take the analysis line under the pointer, else the shown board.
    On({132, 610, 298, 299}, [](int id) {
        const bool variants = id == 132 || id == 610, tags = id != 299;
        CopyProblemToClipboard(g_nHoveredLine != -1 ? nullptr : GetShownBoard(), variants, tags);
    });
    On({250}, [](int) { CopyProblemToClipboard(nullptr, true, true); });
    On({251}, [](int) { CopyHoveredFenToClipboard(); });
    On({252}, [](int) { ShowPositionInNewInstance(); });
    On({135}, [](int) { CopyPlayedMovesToClipboard(false); });
    On({136}, [](int) { CopyPlayedMovesToClipboard(true); });
    On({214}, [](int) { CopyVariantsToClipboard(false); });
    On({216}, [](int) { CopyVariantsToClipboard(true); });
    On({198}, [](int) { ReportUnopenedFile(OpenHelpPicture(), "help.png"); });
    On({695}, [](int) { ShowHeuristicsDiagnostics(); });
    // The progress area's other id: the window owns 192.
    On({639}, [](int) { DispatchCommand(192); });
    On({187}, [](int) { ReportUnopenedFile(OpenReadme(), "readme.txt"); });
    // Variants, tags, comments and the editors
    On({270}, [](int) { SaveMainVariant(); });
    On({271, 276, 277, 280, 279}, [](int id) {
        VariantComboPurpose = id == 271 ? kVariantSave
                              : id == 276 ? kVariantShow
                              : id == 277 ? kVariantAnimate
                              : id == 280 ? kVariantRemove
                                          : kVariantRename;
        ShowVariantNameCombo();
    });
    On({274}, [](int) { DisplayMainVariant(true, true, false, true); });
    On({275}, [](int) { StartMainVariantAnimation(); });
    On({278}, [](int) { bStopAnimation = true; });
    On({161}, [](int) { ShowTagCombo(false); });
    On({162}, [](int) { ShowTagCombo(true); });
    On({154, 634, 155, 640}, [](int id) {
        CloseProblemNumberCombo();
        ShowProblemNumberCombo(id == 155 || id == 640);
    });
    On({325}, [](int) { ShowDescriptionEdit(); });
    On({176}, [](int) { EditCommentOfLastMove(); });
    On({290}, [](int) { ShowCommentEdit(); });
    for (int id = 1900; id <= 1999; ++id) On({id}, [](int entry) { RunVariantMenuEntry(entry); });
    // The pointer's clicks reach the same editors.
    TPointerActions& pointer = PointerActions();
    pointer.ShowVariant = [](const TProblemVariant& variant) { ShowVariant(variant, false, false, true); };
    pointer.ShowTagCombo = [](bool add) { ShowTagCombo(!add); };
    pointer.ShowDescriptionEdit = [] { ShowDescriptionEdit(); };
    pointer.ShowProblemNumberCombo = [](bool longForm) {
        CloseProblemNumberCombo();
        ShowProblemNumberCombo(longForm);
    };
    pointer.SelectCommentEntry = [](const TProblemVariant& variant, int ply) {
        EditedCommentEntry = ply >= 0 && size_t(ply) < variant.m_vMoves.size()
                                 ? const_cast<TVariantMove*>(&variant.m_vMoves[size_t(ply)])
                                 : nullptr;
    };
    pointer.SelectVariantToRename = [](const TProblemVariant* variant) {
        VariantToRename = const_cast<TProblemVariant*>(variant);
    };
    // Priority
    On({200, 201, 202, 203, 204}, [](int id) { SetPriorityCommand(id); });
    // Description links: only web addresses, through the launcher.
    On({320}, [](int) {
        if (g_nLinkIndex >= 0 && g_nLinkIndex < 5) platform::OpenLink(g_aLinkUrls[g_nLinkIndex]);
    });
    On({321}, [](int) {
        if (g_nLinkIndex >= 0 && g_nLinkIndex < 5) CopyTextToClipboard(g_aLinkUrls[g_nLinkIndex]);
    });
    dialogs::RegisterDialogCommands();
}

} // namespace shell
