#include "globalreg/store/global_register.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "globalreg/files/run_coded.h"
#include "globalreg/types/position_types.h"

namespace {

// The generator's workers share the bytes of the 2-bit states.
platform::CriticalSection g_csBitData;

constexpr size_t kPendingPairs = 16384;

// Men besides the kings on a position of the type, letters before the first '+'.
size_t FreeLetterCount(const std::string& type) {
    const size_t plus = type.find('+');
    return plus == std::string::npos ? type.size() : plus;
}

} // namespace

platform::CriticalSection& RegisterDiskReadLock() {
    // Disk reads of every register go one at a time (seek and read are one step).
    static platform::CriticalSection lock;
    return lock;
}

uint16_t StoredValueToPlies(uint16_t v, uint8_t entrySize) {
    if (v == 0) return 0;
    if (entrySize == 1 && v == 255) return kRegisterUnknown;
    if (entrySize == 2 && v >= 0x8000) return v; // a negative 16-bit entry passes unchanged
    return uint16_t(2 * v - 1);
}

TGlobalRegister::TGlobalRegister(uint64_t key) : m_sPosType(PosTypeTextFromKey(key)), m_nKey(key) {
    CommonSetUp();
}

TGlobalRegister::TGlobalRegister(uint64_t key, const TChessboard& board,
                                 const std::set<uint8_t>& fixedSquares, bool plainPawns)
    : m_nKey(key), m_bNoShortPawnAnalysis(plainPawns ? 1 : 0), m_setFixedSquares(fixedSquares) {
    SquareList64 fixed{};
    for (uint8_t s : fixedSquares)
        if (s < 64) fixed.Add(s);
    m_sPosType = GetPosTypeName(board, fixed, plainPawns);
    uint8_t below = 0;
    for (int s = 0; s < 64; ++s) {
        if (m_setFixedSquares.count(uint8_t(s))) {
            m_pSquareRemap[s] = 255;
            ++below;
        } else {
            m_pSquareRemap[s] = uint8_t(s - below);
        }
    }
    CommonSetUp();
}

TGlobalRegister::~TGlobalRegister() {
    Unload();
}

void TGlobalRegister::CommonSetUp() {
    m_bHasPlaceholder = m_sPosType.find_first_of("xX") != std::string::npos;
    m_bHasPawns = CountPawnsInType(m_abPawn) != 0;
    m_bPawns48 = 1;
    m_bBitMode = m_setFixedSquares.empty() && m_sPosType.size() + 2 >= 6 ? 1 : 0;
    m_nEntrySize = 1;
    m_nBufferKind = REGISTER_PLAIN_ARRAY;
    m_apMapping.clear();
    m_apMapping.resize(m_sPosType.size());
    m_anGroupSize.assign(m_sPosType.size(), 0);
    m_anGroupCount.assign(m_sPosType.size(), 0);
    ComputeStrides();
}

uint8_t TGlobalRegister::CountPawnsInType(uint8_t* flags) const {
    const size_t free = FreeLetterCount(m_sPosType);
    uint8_t pawns = 0;
    for (size_t i = 0; i < 8; ++i)
        flags[i] = i < free && (m_sPosType[i] == 'P' || m_sPosType[i] == 'p') ? 1 : 0;
    for (size_t i = 0; i < free; ++i)
        pawns = uint8_t(pawns + (m_sPosType[i] == 'P' || m_sPosType[i] == 'p'));
    return pawns;
}

uint8_t TGlobalRegister::GetNumberOfMen() const {
    if (m_setFixedSquares.empty()) return uint8_t(m_sPosType.size() + 2);
    const size_t plus = FreeLetterCount(m_sPosType);
    const size_t parentheses = size_t(std::count(m_sPosType.begin(), m_sPosType.begin() + plus, '('));
    return uint8_t(plus - 4 * parentheses + m_setFixedSquares.size());
}

