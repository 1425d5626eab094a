#include "online/tablebase_cache.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "online/lookup_slot.h"
#include "online/tablebase_client.h"
#include "online/tablebase_reply.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "problems/problem.h"        // the problem's own lookup levels
#include "services/options.h"
#include "services/process_services.h" // the spin guard of the cache-file lock

namespace {

struct TLookupThread {
    std::thread m_Thread;
    std::shared_ptr<std::atomic<bool>> m_pDone = std::make_shared<std::atomic<bool>>(false);
};

// Everything in one object, so that at exit the lookup threads are joined
// before the map they write to goes away.
struct TCacheState {
    std::mutex m_csMap;
    std::map<std::string, TLiChessResult> m_Map;
    std::mutex m_csFolder;
    std::string m_sFolder = "./SavedTmpSyzygyData/";
    std::mutex m_csFailedName;
    std::string m_sLastFailedName;
    std::mutex m_csThreads;
    std::list<TLookupThread> m_Threads;
    bool m_bShutdown = false;

    ~TCacheState() { Shutdown(); }

    void Shutdown() {
        std::list<TLookupThread> threads;
        {
            std::lock_guard<std::mutex> lock(m_csThreads);
            m_bShutdown = true;
            threads.swap(m_Threads);
        }
        for (TLookupThread& t : threads)
            if (t.m_Thread.joinable()) t.m_Thread.join();
    }
};

TCacheState& State() {
    static TCacheState state;
    return state;
}

std::atomic<uint32_t> g_nCacheFileLock{0};

// Spins until the counter was raised from 0 by this thread; yields after the
// first 4000 passes.
void LockCacheFiles(TSpinCountGuard& guard) {
    for (;;) {
        for (uint32_t pass = 0; g_nCacheFileLock.load() > 0; ++pass)
            if (pass >= 4000) platform::YieldThread();
        if (g_nCacheFileLock.fetch_add(1) + 1 == 1) break;
        g_nCacheFileLock.fetch_sub(1);
    }
    guard.m_pCounter = &g_nCacheFileLock;
    guard.m_bArmed = true;
}

void Underscores(std::string& fen) {
    for (char& c : fen)
        if (c == ' ') c = '_';
}

// The entry of the position under the caller's lock: the key that begins with
// the FEN cut at its last '_' (the fullmove number is ignored).
const TLiChessResult* FindCachedAnswer(const std::string& fen,
                                       const std::map<std::string, TLiChessResult>& map) {
    const size_t cut = fen.rfind('_');
    if (cut == std::string::npos) return nullptr;
    const std::string key = fen.substr(0, cut);
    const auto it = map.lower_bound(key);
    if (it == map.end() || it->first.compare(0, key.size(), key) != 0) return nullptr;
    return &it->second;
}

TLiChessResult Placeholder() {
    return TLiChessResult{};
}

void PutU16(std::string& out, uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

uint16_t GetU16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

bool SameAnswer(const TLiChessResult& a, const TLiChessResult& b) {
    if (a.m_nWdl != b.m_nWdl || a.m_nDtm != b.m_nDtm || a.m_nDtz != b.m_nDtz ||
        a.m_nMoveCount != b.m_nMoveCount || a.m_vMoves.size() != b.m_vMoves.size())
        return false;
    for (size_t i = 0; i < a.m_vMoves.size(); ++i) {
        const TLiChessMove &x = a.m_vMoves[i], &y = b.m_vMoves[i];
        if (x.from != y.from || x.to != y.to || ((x.promotion ^ y.promotion) & 0x1F) || x.wdl != y.wdl ||
            x.dtm != y.dtm || x.dtz != y.dtz)
            return false;
    }
    return true;
}

std::string CurrentDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

void RunLookup(std::shared_ptr<std::atomic<bool>> done, std::string fen, std::string cacheFile,
               TLookupAnsweredCallback callback) {
    QueryTablebaseCached(std::move(fen), cacheFile, callback);
    done->store(true);
}

} // namespace

void SetLiChessCacheFolder(const std::string& folder) {
    TCacheState& s = State();
    std::lock_guard<std::mutex> lock(s.m_csFolder);
    s.m_sFolder = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

std::string GetLichessCacheFileName(const TChessboardId& id) {
    TCacheState& s = State();
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(s.m_csFolder);
        folder = s.m_sFolder;
    }
    const std::string text = ToAlphanum6(id);
    return folder + text + "." + GetUpperCaseMask(text) + ".lichess";
}

std::string LiChessCacheFileOf(const TChessboard& root) {
    TChessboardId id;
    SetFromChessboard(id, root.m_aBoard);
    return GetLichessCacheFileName(id);
}

bool FindKnownPositionByFen(const TChessboard& node, TLiChessResult& answer) {
    char buffer[kFenBufferSize];
    std::string fen = ToFEN(node, buffer, false);
    Underscores(fen);
    TCacheState& s = State();
    std::lock_guard<std::mutex> lock(s.m_csMap);
    const TLiChessResult* found = FindCachedAnswer(fen, s.m_Map);
    if (!found) return false;
    answer = *found;
    return true;
}

void ClearLiChessCache() {
    TCacheState& s = State();
    std::lock_guard<std::mutex> lock(s.m_csMap);
    s.m_Map.clear();
}

size_t LiChessCacheEntryCount() {
    TCacheState& s = State();
    std::lock_guard<std::mutex> lock(s.m_csMap);
    return s.m_Map.size();
}

std::string EncodeLiChessCacheRecord(const std::string& fen, const TLiChessResult& answer) {
    if (fen.size() > 255 || answer.m_nMoveCount < 0 || answer.m_nMoveCount > 255 ||
        answer.m_vMoves.size() != size_t(answer.m_nMoveCount))
        return {};
    std::string out;
    out.reserve(8 + fen.size() + 8 * answer.m_vMoves.size());
    out += char(uint8_t(fen.size()));
    out += char(uint8_t(answer.m_nMoveCount));
    out += fen;
    out += char(answer.m_nWdl);
    PutU16(out, uint16_t(answer.m_nDtm));
    out += char(answer.m_nDtz);
    PutU16(out, uint16_t(answer.m_nMoveCount));
    for (const TLiChessMove& e : answer.m_vMoves) {
        out += char(e.from);
        out += char(e.to);
        out += char(e.promotion);
        out += char(0);
        out += char(e.wdl);
        PutU16(out, uint16_t(e.dtm));
        out += char(e.dtz);
    }
    return out;
}

bool AppendLiChessCacheRecord(const std::string& fen, const TLiChessResult& answer,
                              const std::string& cacheFile) {
    if (bSecondInstance.load()) return false;
    const std::string record = EncodeLiChessCacheRecord(fen, answer);
    if (record.empty()) return false;
    bool written = false, failed = false;
    {
        TSpinCountGuard guard;
        LockCacheFiles(guard);
        // A fresh folder has no cache folder yet: the answers would stay in memory only.
        const size_t slash = cacheFile.find_last_of('/');
        if (slash != std::string::npos && slash > 0 && !platform::DirectoryExists(cacheFile.substr(0, slash)))
            platform::CreateDirectories(cacheFile.substr(0, slash));
        if (std::FILE* file = std::fopen(cacheFile.c_str(), "ab")) {
            written = std::fwrite(record.data(), 1, record.size(), file) == record.size();
            written = std::fclose(file) == 0 && written;
        } else {
            failed = true;
        }
    }
    if (failed) {
        TCacheState& s = State();
        bool report = false;
        {
            std::lock_guard<std::mutex> lock(s.m_csFailedName);
            report = s.m_sLastFailedName != cacheFile;
            s.m_sLastFailedName = cacheFile;
        }
        if (report)
            platform::PostMessageBox(
                "", "Error writing do file " + cacheFile + "\n\nCurrent directory = " + CurrentDirectory(),
                platform::MessageKind::Information);
    }
    return written;
}

bool ReadLiChessCacheFile(const std::string& cacheFile, bool checks) {
    std::string bytes;
    {
        TSpinCountGuard guard;
        LockCacheFiles(guard);
        if (!platform::FileExists(cacheFile) || !platform::ReadFileBytes(cacheFile, bytes)) return false;
    }
    TCacheState& s = State();
    const bool warnRepetition = WarningOnLichessDataRepetition.load() != 0;
    std::vector<std::string> duplicates;
    bool malformed = false;
    {
        std::lock_guard<std::mutex> lock(s.m_csMap);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        size_t p = 0;
        while (p < bytes.size()) {
            // Whole records only: a tail shorter than its own lengths is damage.
            if (bytes.size() - p < 2) {
                malformed = true;
                break;
            }
            const size_t length = data[p], count = data[p + 1];
            const size_t size = length + 8 + 8 * count;
            if (bytes.size() - p < size) {
                malformed = true;
                break;
            }
            const unsigned char* r = data + p + 2;
            std::string fen(reinterpret_cast<const char*>(r), length);
            r += length;
            TLiChessResult answer;
            answer.m_nWdl = int8_t(r[0]);
            answer.m_nDtm = int16_t(GetU16(r + 1));
            answer.m_nDtz = r[3];
            answer.m_nMoveCount = int16_t(GetU16(r + 4));
            r += 6;
            if (answer.m_nMoveCount != int16_t(count)) {
                malformed = true;
                break;
            }
            answer.m_vMoves.resize(count);
            for (size_t i = 0; i < count; ++i, r += 8) {
                TLiChessMove& e = answer.m_vMoves[i];
                e.from = r[0];
                e.to = r[1];
                e.promotion = r[2];
                e.spare = 0;
                e.wdl = int8_t(r[4]);
                e.dtm = int16_t(GetU16(r + 5));
                e.dtz = r[7];
            }
            if (checks &&
                (!IsAcceptedTablebaseAnswer(answer, true) || !DropIllegalTablebaseMoves(fen, answer))) {
                malformed = true;
                break;
            }
            if (warnRepetition) {
                const auto it = s.m_Map.find(fen);
                if (it != s.m_Map.end())
                    duplicates.push_back("Duplicate entry " + fen + "\nwhile reading file " + cacheFile +
                                         (SameAnswer(it->second, answer) ? "\n\nBoth entries are the same"
                                                                         : "\n\nEntries differ"));
            }
            s.m_Map[fen] = std::move(answer);
            p += size;
        }
    }
    // The boxes come after the locks are released, so that finished lookups
    // are not held up while the user reads them; the reader may run on the
    // solving thread, so they are posted to the window.
    for (const std::string& text : duplicates)
        platform::PostMessageBox("Warning", text, platform::MessageKind::Information);
    if (malformed) {
        platform::PostMessageBox("Error", "Error reading file " + cacheFile,
                                 platform::MessageKind::Information);
        return false;
    }
    return true;
}

bool ReadLiChessCacheFile(void*, const TChessboard* root, bool checks) {
    return root && ReadLiChessCacheFile(LiChessCacheFileOf(*root), checks);
}

uint8_t QueryTablebaseCached(std::string fen, const std::string& cacheFile,
                             TLookupAnsweredCallback callback) {
    TLiChessSlotRelease release;
    uint8_t code = 0;
    if (LichessLevels.load() >= 0) {
        Underscores(fen);
        TCacheState& s = State();
        try {
            code = [&]() -> uint8_t {
                {
                    std::lock_guard<std::mutex> lock(s.m_csMap);
                    if (FindCachedAnswer(fen, s.m_Map)) return 2;
                    s.m_Map[fen] = Placeholder();
                }
                TLiChessResult answer;
                TablebaseClient()->QueryTablebase(fen, answer);
                // The placeholder stays on failure: the position is not asked
                // again before the map is cleared.
                if (!IsAcceptedTablebaseAnswer(answer, false) || !DropIllegalTablebaseMoves(fen, answer))
                    return 0;
                {
                    std::lock_guard<std::mutex> lock(s.m_csMap);
                    s.m_Map[fen] = answer;
                }
                if (!bSecondInstance.load()) AppendLiChessCacheRecord(fen, answer, cacheFile);
                return 1;
            }();
        } catch (...) {
            code = 0;
        }
    }
    // Told once, with no lock of the cache held: the window's callback takes
    // the display lock, under which painting reads the map. The slot is freed
    // after the call, so whoever waits for it finds the callback's work done.
    // A failing callback must not end a lookup thread, and so the program.
    try {
        if (callback) callback(fen.c_str(), code);
    } catch (...) {
    }
    return code;
}

uint8_t StartLiChessLookupThread(const TChessboard* node, TLookupAnsweredCallback callback) {
    if (!node) return 0;
    const TChessProblem* problem = node->m_pProblem;
    if (LichessLevels.load() < 0 && !(problem && problem->m_shLichessLevels >= 1)) return 0;
    int men = 2;
    for (uint8_t n : node->m_aPieceCounts)
        men += n;
    if (men > 7) return 0;
    TCacheState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.m_csThreads);
        if (s.m_bShutdown) return 0;
    }
    if (!TakeLiChessLookupSlotWaiting()) return 255;
    try {
        char buffer[kFenBufferSize];
        std::string fen = ToFEN(*node, buffer, false, 64);
        const TChessboard* root = node->m_pSearchData && node->m_pSearchData->m_pRootBoard
                                      ? node->m_pSearchData->m_pRootBoard
                                      : node;
        std::string cacheFile = LiChessCacheFileOf(*root);
        std::lock_guard<std::mutex> lock(s.m_csThreads);
        if (s.m_bShutdown) {
            ReleaseLiChessLookupSlot();
            return 0;
        }
        for (auto it = s.m_Threads.begin(); it != s.m_Threads.end();) {
            if (it->m_pDone->load()) {
                it->m_Thread.join();
                it = s.m_Threads.erase(it);
            } else {
                ++it;
            }
        }
        TLookupThread& t = s.m_Threads.emplace_back();
        try {
            t.m_Thread = std::thread(RunLookup, t.m_pDone, std::move(fen), std::move(cacheFile), callback);
        } catch (...) {
            s.m_Threads.pop_back();
            throw;
        }
    } catch (...) {
        // The query never started, so it cannot release the slot itself.
        ReleaseLiChessLookupSlot();
        return 0;
    }
    return 1;
}

void JoinLiChessLookupThreads() {
    TCacheState& s = State();
    std::list<TLookupThread> threads;
    {
        std::lock_guard<std::mutex> lock(s.m_csThreads);
        threads.swap(s.m_Threads);
    }
    for (TLookupThread& t : threads)
        if (t.m_Thread.joinable()) t.m_Thread.join();
}

void ShutdownLiChessLookups() {
    State().Shutdown();
}
