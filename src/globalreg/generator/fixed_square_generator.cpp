#include "globalreg/generator/fixed_square_generator.h"

#include <algorithm>
#include <cstdio>

#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/board/square_lists.h"
#include "chess/board/texts.h"
#include "globalreg/files/register_files.h"
#include "globalreg/generator/register_mate_search.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_loading.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "problems/problem.h"

namespace {

uint8_t CodeOfTypeLetter(char c) {
    switch (c) {
    case 'Q': return WQ;
    case 'R': return WR;
    case 'B': return WB;
    case 'N': return WN;
    case 'P': return WP;
    case 'q': return BQ;
    case 'r': return BR;
    case 'b': return BB;
    case 'n': return BN;
    case 'p': return BP;
    default: return EMPTY;
    }
}

bool IsPawnLetterOf(char c) { return c == 'P' || c == 'p'; }

uint8_t FirstSquareOf(const TMovableMan& man, bool wrapped) {
    if (man.m_nLimit != 255) return man.m_nLimit;
    return wrapped && IsPawnLetterOf(man.m_chLetter) ? 8 : 0;
}

uint8_t LastSquareOf(const TMovableMan& man) {
    if (man.m_nLimit != 255) return uint8_t(man.m_nLimit - 8 * (man.m_nSquares - 1));
    return IsPawnLetterOf(man.m_chLetter) ? 55 : 63;
}

const char* GenerationErrorCaption() {
    return LanguageId() == 0 ? "Błąd generowania danych" : "An error occurred during data generation";
}

std::string ResumeFixedQuestion(unsigned largest) {
    const std::string n = std::to_string(largest);
    return PickText("Plik już istnieje i zawiera maksymalnie #" + n +
                        ".\nAby kontynuować wypełnianie danych od następnego poziomu, wybierz 'Tak' lub, aby "
                        "wypełniać zawartość od bieżącego #n wybierz 'Nie'.",
                    "The file already exists and contains up to #" + n +
                        ".\nTo continue filling in the data from the next level, select 'Yes' or to fill in the "
                        "contents from the current #n select 'No'.",
                    "Файл уже існує і містить до #" + n +
                        ".\nЩоб продовжити заповнення даних з наступного рівня, виберіть «Так» або для "
                        "заповнення вмісту з поточного #n виберіть «Ні». ");
}

} // namespace

std::vector<TMovableMan> ReadMovableMen(const std::string& t, const std::set<uint8_t>& fixedSquares) {
    std::vector<TMovableMan> men;
    const size_t end = std::min(t.find('+'), t.size());
    for (size_t i = 0; i < end; ++i) {
        TMovableMan man{t[i], 255, 0};
        if (i + 4 < t.size() && t[i + 1] == '(') {
            man.m_nLimit = uint8_t((t[i + 3] - '1') * 8 + (t[i + 2] - 'a'));
            man.m_nSquares = 1;
            for (int s = man.m_nLimit - 8; s > 0 && !fixedSquares.count(uint8_t(s)); s -= 8)
                ++man.m_nSquares;
            i += 4;
        }
        men.push_back(man);
    }
    return men;
}

uint64_t FixedSquareIndexOf(const std::vector<TMovableMan>& men, const uint8_t* squares,
                            const std::set<uint8_t>& fixedSquares) {
    uint8_t freeBelow[64];
    uint8_t below = 0;
    for (int s = 0; s < 64; ++s) {
        freeBelow[s] = fixedSquares.count(uint8_t(s)) ? 255 : below;
        if (!fixedSquares.count(uint8_t(s))) ++below;
    }
    const uint64_t freeSquares = 64 - fixedSquares.size();
    uint64_t v = 0;
    for (size_t j = 0; j < men.size(); ++j) {
        const bool restricted = men[j].m_nLimit != 255;
        const uint64_t radix = restricted ? men[j].m_nSquares : freeSquares;
        const uint64_t digit = restricted ? uint64_t(men[j].m_nLimit - squares[j]) / 8 : freeBelow[squares[j]];
        v = j == 0 ? digit : v * radix + digit;
    }
    return v;
}