uint64_t TGlobalRegister::CountPositionsOfType() const {
    if (!m_setFixedSquares.empty()) {
        const size_t plus = FreeLetterCount(m_sPosType);
        const uint64_t freeSquares = 64 - m_setFixedSquares.size();
        uint64_t count = 1;
        for (size_t i = 0; i < plus; ++i) {
            if (i + 4 < m_sPosType.size() && m_sPosType[i + 1] == '(') {
                const int t = (m_sPosType[i + 3] - '1') * 8 + (m_sPosType[i + 2] - 'a');
                uint64_t radix = 1;
                for (int s = t - 8; s > 0 && !m_setFixedSquares.count(uint8_t(s)); s -= 8)
                    ++radix;
                count *= radix;
                i += 4;
            } else {
                count *= freeSquares;
            }
        }
        return count;
    }
    const uint8_t n = GetNumberOfMen();
    const bool pawns = m_sPosType.find_first_of("Pp") != std::string::npos;
    const uint64_t base = pawns || m_bHasPlaceholder ? 32 : 10;
    uint64_t count = base;
    for (int i = 1; i < n; ++i)
        count *= 64;
    if (pawns && m_bPawns48)
        for (char c : m_sPosType)
            if (c == 'P' || c == 'p') count = (count * 3) >> 2;
    if (m_bHasPlaceholder) count /= 8;
    if (m_bCombinations) {
        for (size_t i = 0; i < m_apMapping.size(); ++i) {
            if (!m_apMapping[i]) continue;
            const bool pawnRun = m_sPosType[i] == 'P' || m_sPosType[i] == 'p';
            uint64_t f = 1;
            for (int k = 0; k < m_anGroupSize[i]; ++k)
                f *= pawnRun ? 48 : 64;
            count = m_apMapping[i]->GetCount() * (count / f);
        }
    }
    return count;
}

bool TGlobalRegister::HasRepeatedLetter() const {
    std::set<char> met;
    for (char c : m_sPosType)
        if (!met.insert(c).second) return true;
    return false;
}

void TGlobalRegister::ComputeStrides() {
    if (m_sPosType.find('+') != std::string::npos) return;
    const size_t L = m_sPosType.size();
    if (L + 2 > m_anStride.size()) return;
    const size_t n = L + 2;
    for (size_t i = 0; i < m_anStride.size(); ++i)
        m_anStride[i] = 1;
    for (size_t i = 0; i + 1 < n; ++i)
        m_anStride[i] = m_bHasPawns ? 32 : 10;
    for (size_t i = 0; i + 2 < n; ++i)
        m_anStride[i] *= 64;
    for (int p = int(L) - 2; p >= 0;) {
        if (m_bCombinations && m_sPosType[p] == m_sPosType[p + 1]) {
            int d = p;
            while (d > 0 && m_sPosType[d - 1] == m_sPosType[p])
                --d;
            if (m_apMapping.size() > size_t(d) && m_apMapping[d]) {
                for (int i = 0; i < d; ++i)
                    m_anStride[i] *= m_apMapping[d]->GetCount();
                p = d - 2;
                continue;
            }
        }
        const bool pawn = m_sPosType[p + 1] == 'P' || m_sPosType[p + 1] == 'p';
        for (int i = 0; i <= p; ++i)
            m_anStride[i] *= pawn ? 48 : 64;
        --p;
    }
}

bool TGlobalRegister::ReadRunCodedValue(uint64_t index, uint16_t& value) const {
    uint8_t v;
    if (!ReadRunCodedEntry(m_pData.get(), m_nSimpleSize, index, v)) return false;
    value = v;
    return true;
}

