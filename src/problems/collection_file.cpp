#include "problems/collection_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "chess/board/texts.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"
#include "problems/collection_lexer.h"
#include "problems/entry_parser.h"
#include "problems/entry_writer.h"
#include "problems/tags.h"
#include "problems/text_helpers.h"
#include "services/options.h"

namespace {

std::atomic<TProblemFileWatchHook> g_pfnStopWatch{nullptr};
std::atomic<TProblemFileWatchHook> g_pfnWatch{nullptr};

std::wstring Wide(const std::string& utf8) {
    return platform::Utf8ToWide(utf8);
}

// The files of a collection: the path itself, or in comment-compatibility
// mode the path with a final 'x' (with comments) and then the plain path.
std::vector<std::pair<std::string, bool>> CollectionFiles(const std::string& path) {
    if (!CommentCompatibilityMode.load(std::memory_order_relaxed)) return {{path, true}};
    return {{SetCompatibilitySuffix(path, true), true}, {SetCompatibilitySuffix(path, false), false}};
}

[[noreturn]] void ThrowOpenError(const std::string& path) {
    throw WideMessageError(L"Error opening file: " + Wide(path));
}

// Why a file could not be written, on a line of its own after the message;
// empty for a fault that has no words of its own here.
std::wstring WriteFailureReason(int error) {
    const std::string reason = FileWriteFailureReason(error);
    return reason.empty() ? std::wstring() : L"\n" + Wide(reason);
}

} // namespace

std::string SetCompatibilitySuffix(std::string path, bool add) {
    const bool hasX = !path.empty() && path.back() == 'x';
    if (add && !hasX) path += 'x';
    if (!add && hasX) path.pop_back();
    return path;
}

std::string FromTextMode(std::string bytes) {
    // A 0x1A that only blanks follow is the end mark of old editors. One with
    // text after it stays: the reader names it rather than drop the rest.
    const size_t end = bytes.find('\x1A');
    if (end != std::string::npos && bytes.find_first_not_of(" \t\r\n\x1A", end) == std::string::npos)
        bytes.resize(end);
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text.push_back(bytes[i]);
    }
    return text;
}

bool ReadTextFile(const std::string& path, std::string& text) {
    if (!platform::FileExists(path)) return false;
    std::string bytes;
    if (!platform::ReadFileBytes(path, bytes)) return false;
    text = FromTextMode(std::move(bytes));
    return true;
}

void SetProblemFileWatchHooks(TProblemFileWatchHook stop, TProblemFileWatchHook watch) {
    g_pfnStopWatch.store(stop);
    g_pfnWatch.store(watch);
}

void StopWatchingProblemFile() {
    if (TProblemFileWatchHook hook = g_pfnStopWatch.load()) hook();
}

void WatchProblemFile() {
    if (TProblemFileWatchHook hook = g_pfnWatch.load()) hook();
}

void LoadProblemFile(const std::string& requested, TProblemCollection& collection, bool createIfMissing) {
    const std::string path = CommentCompatibilityMode.load(std::memory_order_relaxed)
                                 ? SetCompatibilitySuffix(requested, true)
                                 : requested;
    std::string text;
    if (!ReadTextFile(path, text)) {
        const bool created =
            createIfMissing && !platform::FileExists(path) && CreateNewProblemFile(path, nullptr, 0);
        if (!created || !ReadTextFile(path, text)) ThrowOpenError(path);
    }
    LoadProblemText(text, path, collection);
}

