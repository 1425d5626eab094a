#include "globalreg/generator/verification.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "globalreg/files/register_files.h"
#include "globalreg/generator/generator_settings.h"
#include "globalreg/generator/successor_mates.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_loading.h"
#include "globalreg/store/register_lookup.h"
#include "globalreg/types/position_types.h"
#include "platform/files.h"
#include "platform/program_log.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "platform/threads.h"
#include "problems/problem.h"
#include "services/options.h"

namespace {

std::atomic<bool> g_bVerificationUnattended{false};

constexpr uint64_t kVerifyProgressStep = 500000;
constexpr char kNoPawnAlphabet[] = "QRBNqrbn";
constexpr char kPawnAlphabet[] = "QRBNPqrbnp";

const char* VerifyInformationCaption() { return PickText("Informacja", "Information", "Інформація"); }
const char* VerifyQuestionCaption() { return PickText("Pytanie", "Question", "Питання"); }

enum class TFixMode : int { Undecided = -1, Off = 0, On = 1 };

// The state of one verification pass that its workers share.
struct TVerifyRun {
    TChessProblem* m_pProblem = nullptr;
    TGlobalRegister* m_pRegister = nullptr;
    uint64_t m_nCount = 0;
    int m_nLargestPlies = 0; // partial data: the largest stored mate, in plies
    bool m_bSecondPass = false;
    std::vector<bool> m_vSecondPassSet;
    std::string m_sLog;
    std::FILE* m_pDataFile = nullptr;
    uint8_t m_nEntrySize = 1;
    std::vector<std::unique_ptr<TChessboard>> m_vSlots;
    TChessboard m_NoCastlingRoot{};

    std::atomic<uint64_t> m_nProcessed{0};
    std::mutex m_csLog; // the log, the fault counters, the data file and the stores in memory
    uint64_t m_nFaults = 0, m_nFixable = 0, m_nFixed = 0;

    // The fix question of the first fault with a stored 0 is asked by the
    // waiting window thread; the worker that met the fault waits for it.
    std::atomic<int> m_nFixMode{int(TFixMode::Undecided)};
    std::mutex m_csQuestion;
    std::condition_variable m_cvQuestion;
    bool m_bQuestionPending = false;