bool TGlobalRegister::ReadStoredValue(uint64_t index, uint16_t& value) {
    if (index == kNoPositionIndex) return false;
    if (m_pDiskFile) {
        const uint64_t at = index * m_nEntrySize;
        if (index >= m_nDiskFileBytes / m_nEntrySize) return false;
        uint8_t bytes[2] = {0, 0};
        std::lock_guard<platform::CriticalSection> guard(RegisterDiskReadLock());
        if (fseeko(m_pDiskFile, off_t(at), SEEK_SET) != 0 ||
            std::fread(bytes, 1, m_nEntrySize, m_pDiskFile) != m_nEntrySize)
            return false;
        value = uint16_t(bytes[0] | (bytes[1] << 8));
        return true;
    }
    if (m_bBitMode) {
        if (!m_pData || index / 4 >= m_nDataBytes) return false;
        value = uint16_t((m_pData[index / 4] >> (2 * (index % 4))) & 3);
        return true;
    }
    switch (m_nBufferKind) {
    case REGISTER_PLAIN_ARRAY:
        if (!m_pData || index >= m_nDataBytes / m_nEntrySize) return false;
        if (m_nEntrySize == 2) {
            value = uint16_t(m_pData[2 * index] | (m_pData[2 * index + 1] << 8));
        } else {
            value = m_pData[index];
        }
        return true;
    case REGISTER_RUN_CODED:
        return ReadRunCodedValue(index, value);
    case REGISTER_PACKED:
        if (!m_pPackedBuffer || index >= m_nPackedEntries) return false;
        try {
            value = m_pPackedBuffer->Get(index, false);
        } catch (const std::exception&) {
            // A damaged block tells nothing about the position.
            return false;
        }
        return true;
    default:
        throw NotationError("Unknown random access buffer in TGlobalRegister::IsMateByIndex()");
    }
}

uint16_t TGlobalRegister::ReadValueOfIndex(uint64_t index) {
    uint16_t v;
    if (!ReadStoredValue(index, v)) return kRegisterUnknown;
    if (m_bBitMode && !m_pDiskFile) return v;
    return StoredValueToPlies(v, m_nEntrySize);
}

uint16_t TGlobalRegister::IsMateByIndex(const TChessboard& board) {
    return ReadValueOfIndex(GetIndexOfPosition(board));
}

void TGlobalRegister::SetMateByIndex(uint64_t index, uint16_t value) {
    if (m_bBitMode) {
        if (!m_pData || index / 4 >= m_nDataBytes) return;
        std::lock_guard<platform::CriticalSection> guard(g_csBitData);
        m_pData[index / 4] |= uint8_t(value << (2 * (index % 4)));
        return;
    }
    if (m_pPackedBuffer) {
        if (!m_pPackedBuffer->Update(index, value))
            throw NotationError("Error (no mem.) in call to CRandomAccessPackedBufferBase::Update in "
                                "TGlobalRegister::SetMateByIndex()");
        return;
    }
    if (!m_pData || m_nBufferKind != REGISTER_PLAIN_ARRAY || index >= m_nDataBytes / m_nEntrySize) return;
    if (m_nEntrySize == 2) {
        m_pData[2 * index] = uint8_t(value);
        m_pData[2 * index + 1] = uint8_t(value >> 8);
    } else {
        m_pData[index] = uint8_t(value);
    }
}

bool TGlobalRegister::SetBitData(uint64_t index, uint16_t value) {
    for (;;) {
        m_csPending.lock();
        if (m_anPendingIndex.size() < kPendingPairs) {
            m_anPendingIndex.push_back(index);
            m_anPendingValue.push_back(value);
            m_csPending.unlock();
            return true;
        }
        std::lock_guard<platform::CriticalSection> flush(m_csFlush);
        m_anFlushIndex = m_anPendingIndex;
        m_anFlushValue = m_anPendingValue;
        m_anPendingIndex.clear();
        m_anPendingValue.clear();
        m_csPending.unlock();
        if (!WritePendingValues(true)) return false;
    }
}