int8_t GenerateFixedSquareRegister(TGlobalRegister& target, TChessProblem& problem,
                                   const std::set<uint8_t>& fixedSquares, const std::set<uint8_t>& enterableSquares,
                                   GeneratorProgressCallback progress) {
    const uint64_t n = target.CountPositionsOfType();
    if (!target.m_pData || target.m_nDataBytes < n ||
        int64_t(n) > GetRegisterInMemoryLimit(true))
        return 0;
    uint8_t* table = target.m_pData.get();
    const std::string dataFile = target.GetRegisterFileName(REGISTER_FILE_PLAIN, false, false);
    uint64_t lastProgress = platform::TickCount64() - 10000;
    const std::vector<TMovableMan> men = ReadMovableMen(target.m_sPosType, fixedSquares);
    const size_t m = men.size();
    if (m == 0) return 0;
    TChessboard& root = *problem.GetStartBoard();

    // The working node with a search data of its own, whose root has no
    // castling rights.
    TChessboard noCastling{};
    TChessboard node = root;
    node.m_pPrev = nullptr;
    node.m_pSearchData = new TSearchData(&node);
    node.m_pSearchData->m_pOwnerNode = &node;
    node.m_pSearchData->m_pRootBoard = &noCastling;
    struct TFreeNode {
        TChessboard& node;
        ~TFreeNode() { FreeSearchData(node); }
    } freeNode{node};
    TChessboard rootCopy = root;

    SquareList23 capturable{};
    for (uint8_t s : enterableSquares)
        capturable.Add(s);
    const uint16_t atLeast = target.GetMaxMateOverRemovals(root, capturable);
    const uint16_t savedPlies = problem.m_nPlies;
    struct TRestorePlies {
        TChessProblem& p;
        uint16_t plies;
        ~TRestorePlies() { p.m_nPlies = p.m_nPliesCopy = plies; }
    } restorePlies{problem, savedPlies};

    try {
        for (unsigned a = 1; a <= 255; ++a) {
            if (std::FILE* f = std::fopen(dataFile.c_str(), "rb")) {
                const bool read = std::fread(table, 1, n, f) == n;
                std::fclose(f);
                if (!read) return 0;
                unsigned largest = 0;
                for (uint64_t i = 0; i < n; ++i)
                    if (table[i] != 255) largest = std::max<unsigned>(largest, table[i]);
                if (a == 1) {
                    switch (platform::Ui().AskYesNoCancel(PickText("Pytanie", "Question", "Питання"),
                                                          ResumeFixedQuestion(largest))) {
                    case platform::Answer::Cancel:
                        return -1;
                    case platform::Answer::Yes:
                        a = largest + 1;
                        break;
                    case platform::Answer::No:
                        a = std::max(largest, 1u);
                        break;
                    }
                    if (a > 255) return 1;
                }
            }
            uint64_t decided = 0;
            bool allDecided = true;
            uint8_t squares[32];
            for (size_t j = 0; j < m; ++j)
                squares[j] = FirstSquareOf(men[j], false);
            for (bool more = true; more;) {
                bool skip = false;
                for (size_t j = 0; j < m && !skip; ++j) {
                    if (fixedSquares.count(squares[j])) skip = true;
                    for (size_t i = 0; i < j && !skip; ++i)
                        if (squares[i] == squares[j]) skip = true;
                }
                if (!skip) {
                    for (uint8_t c; (c = problem.m_nControl.load()) != 0;) {
                        if (c == 3) return -1;
                        platform::SleepMs(100);
                        platform::Ui().PumpMessages();
                    }
                    const uint64_t v = FixedSquareIndexOf(men, squares, fixedSquares);
                    if (v < n && table[v] == 0xFF) {
                        if (a == 255) {
                            table[v] = 0;
                        } else {
                            problem.m_nPlies = problem.m_nPliesCopy = uint16_t(2 * a - 1);
                            for (int s = 0; s < 64; ++s)
                                if (!fixedSquares.count(uint8_t(s))) node.m_aBoard[s] = EMPTY;
                            for (size_t j = 0; j < m; ++j)
                                node.m_aBoard[squares[j]] = CodeOfTypeLetter(men[j].m_chLetter);
                            node.m_nPlies = node.m_nRootPlies = uint16_t(2 * a - 1);
                            node.m_pPrev = nullptr;
                            if (!RecountPosition(node, true) || node.m_chBlackCheck != -1) {
                                table[v] = 0;
                            } else {
                                if (FindMateByGlobalRegister(node, uint16_t(a), fixedSquares,
                                                             enterableSquares)) {
                                    table[v] = uint8_t(a);
                                    ++decided;
                                } else {
                                    allDecided = false;
                                }
                                // Reported after searches only: a placement refused at once costs nothing.
                                const uint64_t now = platform::TickCount64();
                                if (progress && now - lastProgress >= 1000) {
                                    const double span = double(64 - m);
                                    const double p = m == 1 ? squares[0] * 100.0 / span
                                                            : (squares[0] + squares[1] / span) * 100.0 / span;
                                    progress(uint16_t(a), p, 0, atLeast);
                                    lastProgress = now;
                                }
                            }
                        }
                    }
                }
                // The odometer: the last man moves fastest.
                for (size_t j = m;;) {
                    if (j == 0) {
                        more = false;
                        break;
                    }
                    --j;
                    if (squares[j] != LastSquareOf(men[j])) {
                        squares[j] = uint8_t(men[j].m_nLimit != 255 ? squares[j] - 8 : squares[j] + 1);
                        break;
                    }
                    squares[j] = FirstSquareOf(men[j], true);
                }
            }
            platform::BackupFile(dataFile, true);
            std::FILE* out = std::fopen(dataFile.c_str(), "wb");
            if (!out) {
                platform::ShowMessageBox(GenerationErrorCaption(), PickText("Błąd otwarcia pliku ", "Error opening file ",
                                                                            "Помилка відкриття файлу ") +
                                                                       dataFile,
                                         platform::MessageKind::Information);
                return 0;
            }
            const bool written = std::fwrite(table, 1, n, out) == n;
            if (std::fclose(out) != 0 || !written) return 0;
            ReleaseGlobalRegisterOfPosition(rootCopy);
            if (allDecided) {
                WriteCompressedFile(table, n, target.GetRegisterFileName(REGISTER_FILE_LZ4, false, false));
                return 1;
            }
            if (decided == 0 && a > atLeast) a = 254;
        }
    } catch (const std::string& text) {
        platform::ShowMessageBox(GenerationErrorCaption(), text, platform::MessageKind::Information);
        platform::RemoveFile(dataFile);
        return 0;
    } catch (const std::exception& e) {
        platform::ShowMessageBox(GenerationErrorCaption(), e.what(), platform::MessageKind::Information);
        platform::RemoveFile(dataFile);
        return 0;
    }
    return 1;
}