    ~TVerifyRun() {
        for (auto& slot : m_vSlots)
            if (slot && slot->m_pSearchData) FreeSearchData(*slot);
        if (m_pDataFile) std::fclose(m_pDataFile);
    }
};

std::string FormatCounters(const char* format, uint64_t a, uint64_t b, uint64_t c) {
    char text[160];
    std::snprintf(text, sizeof text, format, (unsigned long long)a, (unsigned long long)b, (unsigned long long)c);
    return text;
}

TFixMode AskFixModeFromWorker(TVerifyRun& run) {
    std::unique_lock<std::mutex> lock(run.m_csQuestion);
    if (TFixMode(run.m_nFixMode.load()) != TFixMode::Undecided) return TFixMode(run.m_nFixMode.load());
    run.m_bQuestionPending = true;
    run.m_cvQuestion.wait(lock, [&] { return !run.m_bQuestionPending; });
    return TFixMode(run.m_nFixMode.load());
}

// Called by the waiting window thread: asks a question a worker is waiting for.
void AnswerPendingQuestion(TVerifyRun& run) {
    {
        std::lock_guard<std::mutex> lock(run.m_csQuestion);
        if (!run.m_bQuestionPending) return;
    }
    const bool yes = platform::AskYesNo("Question", "Error encountered. Try fix?");
    std::lock_guard<std::mutex> lock(run.m_csQuestion);
    run.m_nFixMode.store(int(yes ? TFixMode::On : TFixMode::Off));
    run.m_bQuestionPending = false;
    run.m_cvQuestion.notify_all();
}

void VerifyRegisterPass(TVerifyRun& run, uint64_t index, unsigned worker) {
    run.m_nProcessed.fetch_add(1, std::memory_order_relaxed);
    for (uint8_t c; (c = run.m_pProblem->m_nControl.load(std::memory_order_relaxed)) != 0;) {
        if (c == 3) throw std::string("Break loop");
        platform::SleepMs(100);
    }
    TGlobalRegister& reg = *run.m_pRegister;
    const uint16_t stored = reg.ReadValueOfIndex(index);
    const int s = stored == kRegisterUnknown ? -1 : int(stored);
    if (run.m_bSecondPass && !run.m_vSecondPassSet[index] && s != 0) return;
    TChessboard& node = *run.m_vSlots[worker];
    if (!reg.SetPositionFromIndexAnyType(index, node)) return;
    node.m_nPlies = node.m_nRootPlies = 13;
    node.m_pPrev = nullptr;
    if (!UpdateCheckStates(node) || node.m_chBlackCheck != -1) return;
    const int r = ComputeMatePliesFromSuccessors(node, reg);
    if (s == r || (run.m_nLargestPlies != 0 && s == 0 && r >= run.m_nLargestPlies)) return;

    char placement[256];
    ToFEN(node, placement, true, 0);
    TFixMode mode = TFixMode(run.m_nFixMode.load());
    if (mode == TFixMode::Undecided && s == 0 && !g_bVerificationUnattended.load()) mode = AskFixModeFromWorker(run);
    const bool fixable = s == 0 || (0 < r && r < s);
    const bool fix = fixable && mode != TFixMode::Off;

    std::lock_guard<std::mutex> lock(run.m_csLog);
    if (std::FILE* log = std::fopen(run.m_sLog.c_str(), "a")) {
        std::fprintf(log, "%llu,%s,%d,%d\n", (unsigned long long)index, placement, s, r);
        std::fclose(log);
    }
    ++run.m_nFaults;
    if (fixable) ++run.m_nFixable;
    const uint16_t value = uint16_t(r / 2 + 1);
    if (fix && run.m_pDataFile) {
        if (fseeko(run.m_pDataFile, off_t(index * run.m_nEntrySize), SEEK_SET) == 0) {
            const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
            if (std::fwrite(bytes, 1, run.m_nEntrySize, run.m_pDataFile) == run.m_nEntrySize) ++run.m_nFixed;
            std::fflush(run.m_pDataFile);
        }
    }
    if (fixable) {
        try {
            reg.SetMateByIndex(index, value);
        } catch (const std::exception&) {
            // A full packed buffer keeps the old value in memory; the log has the fault.
        }
    }
}

bool AskSlowOption(const char* polish, const char* english, const char* ukrainian, std::atomic<uint8_t>& option,
                   bool unattended) {
    if (option.load() == 0) return true;
    const platform::Answer a = unattended ? platform::Answer::Cancel
                                          : platform::Ui().AskYesNoCancel(VerifyQuestionCaption(),
                                                                          PickText(polish, english, ukrainian));
    if (a == platform::Answer::No) return false;
    if (a == platform::Answer::Cancel) option = 0;
    return true;
}

void InformUnlessUnattended(const std::string& text) {
    if (!g_bVerificationUnattended.load())
        platform::ShowMessageBox(VerifyInformationCaption(), text, platform::MessageKind::Information);
}

} // namespace

void SetVerificationUnattended(bool unattended) { g_bVerificationUnattended.store(unattended); }
bool IsVerificationUnattended() { return g_bVerificationUnattended.load(); }

std::string VerificationLogName(const std::string& typeText, bool secondPass) {
    return RegisterStartupFolder() + "/PrecalcFailures" + typeText + (secondPass ? "_pass2.txt" : ".txt");
}

