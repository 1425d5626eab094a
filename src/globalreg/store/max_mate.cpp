#include "globalreg/store/max_mate.h"

#include <array>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "chess/board/setup.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "platform/files.h"

namespace {

constexpr size_t kCacheChunk = 2048;
constexpr uint64_t kDiskChunk = 0x40000;

// The browsing set of the window and its cursor.
std::set<uint64_t> g_setBrowsed;
std::set<uint64_t>::iterator g_itCursor = g_setBrowsed.end();

uint8_t CodeOfTypeLetter(char c) {
    return g_aLetterToCode[static_cast<unsigned char>(c)];
}

// Drops an index whose position was already taken under another index (like
// men without combination numbering).
struct TDedupe {
    const TGlobalRegister& reg;
    bool on;
    std::set<std::array<uint8_t, 64>> seen;

    bool Take(uint64_t index) {
        if (!on) return true;
        TChessboard board{};
        InitNewBoardFields(board);
        if (!reg.SetPositionFromIndexAnyType(index, board)) return false;
        std::array<uint8_t, 64> squares;
        std::memcpy(squares.data(), board.m_aBoard, 64);
        return seen.insert(squares).second;
    }
};

// The sample board of a type text: white king f7, black king h7, the men on
// a2, b2, ... in text order.
bool BuildSampleBoard(const std::string& typeText, const TChessboard& model, TChessboard& board) {
    board = model;
    board.m_pPrev = nullptr;
    for (uint8_t& s : board.m_aBoard)
        s = EMPTY;
    board.m_aBoard[53] = WK;
    board.m_aBoard[55] = BK;
    for (size_t i = 0; i < typeText.size(); ++i) {
        const uint8_t code = CodeOfTypeLetter(typeText[i]);
        if (!code || code == WK || code == BK || 8 + i >= 53) return false;
        board.m_aBoard[8 + i] = code;
    }
    return RecountPosition(board, false);
}

// The longest stored value of the board's type through the look-up; a type
// that was not loaded before is released again.
uint16_t MaxMateOfBoard(TChessboard& board) {
    const bool loadedBefore = FindLoadedGlobalRegister(board) != nullptr;
    TGlobalRegister* reg = GetGlobalRegisterForPosition(board);
    if (!reg) return 0;
    std::set<uint64_t> none;
    const uint16_t m = reg->GetMaxMateIndexes(none, 0, false);
    GlobalRegisterList().TouchPosType(reg);
    if (!loadedBefore) ReleaseRegisterPart(reg, true);
    return m;
}

uint16_t BrowsedValue(TGlobalRegister& reg, uint64_t index) {
    const uint16_t plies = reg.ReadValueOfIndex(index);
    // Asked first: an index the 2-bit states do not reach (one from the
    // cache file) would otherwise read as a state of 0xFFFF.
    if (plies == kRegisterUnknown) return 1;
    if (reg.m_bBitMode && !reg.m_pDiskFile) return plies ? uint16_t(plies / 2 + 1) : 0;
    return plies ? uint16_t((plies + 1) / 2) : 0;
}

bool ListedSquaresHoldBlackPawns(const TChessboard& board, const SquareList23* squares) {
    if (!squares) return true;
    for (int i = 0; i < squares->Count(); ++i) {
        const uint8_t s = (*squares)[i];
        if (s >= 64 || (board.m_aBoard[s] & ~BLOCKED_PAWN_MARK) != BP) return false;
    }
    return true;
}

} // namespace

bool NextCombination(int n, int k, int* c) {
    int i = k - 1;
    while (i >= 0 && c[i] >= i + n - k) {
        c[i] = 0;
        --i;
    }
    if (i < 0) return false;
    ++c[i];
    for (int j = i + 1; j < k; ++j)
        c[j] = c[j - 1] + 1;
    return true;
}

uint16_t TGlobalRegister::ReadMaxMateCache(std::set<uint64_t>& indexes) const {
    std::FILE* file = std::fopen(GetMaxMateIndexesCacheFileName().c_str(), "rb");
    if (!file) return 0xFFFF;
    uint64_t first;
    if (std::fread(&first, 8, 1, file) != 1) {
        std::fclose(file);
        return 0xFFFF;
    }
    std::vector<uint64_t> chunk(kCacheChunk);
    for (;;) {
        const size_t n = std::fread(chunk.data(), 8, kCacheChunk, file);
        indexes.insert(chunk.begin(), chunk.begin() + n);
        if (n < kCacheChunk) break;
    }
    std::fclose(file);
    return uint16_t(first);
}

