#include "globalreg/generator/generator_driver.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mobility/single_queen_pattern.h"
#include "globalreg/files/register_files.h"
#include "globalreg/generator/fixed_square_generator.h"
#include "globalreg/generator/generator_files.h"
#include "globalreg/generator/generator_settings.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_loading.h"
#include "globalreg/store/register_lookup.h"
#include "globalreg/types/position_types.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "platform/threads.h"
#include "problems/problem.h"
#include "services/options.h"

namespace {

constexpr uint64_t kMaxGeneratorWorkers = 64;
std::atomic<uint8_t> g_nBitFormFromMen{6};
constexpr size_t kWorkerStackBytes = size_t(1) << 20;

const char* InformationCaption() { return PickText("Informacja", "Information", "Інформація"); }
const char* QuestionCaption() { return PickText("Pytanie", "Question", "Питання"); }

// The type is marked as generated for the run: loads of it read the work form.
class TGenerationMark {
  public:
    explicit TGenerationMark(std::string type) : m_sType(std::move(type)) {
        SetGenerationInProgress(true, m_sType);
        SetWorkFormType(true, m_sType);
    }
    ~TGenerationMark() {
        SetWorkFormType(false, m_sType);
        SetGenerationInProgress(false, m_sType);
    }

  private:
    std::string m_sType;
};

// One worker of one level: its node, the empty board its search data takes
// for the root (the register's positions have no castling rights), its record.
struct TGeneratorWorker {
    TChessboard m_Node{};
    TChessboard m_NoCastlingRoot{};
    TGeneratorThreadParams m_Params;
    platform::Thread m_Thread;
    ~TGeneratorWorker() {
        if (m_Node.m_pSearchData) FreeSearchData(m_Node);
    }
};

void PrepareWorkerNode(TGeneratorWorker& w, TChessProblem& problem, const TChessboard& root) {
    TChessboard& node = w.m_Node;
    node.m_chWhiteKingFile = node.m_chWhiteKingRank = -1;
    node.m_chBlackKingFile = node.m_chBlackKingRank = -1;
    node.m_chWhiteCheck = node.m_chBlackCheck = -1;
    node.m_nFlags112 = 0;
    node.m_nFlags114 = 4;
    node.m_nRelaxStage = 1;
    for (uint8_t& s : node.m_aFigureSquares)
        s = 0xFF;
    node.m_bSlotsComplete = root.m_bSlotsComplete;
    node.m_pProblem = &problem;
    node.m_pSearchData = new TSearchData(&node);
    node.m_pSearchData->m_pOwnerNode = &node;
    node.m_pSearchData->m_pRootBoard = &w.m_NoCastlingRoot;
}

// A failure of the run, with what caused it, in the user's language.
void ShowGenerationError(const std::string& text) {
    platform::ShowMessageBox(PickText("Błąd", "Error", "Помилка"), text, platform::MessageKind::Error);
}

// Makes the folder the data files go to when it is missing; false, after a
// box that says why, when it cannot be made.
bool EnsureDataFolder(const std::string& dataFile) {
    const size_t slash = dataFile.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return true;
    const std::string folder = dataFile.substr(0, slash);
    int error = 0;
    if (platform::CreateDirectories(folder, &error)) return true;
    ShowGenerationError(PickText("Nie można utworzyć folderu danych prekalkulowanych: ",
                                 "Cannot create the folder for precalculated data: ",
                                 "Не вдається створити теку для попередньо обчислених даних: ") +
                        folder + "\n" + FileFailureReason(error));
    return false;
}

void ShowNotEnoughMemory(uint64_t bytes) {
    ShowGenerationError(PickText("Za mało pamięci na tablicę generowanych danych (" + std::to_string(bytes >> 20) +
                                     " MB).",
                                 "Not enough memory for the table of the data being generated (" +
                                     std::to_string(bytes >> 20) + " MB).",
                                 "Недостатньо пам'яті для таблиці даних, що генеруються (" +
                                     std::to_string(bytes >> 20) + " MB)."));
}

bool ReadWholeTable(const std::string& path, uint8_t* data, uint64_t bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const bool read = std::fread(data, 1, bytes, f) == bytes;
    std::fclose(f);
    return read;
}

// The level number of the iteration file; -1 when it is missing or short.
int64_t ReadLevelNumber(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    uint8_t b[4];
    const bool read = std::fread(b, 1, 4, f) == 4;
    std::fclose(f);
    if (!read) return -1;
    return int64_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

std::string ResumeQuestion(uint64_t moves) {
    const std::string n = std::to_string(moves);
    return PickText("Plik już istnieje i zawiera maksymalnie #" + n +
                        ".\nAby kontynuować wypełnianie danych od następnego poziomu, wybierz 'Tak' lub, aby "
                        "wypełniać zawartość od bieżącego #n wybierz 'Nie'.",
                    "File already exists and contains up to #" + n +
                        ".\nTo continue filling in the data from the next level, select 'Yes' or to fill in the "
                        "contents from the current #n select 'No'.",
                    "Файл уже існує і містить до #" + n +
                        ".\nЩоб продовжити заповнення даних з наступного рівня, виберіть «Так» або для "
                        "заповнення вмісту з поточного #n виберіть «Ні».");
}

// The questions about the settings that slow a generation down; false when
// the user declined.
bool AskAboutSlowSettings() {
    const bool polish = LanguageId() == 0;
    if (UseDataPackedForRandomAccess.load() != 0) {
        const platform::Answer a = platform::Ui().AskYesNoCancel(
            QuestionCaption(),
            polish ? "Włączona jest opcja korzystania z danych spakowanych \"random access\" (ini: "
                     "UseDataPackedForRandomAccess), która spowalnia proces generowania danych.\nCzy chcesz "
                     "kontynuować?\n\nUWAGA: Wybierz CANCEL, aby kontynuować ze zmienionym ustawieniem wymuszającym "
                     "rozpakowanie plików do pamięci"
                   : "Option to use compressed data \"random access\" (ini: UseDataPackedForRandomAccess) is on - "
                     "it slows down data generation process.\nDo you want to continue?\n\nNOTE: Select CANCEL, to "
                     "continue with changed setting to force unpack data to memory (for better performance)");
        if (a == platform::Answer::No) return false;
        if (a == platform::Answer::Cancel) UseDataPackedForRandomAccess = 0;
    }
    if (GlobalRegisterForceDiskAccess.load() != 0) {
        const platform::Answer a = platform::Ui().AskYesNoCancel(
            QuestionCaption(),
            polish ? "Włączona jest opcja korzystania z danych z dysku (ini: GlobalRegisterForceDiskAccess), która "
                     "ZNACZNIE spowalnia proces generowania danych.\nCzy chcesz kontynuować?\n\nWybierz CANCEL, aby "
                     "kontynuować ze zmienioną wartością parametru (ładowanie danych do pamięci)"
                   : "There is an option on to use data from disk (ini: GlobalRegisterForceDiskAccess) that "
                     "significatly slows down data generation.\nDo you want to continue?\n\nSelect CANCEL to "
                     "continue with adjusted value of the parameter (to load data into memory)");
        if (a == platform::Answer::No) return false;
        if (a == platform::Answer::Cancel) GlobalRegisterForceDiskAccess = 0;
    }
    if (!PrecalcPath.empty()) {
        const std::string path = platform::WideToUtf8(PrecalcPath);
        if (!platform::AskYesNo(QuestionCaption(),
                                PickText("Włączona jest dodatkowa PrecalcPath = " + path + "\nCzy chcesz kontynuować?",
                                         "There is an additional PrecalcPath = " + path + "\nDo you want to continue?",
                                         "Існує додатковий PrecalcPath = " + path + "\nПродовжити?")))
            return false;
    }
    return true;
}

bool HasBlackPawnOutside(const TChessboard& board, const std::set<uint8_t>& fixedSquares) {
    for (int s = 0; s < 64; ++s)
        if (IsBlackPawnCode(board.m_aBoard[s]) && !fixedSquares.count(uint8_t(s))) return true;
    return false;
}

// The saved level could not be read back into memory.
void ShowReadBackFailure() {
    platform::ShowMessageBox(InformationCaption(),
                             PickText("Błąd odczytu zapisanego rejestru (brak pamięci? UseDataPackedForRandomAccess off?)",
                                      "Error reading register data from disk (not enough memory? "
                                      "UseDataPackedForRandomAccess off?)",
                                      "Помилка читання збереженого реєстру з диска (недостатньо пам'яті? "
                                      "UseDataPackedForRandomAccess off?)"),
                             platform::MessageKind::Information);
}

void ReportLevelFailure(uint16_t level, bool bitForm, const TGenerationFiles& files) {
    std::string text = PickText("Błąd generowania danych.\n", "An error occurred during data generation.\n",
                                "Під час генерації даних сталася помилка.\n");
    const std::vector<std::string> errors = GetGeneratorErrors();
    if (!errors.empty()) text += errors.front() + "\n";
    if (level > 1) {
        text += PickText("\nCzy usunąć częściowo wygenerowany/e plik(i)?",
                         "\nShould partially generated file(s) be removed from disk?",
                         "\nВидалити частково згенеровані файли з диска?");
        if (platform::AskYesNo(QuestionCaption(), text)) {
            platform::RemoveFile(files.m_sData);
            if (bitForm) platform::RemoveFile(files.m_sDetails);
        }
    } else {
        platform::ShowMessageBox(InformationCaption(), text, platform::MessageKind::Information);
    }
}

} // namespace

void SetBitFormFromMen(uint8_t men) { g_nBitFormFromMen.store(men); }
uint8_t GetBitFormFromMen() { return g_nBitFormFromMen.load(); }

int8_t ResetGeneratorState(TChessProblem& problem) {
    ClearGeneratorErrors();
    UnloadRegisterParts(false);
    TChessboard& root = *problem.GetStartBoard();
    root.m_nHeuristics = 0;
    root.m_nSubproblemKey = GetSubproblemKey(root);
    return 0;
}

int8_t GenerateGlobalRegister(TChessProblem& problem, GeneratorProgressCallback progress, uint64_t threads,
                              const std::function<void()>& levelsStart, uint16_t* longestMate) {
    if (longestMate) *longestMate = 0;
    TChessboard& root = *problem.GetStartBoard();
    const uint64_t workers = std::clamp<uint64_t>(threads, 1, kMaxGeneratorWorkers);
    // The levels set the problem's plies; the problem keeps its own afterwards.
    struct TRestorePlies {
        TChessProblem& p;
        uint16_t plies;
        ~TRestorePlies() { p.m_nPlies = p.m_nPliesCopy = plies; }
    } restorePlies{problem, problem.m_nPlies};

    UnloadRegisterParts(false);
    problem.m_TempRegister.SetCapacity(16384, true);
    TGeneratorSettingsGuard settings;
    if (!AskAboutSlowSettings()) return -1;
    settings.RaiseLimitsForTheRun(problem);

    ClearGeneratorErrors();
    UnloadRegisterParts(false);
    root.m_nHeuristics = 0;
    root.m_nSubproblemKey = GetSubproblemKey(root);

    // The single-queen blockade gives the key of a larger position.
    problem.EnsureSearchData();
    DetectSingleQueenMate(root);

    SquareList64 fixed{}, held{};
    const uint64_t key = GetGlobalRegisterKey(root, fixed, held);
    if (!key) return 0;
    std::set<uint8_t> fixedSet, enterableSet;
    for (int i = 0; i < fixed.Count(); ++i)
        fixedSet.insert(fixed[i]);
    for (int i = 0; i < held.Count(); ++i)
        enterableSet.insert(held[i]);
    bool plainPawns = false;
    if (!fixedSet.empty() && HasBlackPawnOutside(root, fixedSet))
        plainPawns = !platform::AskYesNo(QuestionCaption(),
                                         LanguageId() == 0
                                             ? "Czy przeprowadzić skróconą analizę dla niezablokowanych cz.pionków?"
                                             : "Should short analysis for unblocked black pawns be used?");
    std::unique_ptr<TGlobalRegister> target =
        fixedSet.empty() ? std::make_unique<TGlobalRegister>(key)
                         : std::make_unique<TGlobalRegister>(key, root, fixedSet, plainPawns);
    TGenerationMark mark(target->m_sPosType);

    const uint8_t pieces = target->GetNumberOfMen();
    if (fixedSet.empty() && pieces >= 6) target->m_bCombinations = target->InitCombinationMappings() ? 1 : 0;
    target->ComputeStrides();
    const uint64_t n = target->CountPositionsOfType();
    const bool bitForm =
        fixedSet.empty() && (pieces >= g_nBitFormFromMen.load() || (pieces == 5 && target->m_sPosType == "PPp"));
    target->m_bBitMode = bitForm ? 1 : 0;
    target->m_nBufferKind = REGISTER_PLAIN_ARRAY;
    target->m_nEntrySize = 1;
    const uint64_t tableBytes = bitForm && fixedSet.empty() ? n / 4 : n;
    if (pieces < 6 && int64_t(tableBytes) > GetRegisterInMemoryLimit(true)) {
        ShowNotEnoughMemory(tableBytes);
        return 0;
    }
    // The data files go to the program's "Precalc" folder (or "CustomPrecalc"
    // for types with fixed men), made here on the first generation.
    if (!EnsureDataFolder(target->GetRegisterFileName(REGISTER_FILE_PLAIN, false, false))) return 0;
    // As a solve started from the window does: the next solve stops at its first solution.
    problem.m_nRequestedSolveMode = 1;

    if (!fixedSet.empty()) {
        std::unique_ptr<uint8_t[]> table(new (std::nothrow) uint8_t[tableBytes]);
        if (!table) {
            ShowNotEnoughMemory(tableBytes);
            return 0;
        }
        std::fill_n(table.get(), tableBytes, uint8_t(0xFF));
        target->AttachPlainData(std::move(table), tableBytes);
        if (levelsStart) levelsStart();
        return GenerateFixedSquareRegister(*target, problem, fixedSet, enterableSet, progress);
    }

    const TGenerationFiles files = MakeGenerationFiles(*target);
    if (platform::FileExists(files.m_sMarker)) {
        platform::ShowMessageBox(InformationCaption(),
                                 "The following file exists: " + files.m_sMarker +
                                     "\n\nThis indicates a failure during save.\nGeneration cannot be continued.",
                                 platform::MessageKind::Information);
        return -1;
    }
    const int16_t minPlies = int16_t(2 * target->GetLongestPromotionMate(root) - 1);

    std::unique_ptr<uint8_t[]> table(new (std::nothrow) uint8_t[tableBytes]);
    if (!table && bitForm) {
        UnloadRegisterParts(false);
        table.reset(new (std::nothrow) uint8_t[tableBytes]);
        if (!table) {
            platform::ShowMessageBox(InformationCaption(), "Not enough memory to allocate buffer for data generation.",
                                     platform::MessageKind::Information);
            return 0;
        }
    }
    if (!table) {
        ShowNotEnoughMemory(tableBytes);
        return 0;
    }
    std::fill_n(table.get(), tableBytes, uint8_t(bitForm ? 0 : 0x7F));
    target->AttachPlainData(std::move(table), tableBytes);
    if (bitForm && !target->OpenValueFile(files.m_sDetails, n)) {
        target->Unload();
        platform::ShowMessageBox(InformationCaption(), "Cannot create file (not enough disk space?)",
                                 platform::MessageKind::Information);
        return 0;
    }

    std::atomic<uint64_t> lastProgress{platform::TickCount64() - 10000};
    const uint16_t lastLevel = bitForm ? 32767 : 255;
    TGlobalRegister* working = target.get();
    TGlobalRegisterUse workingUse; // the working register when it came from the list
    // The list's copy holds the work form (marks, undecided entries): it must
    // not outlive the run, whatever way the run ends.
    struct TDropWorkingCopy {
        TGlobalRegisterUse& use;
        TChessboard& root;
        ~TDropWorkingCopy() {
            use.Reset();
            ReleaseGlobalRegisterOfPosition(root);
        }
    } dropWorkingCopy{workingUse, root};
    uint16_t h = 1;
    // A level run again over its own saved table decides nothing new; that
    // must not read as the end of the generation.
    bool rerunOfSavedLevel = false;

    // Resume from the files of an earlier run.
    if (std::FILE* probe = std::fopen(files.m_sData.c_str(), "rb")) {
        std::fclose(probe);
        // A table or a level number that cannot be read leaves the files as they are: the user decides.
        const auto unreadable = [](const std::string& path) {
            ShowGenerationError(PickText("Błąd odczytu pliku ", "Error reading file ", "Помилка читання файлу ") +
                                path +
                                PickText("\nPlik jest niekompletny albo go brak; generowanie nie może być "
                                         "kontynuowane. Usuń pliki danych tego typu, aby zacząć od nowa.",
                                         "\nThe file is missing or cut short; the generation cannot be continued. "
                                         "Remove the data files of this type to start afresh.",
                                         "\nФайл відсутній або неповний; генерацію не можна продовжити. Видаліть "
                                         "файли даних цього типу, щоб почати заново."));
        };
        if (!ReadWholeTable(files.m_sData, target->m_pData.get(), tableBytes)) {
            unreadable(files.m_sData);
            return 0;
        }
        const int64_t iter = ReadLevelNumber(files.m_sIter);
        if (iter < 0) {
            unreadable(files.m_sIter);
            return 0;
        }
        // A finished generation has no level left: its files hold the final
        // table, which a level run over it as a work form would spoil.
        if (iter >= lastLevel || (bitForm && platform::FileExists(files.m_sStatus))) {
            platform::ShowMessageBox(
                InformationCaption(),
                PickText("Dane tego typu pozycji są już kompletne: ", "The data of this position type are complete: ",
                         "Дані цього типу позицій уже повні: ") +
                    files.m_sData +
                    PickText("\n\nAby wygenerować je od nowa, usuń najpierw pliki danych tego typu.",
                             "\n\nTo generate them afresh, first remove the data files of this type.",
                             "\n\nЩоб згенерувати їх заново, спершу видаліть файли даних цього типу."),
                platform::MessageKind::Information);
            return -1;
        }
        switch (platform::Ui().AskYesNoCancel(QuestionCaption(), ResumeQuestion(uint64_t(iter) / 2 + 1))) {
        case platform::Answer::Cancel:
            return -1;
        case platform::Answer::Yes:
            h = uint16_t(iter + 1);
            target->Unload();
            working = GetGlobalRegisterForPosition(root);
            if (!working) {
                ShowReadBackFailure();
                return 0;
            }
            workingUse = TGlobalRegisterUse(working);
            break;
        case platform::Answer::No:
            h = uint16_t(iter);
            rerunOfSavedLevel = true;
            break;
        }
    }

    if (levelsStart) levelsStart();
    // The longest mate is the move count of the last White level that decided a placement.
    const bool fromFirstLevel = h == 1;
    uint16_t longest = 0;
    for (;;) {
        std::atomic<uint8_t> allDecided{1}, failed{0};
        std::atomic<uint64_t> decided{0};
        SetUpIndexPartition(n);
        RecountPosition(root, true);
        problem.m_nPlies = problem.m_nPliesCopy = uint16_t(2 * h - 1);

        std::vector<std::unique_ptr<TGeneratorWorker>> crew;
        int8_t combined = 1;
        try {
            for (uint64_t k = 0; k < workers; ++k) {
                auto w = std::make_unique<TGeneratorWorker>();
                PrepareWorkerNode(*w, problem, root);
                TGeneratorThreadParams& p = w->m_Params;
                p.m_pTarget = target.get();
                p.m_pWorking = working;
                p.m_pProblem = &problem;
                p.m_pNode = &w->m_Node;
                p.m_nLevel = h;
                p.m_shMinPlies = minPlies;
                p.m_bSlots = root.m_bSlotsComplete ? 1 : 0;
                p.m_pProgress = progress;
                p.m_pLastProgress = &lastProgress;
                p.m_pAllDecided = &allDecided;
                p.m_pDecided = &decided;
                p.m_nThreads = workers;
                p.m_nOrdinal = k;
                p.m_pFailed = &failed;
                crew.push_back(std::move(w));
            }
        } catch (const std::bad_alloc&) {
            AppendGeneratorError("Not enough memory for the generator's workers");
            combined = 0;
        }
        if (combined == 1) {
            std::vector<platform::Thread> handles;
            for (auto& w : crew) {
                w->m_Thread = platform::Thread::Start(GeneratorThreadProc, &w->m_Params,
                                                      kWorkerStackBytes * platform::kSanitizerStackFactor,
                                                      problem.m_nThreadPriority);
                if (!w->m_Thread) {
                    // A worker that cannot start fails the level; the others stop at once.
                    AppendGeneratorError("Cannot start a generator thread");
                    failed.store(1);
                    w->m_Params.m_chResult.store(0);
                }
                handles.push_back(w->m_Thread);
            }
            while (!platform::WaitAll(handles, 1000))
                platform::Ui().PumpMessages();
            for (auto& w : crew) {
                const int8_t r = w->m_Params.m_chResult.load();
                if (r != 1) combined = r;
            }
        }
        crew.clear();
        if (combined == 0) {
            ReportLevelFailure(h, bitForm, files);
            return 0;
        }
        if (combined < 0) return combined;

        if (!SaveGenerationLevel(*working, h, files, tableBytes, bitForm)) return 0;
        if ((h & 1) && h != 255 && decided.load() != 0) longest = std::max<uint16_t>(longest, uint16_t(h / 2 + 1));
        // Every level is read back from the files just written: the next
        // level works on what a resumed run would see.
        workingUse.Reset();
        ReleaseGlobalRegisterOfPosition(root);
        if (h == 1 || working == target.get()) target->Unload();
        working = GetGlobalRegisterForPosition(root);
        if (!working) {
            ShowReadBackFailure();
            return 0;
        }
        workingUse = TGlobalRegisterUse(working);

        bool finish = false, allDecidedEnded = false;
        if (allDecided.load() && h == 255) {
            finish = allDecidedEnded = true;
        } else {
            if (decided.load() == 0 && h > minPlies + 2 && !rerunOfSavedLevel) {
                if (bitForm)
                    finish = true;
                else
                    h = 254;
            }
            if (!finish && ++h > lastLevel) finish = true;
        }
        rerunOfSavedLevel = false;
        if (finish) {
            const int8_t result =
                FinishGeneration(*working, workingUse, root, allDecidedEnded, files, pieces, bitForm, false);
            if (result == 1 && longestMate && fromFirstLevel) *longestMate = longest;
            return result;
        }
    }
}