uint64_t PrecalcVerifyThreadProc(TChessProblem& problem, TChessboard& shown, bool partial) {
    const bool unattended = g_bVerificationUnattended.load();
    platform::RepaintMainWindow();
    UnloadRegisterParts(true);
    problem.m_TempRegister.SetCapacity(16384, true);
    TGeneratorSettingsGuard settings;
    if (!AskSlowOption("Włączona jest opcja korzystania z danych spakowanych \"random access\" (ini: "
                       "UseDataPackedForRandomAccess), która spowalnia proces generowania danych.\nCzy chcesz "
                       "kontynuować?\n\nUWAGA: Wybierz CANCEL, aby kontynuować ze zmienionym ustawieniem "
                       "wymuszającym rozpakowanie plików do pamięci",
                       "Option to use compressed data \"random access\" (ini: UseDataPackedForRandomAccess) is on - "
                       "it slows down data generation process.\nDo you want to continue?\n\nNOTE: Select CANCEL, to "
                       "continue with changed setting to force unpack data to memory (for better performance)",
                       "Увімкнено параметр стиснення даних \"із довільним доступом\" (ini: "
                       "UseDataPackedForRandomAccess), який уповільнює процес генерації даних. \nБажаєте "
                       "продовжити?\n\nПРИМІТКА: Виберіть СКАСУВАТИ, щоб продовжити зі зміненим налаштуванням, щоб "
                       "розпакувати файли до пам'яті ",
                       UseDataPackedForRandomAccess, unattended))
        return 0;
    if (!AskSlowOption("Włączona jest opcja korzystania z danych z dysku (ini: GlobalRegisterForceDiskAccess), "
                       "która ZNACZNIE spowalnia proces generowania danych.\nCzy chcesz kontynuować?\n\nUWAGA: "
                       "Wybierz CANCEL, aby kontynuować ze zmienioną wartością parametru (ładowanie danych do "
                       "pamięci)",
                       "Option to use data from disk (ini: GlobalRegisterForceDiskAccess) without loading to memory "
                       "is on - it SIGNIFICANTLY slows down data generation process.\nDo you want to "
                       "continue?\n\nNOTE: Select CANCEL to continue wit changed setting (load data to memory for "
                       "much better performance)",
                       "Використання параметрів даних з диска (ini: GlobalRegisterForceDiskAccess) увімкнено, і це "
                       "ІЗНАЧНО уповільнює процес генерації даних.\nБажаєте продовжити?\n\nПРИМІТКА: Виберіть "
                       "СКАСУВАТИ, щоб продовжити зі зміненим значенням параметра (завантаження даних у пам'ять) ",
                       GlobalRegisterForceDiskAccess, unattended))
        return 0;
    if (!unattended && !PrecalcPath.empty()) {
        const std::string path = platform::WideToUtf8(PrecalcPath);
        if (!platform::AskYesNo(VerifyQuestionCaption(),
                                PickText("Włączona jest dodatkowa PrecalcPath = " + path + "\nCzy chcesz kontynuować?",
                                         "There is an additional PrecalcPath = " + path + "\nDo you want to continue?",
                                         "Існує додатковий PrecalcPath = " + path + "\nПродовжити?")))
            return 0;
    }
    TFixMode fixMode = TFixMode::Off;
    if (!unattended) {
        switch (platform::Ui().AskYesNoCancel(
            "Question", "Should program try to fix data, in case an error is encountered?\n\nNote: select CANCEL to "
                        "ask later")) {
        case platform::Answer::Yes: fixMode = TFixMode::On; break;
        case platform::Answer::No: fixMode = TFixMode::Off; break;
        case platform::Answer::Cancel: fixMode = TFixMode::Undecided; break;
        }
    }
    settings.RaiseLimitsForTheRun(problem);
    if (shown.m_nPlies < 5) shown.m_nPlies = shown.m_nRootPlies = 13;

    ReleaseGlobalRegisterOfPosition(shown);
    TGlobalRegisterUse use(GetGlobalRegisterForWindow(shown));
    if (!use) {
        InformUnlessUnattended(PickText("Brak informacji o pozycjach tego typu", "No information about positions of this type",
                                        "Інформації про цей вид позиції немає"));
        return 0;
    }
    TGlobalRegister& reg = *use.Get();
    const TChessboard shownCopy = shown;

    auto run = std::make_unique<TVerifyRun>();
    run->m_pProblem = &problem;
    run->m_pRegister = &reg;
    run->m_nCount = reg.CountPositionsOfType();
    run->m_nFixMode = int(fixMode);
    const std::string dataFile = reg.GetRegisterFileName(REGISTER_FILE_PLAIN, false, false);
    const int firstByte = ReadFirstByteOfFile(dataFile);
    run->m_nEntrySize = firstByte >= 0 && (firstByte & REGISTER_FLAG_TWO_BYTE) ? 2 : 1;
    const std::string firstLog = VerificationLogName(reg.m_sPosType, false);
    const std::string secondLog = VerificationLogName(reg.m_sPosType, true);
    if (!unattended && platform::FileSize(firstLog) >= 1)
        run->m_bSecondPass = platform::AskYesNo(VerifyQuestionCaption(), "Unempty log file " + firstLog +
                                                                             " already exists\nApply second-pass "
                                                                             "fixes to data?");
    if (partial) {
        std::set<uint64_t> none;
        const uint16_t m = reg.GetMaxMateIndexes(none, 0, false);
        InformUnlessUnattended("Max. mate in the partially generated file is #" + std::to_string(m));
        run->m_nLargestPlies = m ? 2 * m - 1 : 0;
    }
    if (run->m_bSecondPass) {
        try {
            run->m_vSecondPassSet.assign(run->m_nCount, false);
        } catch (const std::bad_alloc&) {
            InformUnlessUnattended("Not enough memory to run fast second pass - full pass will be run.");
            run->m_bSecondPass = false;
        }
    }
    if (run->m_bSecondPass) {
        std::FILE* in = std::fopen(firstLog.c_str(), "r");
        if (!in) {
            InformUnlessUnattended("Cannot open file " + firstLog);
            return 0;
        }
        if (platform::FileExists(secondLog)) {
            std::fclose(in);
            InformUnlessUnattended("Istnieje plik 2-giego passu %s\n\n Zmerge'uj go ręcznie z plikiem 1-szego passu " +
                                   secondLog);
            return 0;
        }
        char line[1024];
        while (std::fgets(line, sizeof line, in)) {
            if (!std::strchr(line, ',')) continue;
            const unsigned long long i = std::strtoull(line, nullptr, 10);
            if (i < run->m_nCount) run->m_vSecondPassSet[i] = true;
        }
        std::fclose(in);
    }
    run->m_sLog = run->m_bSecondPass ? secondLog : firstLog;
    if (firstByte != 255) run->m_pDataFile = std::fopen(dataFile.c_str(), "rb+");
    if (!run->m_pDataFile && TFixMode(run->m_nFixMode.load()) != TFixMode::Off) {
        run->m_nFixMode = int(TFixMode::Off);
        InformUnlessUnattended("Cannot open file " + dataFile +
                               " for update.\nAny detected incoherencies will not be fixed.\n\nUse ini option "
                               "AskIfSaveAfterDecompressAllToMem in order to create updatable uncompressed precalc "
                               "file.");
    }
    if (unattended) run->m_nFixMode = int(TFixMode::Off);

    const unsigned workers = std::max(1u, platform::PhysicalProcessorCount());
    for (unsigned k = 0; k < workers; ++k) {
        auto slot = std::make_unique<TChessboard>(shownCopy);
        slot->m_pProblem = &problem;
        slot->m_pPrev = nullptr;
        slot->m_pSearchData = new TSearchData(slot.get());
        slot->m_pSearchData->m_pRootBoard = &run->m_NoCastlingRoot;
        InitForGenerator(*slot, reg.m_sPosType.substr(0, reg.m_sPosType.find('+')));
        run->m_vSlots.push_back(std::move(slot));
    }
    uint64_t reported = 0;
    try {
        platform::ParallelFor(
            run->m_nCount, workers, problem.m_nThreadPriority,
            [&](uint64_t index, unsigned worker) { VerifyRegisterPass(*run, index, worker); },
            [&] {
                AnswerPendingQuestion(*run);
                const uint64_t done = run->m_nProcessed.load();
                if (done - reported >= kVerifyProgressStep) {
                    reported = done;
                    char head[32];
                    std::snprintf(head, sizeof head, "%0.1f%%", double(done) * 100.0 / double(run->m_nCount));
                    std::string status;
                    {
                        std::lock_guard<std::mutex> lock(run->m_csLog);
                        status = head + FormatCounters(" (%llu fault(s) found, %llu fixable, %llu fixed)",
                                                       run->m_nFaults, run->m_nFixable, run->m_nFixed);
                    }
                    // The window's status takes its display lock: never under the log's.
                    platform::Ui().SetStatusText(0, status);
                    platform::RepaintMainWindow();
                }
                platform::Ui().PumpMessages();
            });
    } catch (const std::string& text) {
        problem.m_nControl.store(3);
        if (!unattended)
            platform::ShowMessageBox(PickText("Błąd", "Error", "Помилка"),
                                     "Check failed because of the following reason:\n" +
                                         (text == "Break loop" ? std::string("Cancelled by user") : text),
                                     platform::MessageKind::Error);
    }
    const bool stopped = problem.m_nControl.load() == 3;
    platform::Ui().SetStatusText(0, stopped ? std::string("Cancelled")
                                            : FormatCounters("Complete (%llu fault(s) found, %llu fixable, %llu fixed)",
                                                             run->m_nFaults, run->m_nFixable, run->m_nFixed));
    shown = shownCopy;
    const uint64_t faults = run->m_nFaults;
    run.reset();
    if (!unattended) problem.m_nControl.store(3);
    platform::RepaintMainWindow();
    return faults;
}