bool TGlobalRegister::WriteMaxMateCache(uint16_t value, const std::set<uint64_t>& indexes) const {
    const std::string name = GetMaxMateIndexesCacheFileName();
    platform::CreateDirectories(name.substr(0, name.rfind('/')));
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (!file) return false;
    const int64_t head = int16_t(value);
    bool ok = std::fwrite(&head, 8, 1, file) == 1;
    std::vector<uint64_t> chunk;
    chunk.reserve(kCacheChunk);
    for (auto it = indexes.begin(); ok && it != indexes.end();) {
        chunk.clear();
        while (it != indexes.end() && chunk.size() < kCacheChunk)
            chunk.push_back(*it++);
        ok = std::fwrite(chunk.data(), 8, chunk.size(), file) == chunk.size();
    }
    return std::fclose(file) == 0 && ok;
}

bool TGlobalRegister::ScanMaxMateFromDisk(std::set<uint64_t>& candidates, uint64_t limit, uint16_t& largest) {
    std::vector<uint8_t> chunk(kDiskChunk);
    uint64_t index = 0;
    if (std::fseek(m_pDiskFile, 0, SEEK_SET) != 0) return false;
    for (;;) {
        const size_t n = std::fread(chunk.data(), 1, chunk.size(), m_pDiskFile);
        for (size_t at = 0; at + m_nEntrySize <= n; at += m_nEntrySize, ++index) {
            const uint16_t v = m_nEntrySize == 2 ? uint16_t(chunk[at] | (chunk[at + 1] << 8)) : chunk[at];
            if (index == 0 || v == 0 || (m_nEntrySize == 1 && v == 255)) continue;
            if (v > largest) {
                largest = v;
                candidates.clear();
                candidates.insert(index);
            } else if (v == largest && candidates.size() < limit) {
                candidates.insert(index);
            }
        }
        if (n < chunk.size()) break;
    }
    return true;
}

uint16_t TGlobalRegister::GetMaxMateIndexes(std::set<uint64_t>& indexes, uint32_t maxCount, bool useCache) {
    if (useCache) {
        const uint16_t cached = ReadMaxMateCache(indexes);
        if (cached != 0xFFFF) return cached;
        maxCount = 0xFFFFFFFF;
    }
    TDedupe dedupe{*this, HasRepeatedLetter() && !m_bCombinations, {}};
    auto takeInOrder = [&](const std::set<uint64_t>& candidates) {
        for (uint64_t index : candidates) {
            if (indexes.size() >= maxCount) break;
            if (dedupe.Take(index)) indexes.insert(index);
        }
    };
    if (m_pDiskFile) {
        const uint64_t limit = dedupe.on ? std::min<uint64_t>(uint64_t(maxCount) * 8, 0xFFFFFFFF) : maxCount;
        std::set<uint64_t> candidates;
        uint16_t m = 0;
        {
            std::lock_guard<platform::CriticalSection> guard(RegisterDiskReadLock());
            if (!ScanMaxMateFromDisk(candidates, limit, m)) return 0;
        }
        takeInOrder(candidates);
        if (!indexes.empty() && useCache) WriteMaxMateCache(m, indexes);
        return m;
    }
    if (m_bBitMode) return 0;
    const uint64_t n = CountPositionsOfType();
    if (m_nBufferKind == REGISTER_PLAIN_ARRAY) {
        if (!m_pData) return 0;
        const uint64_t entries = std::min<uint64_t>(n, m_nDataBytes / m_nEntrySize);
        auto value = [&](uint64_t i) -> int {
            if (m_nEntrySize == 2) return int16_t(uint16_t(m_pData[2 * i] | (m_pData[2 * i + 1] << 8)));
            return m_pData[i] == 255 ? 0 : m_pData[i];
        };
        int m = 0;
        for (uint64_t i = 1; i < entries; ++i)
            m = std::max(m, value(i));
        if (m <= 0) return 0;
        for (uint64_t i = 1; i < entries && indexes.size() < maxCount; ++i)
            if (value(i) == m && dedupe.Take(i)) indexes.insert(i);
        return uint16_t(m);
    }
    if (m_nBufferKind == REGISTER_RUN_CODED) {
        uint16_t m = 0;
        for (uint64_t i = 1; i < n; ++i) {
            uint16_t v;
            if (ReadRunCodedValue(i, v) && v < 128) m = std::max(m, v);
        }
        if (m == 0 || maxCount == 0) return m;
        for (uint64_t i = 1; i < n && indexes.size() < maxCount; ++i) {
            uint16_t v;
            if (ReadRunCodedValue(i, v) && v == m && dedupe.Take(i)) indexes.insert(i);
        }
        return m;
    }
    if (m_nBufferKind == REGISTER_PACKED && m_pPackedBuffer) {
        std::set<uint64_t> candidates;
        uint16_t m;
        try {
            m = m_pPackedBuffer->FindMaxValueIndexes(candidates, maxCount);
        } catch (const std::exception&) {
            return 0;
        }
        takeInOrder(candidates);
        if (!indexes.empty() && useCache) WriteMaxMateCache(m, indexes);
        return m;
    }
    return 0;
}