bool TGlobalRegister::WritePendingValues(bool flushLists) {
    if (!m_pValueFile) return false;
    const std::vector<uint64_t>& indexes = flushLists ? m_anFlushIndex : m_anPendingIndex;
    const std::vector<uint16_t>& values = flushLists ? m_anFlushValue : m_anPendingValue;
    for (size_t i = 0; i < indexes.size() && i < values.size(); ++i) {
        const uint64_t position = indexes[i] << (m_nEntrySize - 1);
        if (fseeko(m_pValueFile, off_t(int64_t(position) - int64_t(m_nValueFilePos)), SEEK_CUR) != 0)
            return false;
        const uint8_t bytes[2] = {uint8_t(values[i]), uint8_t(values[i] >> 8)};
        const size_t written = std::fwrite(bytes, 1, m_nEntrySize, m_pValueFile);
        if (written == 0) return false;
        m_nValueFilePos = position + written;
    }
    return true;
}

std::FILE* TGlobalRegister::OpenValueFile(const std::string& path, uint64_t size) {
    try {
        for (auto* list : {&m_anPendingIndex, &m_anFlushIndex})
            list->reserve(kPendingPairs);
        for (auto* list : {&m_anPendingValue, &m_anFlushValue})
            list->reserve(kPendingPairs);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) {
        file = std::fopen(path.c_str(), "wb");
        if (!file) return nullptr;
        std::vector<uint8_t> zeros;
        try {
            zeros.assign(std::min<uint64_t>(size, 0x100000), 0);
        } catch (const std::bad_alloc&) {
            std::fclose(file);
            return nullptr;
        }
        for (uint64_t left = size; left;) {
            const uint64_t n = std::min<uint64_t>(left, zeros.size());
            if (std::fwrite(zeros.data(), 1, n, file) != n) {
                std::fclose(file);
                std::remove(path.c_str());
                return nullptr;
            }
            left -= n;
        }
        std::fclose(file);
        file = std::fopen(path.c_str(), "r+b");
        if (!file) return nullptr;
    }
    m_pValueFile = file;
    m_nValueFilePos = 0;
    std::fseek(file, 0, SEEK_SET);
    return file;
}

uint64_t TGlobalRegister::GetRegisterDataSize() const {
    if (IsDiskBased()) return 0;
    if (m_setFixedSquares.empty() && GetNumberOfMen() > 4) {
        if (m_nBufferKind == REGISTER_RUN_CODED) return m_nSimpleSize;
        if (m_nBufferKind == REGISTER_PACKED) return m_pPackedBuffer ? m_pPackedBuffer->GetMemoryUse() : 0;
        if (m_bBitMode) return CountPositionsOfType() / 4;
    }
    return CountPositionsOfType();
}

bool TGlobalRegister::AttachRunCodedData(std::vector<uint8_t> data) {
    const uint64_t n = CountPositionsOfType();
    if (data.size() > 0xFFFFFFFFu || !IsValidRunCoded(data.data(), data.size(), n)) return false;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[data.size()]);
    if (!block) return false;
    std::memcpy(block.get(), data.data(), data.size());
    m_pPackedBuffer.reset();
    m_pData = std::move(block);
    m_nDataBytes = data.size();
    m_nSimpleSize = uint32_t(data.size());
    m_nEntrySize = 1;
    m_bBitMode = 0;
    m_nBufferKind = REGISTER_RUN_CODED;
    return true;
}

void TGlobalRegister::AttachPlainData(std::unique_ptr<uint8_t[]> data, uint64_t bytes) {
    m_pData = std::move(data);
    m_nDataBytes = m_pData ? bytes : 0;
    m_nSimpleSize = 0;
    m_nBufferKind = REGISTER_PLAIN_ARRAY;
}

void TGlobalRegister::Unload() {
    if (m_pDiskFile) std::fclose(m_pDiskFile);
    m_pDiskFile = nullptr;
    m_nDiskFileBytes = 0;
    m_pData.reset();
    m_nDataBytes = 0;
    m_nSimpleSize = 0;
    m_pPackedBuffer.reset();
    m_nPackedEntries = 0;
    if (m_pValueFile) std::fclose(m_pValueFile);
    m_pValueFile = nullptr;
    m_anPendingIndex.clear();
    m_anPendingValue.clear();
    m_anFlushIndex.clear();
    m_anFlushValue.clear();
}