bool NextMaterialCombination(size_t length, std::string& text, bool pawns) {
    const std::string alphabet = pawns ? kPawnAlphabet : kNoPawnAlphabet;
    if (text.size() != length || length == 0) return false;
    size_t at = length;
    while (at > 0 && text[at - 1] == alphabet.back())
        --at;
    if (at == 0) return false;
    const size_t letter = alphabet.find(text[at - 1]);
    if (letter == std::string::npos) return false;
    const char next = alphabet[letter + 1];
    if (at == 1 && (next >= 'a' && next <= 'z')) return false; // the first letter stays White's
    for (size_t i = at - 1; i < length; ++i)
        text[i] = next;
    return true;
}

bool IsMaterialCombinationSkipped(const std::string& t) {
    static const char* const kSkipped[] = {"B", "N", "NN", "Nq", "Nr", "Nb", "Nn", "Bq", "Br", "Bb",
                                           "Bn", "Bp", "NNq", "NNr", "Bqp", "Brp"};
    for (const char* s : kSkipped)
        if (t == s) return true;
    if (t.size() == 3 && (t[0] == 'N' || t[0] == 'B') && std::strchr("qrbn", t[1]) && t[1] != '\0') return true;
    return false;
}

void VerifyPrecalcFilesOnDisk(bool verify, TChessProblem& problem, TChessboard& shown, const TChessboard* startBoard,
                              const TGenerationCommandHooks& hooks) {
    bool active = verify && !startBoard;
    const std::string startType = startBoard ? GetPosTypeText(*startBoard) : std::string();
    for (int men = 3; men <= 7; ++men) {
        for (int withPawns = 0; withPawns < 2; ++withPawns) {
            std::vector<std::string> missing;
            std::string text(size_t(men - 2), 'Q');
            do {
                if (withPawns && text.find_first_of("Pp") == std::string::npos) continue;
                TChessboard rep = shown;
                for (uint8_t& s : rep.m_aBoard)
                    s = EMPTY;
                rep.m_aBoard[61] = WK;
                rep.m_aBoard[63] = BK;
                for (size_t i = 0; i < text.size(); ++i)
                    rep.m_aBoard[8 + i] = g_aLetterToCode[uint8_t(text[i])];
                RecountPosition(rep, true);
                TGlobalRegister* reg = GetGlobalRegisterForPlainType(rep);
                if (!reg) {
                    if (!IsMaterialCombinationSkipped(text)) missing.push_back(text);
                    continue;
                }
                GlobalRegisterList().TouchPosType(reg);
                ReleaseGlobalRegisterOfPosition(rep);
                if (verify && !active && text == startType) active = true;
                if (!active) continue;
                SetVerificationUnattended(true);
                const TChessboard before = shown;
                shown = rep;
                platform::WriteGuiLog("Starting verification of precalculated data for position type %s",
                                      text.c_str());
                if (hooks.m_pfnEnter) hooks.m_pfnEnter(problem);
                problem.m_nControl.store(0);
                SetGenerationInProgress(true, text);
                const uint64_t faults = PrecalcVerifyThreadProc(problem, shown, false);
                SetGenerationInProgress(false, text);
                // The stop is read before the window leaves its solving state,
                // which may put the control value back.
                const bool stopped = problem.m_nControl.load() == 3;
                if (hooks.m_pfnLeave) hooks.m_pfnLeave(problem);
                SetVerificationUnattended(false);
                shown = before;
                std::string line = "Verification of precalculated data for position type " + text;
                line += faults ? " complete: " + std::to_string(faults) + " failure(s) detected" : " complete - all OK";
                if (stopped) line += " but stopped by user.";
                platform::WriteGuiLog("%s", line.c_str());
                if (stopped) return;
                UnloadRegisterParts(true);
            } while (NextMaterialCombination(text.size(), text, withPawns != 0));
            if (missing.empty()) continue;
            std::string list;
            for (const std::string& m : missing)
                list += (list.empty() ? "" : "; ") + m;
            std::string message = PickText("Lista brakujących danych dla pozycji ", "List of missing precalculated data for positions with ",
                                           "Список відсутніх попередньо розрахованих даних для посад с ") +
                                  std::to_string(men) + PickText("-bierkowych ", " pieces ", " шахових фігур(и) ") +
                                  (withPawns ? PickText("z pionkami", "with pawns", "з пішаками")
                                             : PickText("bez pionków", "without pawns", "без пішаків")) +
                                  ":\n" + list;
            const bool last = men == 7 && withPawns;
            if (last) {
                platform::ShowMessageBox(VerifyInformationCaption(), message, platform::MessageKind::Information);
                return;
            }
            message += PickText("\n\nCzy szukać brakujących danych prekalkulowanych dla większej ilości bierek?",
                                "\n\nShould program look for missing precalculated data for positions with more pieces?",
                                "\n\nЧи потрібно програмі шукати відсутні попередньо розраховані дані для позицій з "
                                "більшою кількістю частин?");
            if (!platform::AskYesNo(VerifyInformationCaption(), message)) return;
        }
    }
}