void LoadProblemText(const std::string& fileText, const std::string& path, TProblemCollection& collection) {
    collection.m_bLoadIncomplete = false;
    collection.m_sLoadError.clear();

    // The reader reads a zero-terminated text: a zero byte would end it early,
    // and a 0x1A that text follows is no end mark. The text is read up to the
    // first of them, and reaching that point is an error that names the byte,
    // so that no entry after it is dropped in silence.
    const size_t stray = fileText.find_first_of(std::string("\0\x1A", 2));
    const std::string prefix = stray == std::string::npos ? std::string() : fileText.substr(0, stray);
    const std::string& text = stray == std::string::npos ? fileText : prefix;
    const char* const end = text.c_str() + text.size();

    const char* cursor = text.c_str();
    // A UTF-8 byte-order mark says what the header says.
    const bool byteOrderMark = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (byteOrderMark) cursor += 3;
    const char* p = cursor;
    while (*p == ' ' || *p == '\t')
        ++p;
    const bool header = std::strncmp(p, "UTF-8", 5) == 0;
    if (header) cursor = p + 5;
    const bool utf8 = header || byteOrderMark;

    // Where the reader stopped: the line, and the entry's id once it was read.
    const char* stoppedAt = cursor;
    bool idKnown = false;
    uint32_t entryId = 0;
    auto where = [&] {
        // The line of the last character read, or the next one when that was a line feed.
        const char* last = stoppedAt > text.c_str() ? stoppedAt - 1 : text.c_str();
        const size_t line = 1 + size_t(std::count(text.c_str(), last, '\n')) + (*last == '\n' ? 1 : 0);
        std::string place = ", line " + std::to_string(line);
        if (idKnown) place += " (problem " + std::to_string(entryId) + ")";
        return "\nwhen loading file " + platform::EscapeFileName(path) + place;
    };
    auto fail = [&](const std::wstring& message) {
        collection.m_bLoadIncomplete = true;
        collection.m_sLoadError = message;
    };
    // The errors the reader names itself are passed on as they are.
    bool named = false;
    // The stray byte, at the line where it stands.
    auto strayByte = [&] {
        stoppedAt = end;
        named = true;
        const bool zero = fileText[stray] == '\0';
        const std::string byte = zero ? "\\x00 (NUL)" : "\\x1A";
        return NotationError(PickText("Niedozwolony bajt " + byte +
                                          " w pliku: plik jest uszkodzony albo nie jest plikiem tekstowym.",
                                      "Unexpected byte " + byte +
                                          " in the file: the file is damaged or is not a text file.",
                                      "\u041d\u0435\u043e\u0447\u0456\u043a\u0443\u0432\u0430\u043d\u0438\u0439 \u0431\u0430\u0439\u0442 " + byte +
                                          " \u0443 \u0444\u0430\u0439\u043b\u0456: \u0444\u0430\u0439\u043b \u043f\u043e\u0448\u043a\u043e\u0434\u0436\u0435\u043d\u043e \u0430\u0431\u043e \u0446\u0435 \u043d\u0435 \u0442\u0435\u043a\u0441\u0442\u043e\u0432\u0438\u0439 \u0444\u0430\u0439\u043b."));
    };
    auto read = [&] {
        // A file of UTF-16 (a byte-order mark, or ASCII with a zero byte beside
        // each character) is named as such, not read as bytes.
        if (platform::LooksLikeUtf16(fileText)) {
            stoppedAt = text.c_str();
            named = true;
            throw NotationError(PickText(
                "Plik jest zapisany w kodowaniu UTF-16, kt\u00f3rego program nie czyta: zapisz go w UTF-8.",
                "The file is in UTF-16, which the program does not read: save it as UTF-8.",
                "\u0424\u0430\u0439\u043b \u0437\u0431\u0435\u0440\u0435\u0436\u0435\u043d\u043e \u0432 \u043a\u043e\u0434\u0443\u0432\u0430\u043d\u043d\u0456 UTF-16, \u044f\u043a\u043e\u0433\u043e \u043f\u0440\u043e\u0433\u0440\u0430\u043c\u0430 \u043d\u0435 \u0447\u0438\u0442\u0430\u0454: \u0437\u0431\u0435\u0440\u0435\u0436\u0456\u0442\u044c \u0439\u043e\u0433\u043e \u0432 UTF-8."));
        }
        TProblemDefaults defaults;
        const char* clause = cursor;
        try {
            while (ParseDefaultClause(cursor, defaults))
                clause = cursor;
        } catch (...) {
            // A clause is read with its line feed: name the line where it begins.
            stoppedAt = clause;
            while (*stoppedAt == ' ' || *stoppedAt == '\t' || *stoppedAt == '\r' || *stoppedAt == '\n')
                ++stoppedAt;
            throw;
        }
        for (;;) {
            auto problem = std::make_unique<TChessProblem>();
            stoppedAt = cursor;
            problem->m_nId = UINT32_MAX; // no id can be that large: set once the id is read
            try {
                cursor = ParseProblemEntry(*problem, cursor, utf8, defaults, &stoppedAt);
            } catch (...) {
                idKnown = problem->m_nId <= kMaxProblemId;
                entryId = problem->m_nId;
                throw;
            }
            // A problem that is not being solved needs no node stack.
            problem->ReleaseSearchData();
            {
                std::lock_guard lock(collection.m_csLock);
                const uint32_t id = problem->m_nId;
                if (collection.m_mapProblems.count(id))
                    std::fprintf(stderr, "WARINING: Problem id=%u redefinition - overwriting.\n", id);
                TranslateMainVariantName(problem->m_mapVariants, LanguageId());
                TranslateTags(*problem, LanguageId());
                collection.m_mapProblems[id] = std::move(problem);
                std::fprintf(stderr, "Problem %u read from file.\n", id);
            }
            // Only blanks and comments after the entry end the collection. A
            // "/*" that nothing closes is no such end: the entries it swallows
            // would be lost without a word, and with them on the next save.
            const char* look = cursor;
            if (ReadTokenCutCR(look, false, false).empty()) {
                const char* unclosed = nullptr;
                SkipBlanksAndComments(cursor, &unclosed);
                if (unclosed && stray == std::string::npos) throw UnclosedCommentError(unclosed);
                break;
            }
        }
        if (stray != std::string::npos) throw strayByte();
    };
    try {
        try {
            read();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const UnclosedCommentError& e) {
            // Cut short by a stray byte, the comment may well close after it.
            if (stray != std::string::npos && !named) throw strayByte();
            // The line to look at is the one where the comment opens.
            stoppedAt = e.m_pOpening + 1;
            throw;
        } catch (...) {
            // An error met where the text stops early is the stray byte's.
            if (stray == std::string::npos || named || SkipBlanksAndComments(stoppedAt) != end) throw;
            throw strayByte();
        }
    } catch (const WideMessageError& e) {
        // The messages quote the file: a byte of a binary or UTF-16 file is shown escaped.
        std::wstring message = Wide(platform::EscapeRawBytes(platform::WideToUtf8(e.m_sMessage) + where()));
        fail(message);
        throw WideMessageError(message);
    } catch (const std::bad_alloc&) {
        std::string message = platform::EscapeRawBytes("Cannot allocate memory" + where());
        fail(Wide(message));
        throw std::runtime_error(message);
    } catch (const ChessException& e) {
        std::string message = platform::EscapeRawBytes(e.m_strMessage + where());
        fail(Wide(message));
        throw NotationError(message);
    } catch (const std::exception& e) {
        std::string message = platform::EscapeRawBytes(std::string(e.what()) + where());
        fail(Wide(message));
        throw std::runtime_error(message);
    }
}