uint16_t TGlobalRegister::GetLongestPromotionMate(const TChessboard& board) {
    uint16_t best = 0;
    const std::string& type = m_sPosType;
    static constexpr char kWhitePromotions[] = "BRQN", kBlackPromotions[] = "brqn";
    for (int colour = 0; colour < 2; ++colour) {
        const size_t at = type.find(colour == 0 ? 'P' : 'p');
        if (at == std::string::npos) continue;
        for (int k = 0; k < 4; ++k) {
            std::string promoted = type;
            promoted[at] = (colour == 0 ? kWhitePromotions : kBlackPromotions)[k];
            best = std::max(best, GetMaxMateOfTypeText(promoted, board));
        }
    }
    return best;
}

uint16_t TGlobalRegister::GetMaxMateOfSuccessorTypes(const TChessboard& board) {
    uint16_t best = GetLongestPromotionMate(board);
    const std::string& type = m_sPosType;
    const int letters = int(type.size());
    if (letters > 1 && letters <= 16) {
        int c[16];
        for (int i = 0; i < letters - 1; ++i)
            c[i] = i;
        do {
            std::string kept;
            for (int i = 0; i < letters - 1; ++i)
                kept += type[c[i]];
            best = std::max(best, GetMaxMateOfTypeText(kept, board));
        } while (NextCombination(letters, letters - 1, c));
    }
    return best;
}

uint16_t TGlobalRegister::GetMaxMateOverRemovals(const TChessboard& board, const SquareList23& fixedSquares) {
    // The removable men: the free black pawns of the type text and the fixed men.
    struct TRemovable {
        size_t textAt; // position of the 'p' in the text, or npos for a fixed man
        uint8_t square;
    };
    std::vector<TRemovable> removable;
    const size_t plus = m_sPosType.find('+');
    const size_t end = plus == std::string::npos ? m_sPosType.size() : plus;
    for (size_t i = 0; i < end; ++i)
        if (m_sPosType[i] == 'p') removable.push_back({i, 255});
    for (int i = 0; i < fixedSquares.Count(); ++i)
        removable.push_back({std::string::npos, fixedSquares[i]});
    const int b = int(removable.size());
    if (b == 0 || b > 32) return 0;
    uint16_t best = 0;
    for (int l = b; l >= 1; --l) {
        int c[32];
        for (int i = 0; i < l; ++i)
            c[i] = i;
        do {
            TChessboard copy = board;
            copy.m_pPrev = nullptr;
            for (int i = 0; i < l; ++i) {
                const TRemovable& r = removable[c[i]];
                uint8_t square = r.square;
                if (r.textAt != std::string::npos) {
                    const size_t at = r.textAt;
                    if (at + 4 >= m_sPosType.size() || m_sPosType[at + 1] != '(')
                        throw NotationError("Not implemented yet!!!");
                    square = uint8_t((m_sPosType[at + 3] - '1') * 8 + (m_sPosType[at + 2] - 'a'));
                }
                if (square < 64) copy.m_aBoard[square] = EMPTY;
            }
            if (!RecountPosition(copy, false)) continue;
            best = std::max(best, MaxMateOfBoard(copy));
        } while (NextCombination(b, l, c));
    }
    return best;
}

uint16_t GetMaxMateOfTypeText(const std::string& typeText, const TChessboard& model) {
    TChessboard board;
    if (!BuildSampleBoard(typeText, model, board)) return 0;
    return MaxMateOfBoard(board);
}

void ClearMaxMateBrowsing() {
    g_setBrowsed.clear();
    g_itCursor = g_setBrowsed.end();
}

uint16_t NextMaxMatePosition(TGlobalRegister& reg, TChessboard& board, const SquareList23* squares,
                             uint32_t* skipped) {
    if (g_setBrowsed.empty()) {
        reg.GetMaxMateIndexes(g_setBrowsed, 2048, true);
        g_itCursor = g_setBrowsed.begin();
        if (g_setBrowsed.empty()) return 0;
    }
    for (;;) {
        if (g_itCursor == g_setBrowsed.end()) return 0;
        const uint64_t index = *g_itCursor;
        if (reg.SetPositionFromIndexAnyType(index, board) && ListedSquaresHoldBlackPawns(board, squares)) {
            ++g_itCursor;
            return BrowsedValue(reg, index);
        }
        ++g_itCursor;
        if (skipped) ++*skipped;
    }
}

uint16_t PreviousMaxMatePosition(TGlobalRegister& reg, TChessboard& board, const SquareList23* squares,
                                 uint32_t* skipped) {
    if (g_setBrowsed.empty()) {
        reg.GetMaxMateIndexes(g_setBrowsed, 2048, true);
        g_itCursor = g_setBrowsed.end();
        if (g_setBrowsed.empty()) return 0;
    }
    for (;;) {
        if (g_itCursor == g_setBrowsed.begin()) return 0xFFFF;
        --g_itCursor;
        const uint64_t index = *g_itCursor;
        if (reg.SetPositionFromIndexAnyType(index, board) && ListedSquaresHoldBlackPawns(board, squares))
            return BrowsedValue(reg, index);
        if (skipped) ++*skipped;
    }
}