void WriteProblemFile(const std::string& path, const TProblemCollection& collection) {
    // Every text is made (and checked) before any file is touched.
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [file, comments] : CollectionFiles(path))
        files.emplace_back(file, CollectionFileText(collection, comments));

    // The watch is off only while the program writes the files itself; a
    // failed write must not leave outside changes unnoticed afterwards.
    struct WatchPause {
        WatchPause() { StopWatchingProblemFile(); }
        ~WatchPause() { WatchProblemFile(); }
        WatchPause(const WatchPause&) = delete;
        WatchPause& operator=(const WatchPause&) = delete;
    } pause;
    for (const auto& [file, text] : files) {
        // A save killed half-way left its temporary beside the file.
        platform::RemoveStaleTemporaries(file);
        // Written beside the file and renamed over it, the old file kept as
        // its backup: the path holds a whole collection whenever the program stops.
        platform::AtomicFile out(file);
        if (!out.Write(text.data(), text.size()) || !out.Commit(true))
            throw WideMessageError(
                PickText(L"Błąd zapisu pliku: ", L"Error writing file: ", L"Помилка запису файлу: ") +
                Wide(file) + WriteFailureReason(out.Error()));
    }
}

bool CreateNewProblemFile(const std::string& path, void* ownerWindow, int ask) {
    std::string existing;
    if (ReadTextFile(path, existing)) {
        if (ask == 0) return false;
        if (ask == 1) {
            const std::string question =
                PickText("Plik ", "File ", "Файл ") + path +
                PickText(" już istnieje.\nCzy chcesz go zastąpić nowym plikiem?",
                         " already exists.\nDo you want to replace it with a new file?",
                         " вже існує.\nЗамінити його на новий файл?");
            if (!platform::AskYesNo(PickText("Pytanie", "Question", "Питання"), question)) return false;
        }
    }
    const std::string text =
        std::string("UTF-8\n1 #2\n{\n\tDesc: ") +
        PickText("Kliknij, aby zmienić opis problemu", "Click here to change problem description",
                 "Натисніть тут, щоб змінити опис проблеми") +
        "\n\tWhite: Ke1\n\tBlack: Ke8\n}\n";
    bool ok = true;
    for (const auto& [file, comments] : CollectionFiles(path))
        ok = platform::WriteFileAtomically(file, text) && ok;
    return ok;
}

bool AppendProblemToTmpFile(std::string& name, const std::wstring& text, bool addX) {
    const std::string folder = "./tmp";
    if (!platform::DirectoryExists(folder) && !platform::CreateDirectories(folder)) return false;
    std::string candidate;
    for (unsigned k = 1;; ++k) {
        candidate = folder + "/" + name + std::to_string(k) + ".cp" + (addX ? "x" : "");
        if (!platform::FileExists(candidate)) break;
    }
    FILE* file = std::fopen(candidate.c_str(), "ab");
    if (!file) return false;
    bool ok = true;
    if (!text.empty()) {
        const std::string bytes = "UTF-8\n\n" + platform::WideToUtf8(text);
        ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    ok = std::fclose(file) == 0 && ok;
    if (!ok) return false;
    name = candidate;
    return true;
}

std::wstring FindProblemWithSamePosition(const TProblemCollection& collection, uint32_t id) {
    auto it = collection.m_mapProblems.find(id);
    if (it == collection.m_mapProblems.end()) return std::wstring();
    const uint8_t* squares = it->second->m_pBoard->m_aBoard;
    for (const auto& [otherId, other] : collection.m_mapProblems) {
        if (otherId == id || std::memcmp(other->m_pBoard->m_aBoard, squares, 64) != 0) continue;
        std::wstring text = std::to_wstring(otherId) + L". ";
        if (other->m_nType == 1) text += L"#" + std::to_wstring((other->m_nPlies + 1) / 2) + L" ";
        if (other->m_nType == 2) text += L"s#" + std::to_wstring(other->m_nPlies / 2) + L" ";
        return text + other->m_sDescription;
    }
    return std::wstring();
}
