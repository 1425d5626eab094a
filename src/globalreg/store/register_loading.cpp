#include "globalreg/store/register_loading.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

#include "chess/board/texts.h"
#include "globalreg/files/lzw_buffer.h"
#include "globalreg/files/register_files.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "registers/block_compressor.h"
#include "services/options.h"

namespace {

constexpr int64_t kQuotaUnset = std::numeric_limits<int64_t>::min();
std::atomic<int64_t> g_nQuota{kQuotaUnset};
std::atomic<uint8_t> g_nDiskDataAnswer{255};

int64_t ClampToSigned(uint64_t v) {
    return v > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                             : int64_t(v);
}

int64_t RatioQuota() {
    return ClampToSigned(platform::PhysicalMemoryBytes() / 100 *
                         MaxMemRatioForPrecalculatedData.load(std::memory_order_relaxed));
}

const char* WarningCaption() {
    return PickText("Ostrzeżenie", "Warning", "Увага");
}

void ShowQuotaMessageWhileGenerating() {
    if (GlobalRegisterList().m_nGenerating.load())
        platform::ShowMessageBox(WarningCaption(),
                                 "Cannot load subregister: memory quota for data generation exceeded",
                                 platform::MessageKind::Warning);
}

// The room left under the quota (negative when the registers already take
// more), with the working-set rule: when the process uses less than the
// registers are counted at, half the difference counts as free too.
int64_t FreeRoom(int64_t quota, uint64_t used) {
    const int64_t u = ClampToSigned(used);
    int64_t free = quota - u;
    const int64_t w = ClampToSigned(platform::WorkingSetBytes());
    if (w < u) free = std::max(free, quota - (u + w) / 2);
    return free;
}

bool RoomFor(int64_t quota, uint64_t used, uint64_t size) {
    return FreeRoom(quota, used) >= ClampToSigned(size);
}

// The size of a readable file; -1 when it cannot be read.
int64_t SizeOf(const std::string& path) {
    return path.empty() || !platform::FileExists(path) ? -1 : platform::FileSize(path);
}

bool Exists(const std::string& path) {
    return !path.empty() && platform::FileExists(path);
}

// Writes the bytes under a temporary name and renames it over the path only
// when every byte reached the disk: a full disk leaves no cut-short data file
// that a later load would take for the type's table.
bool WriteWholeFile(const std::string& path, const uint8_t* data, uint64_t size) {
    platform::AtomicFile out(path);
    return out.IsOpen() && out.Write(data, size_t(size)) && out.Commit();
}

// The data file holds the work form of a byte-per-position generation that
// has not reached its final pass.
bool IsUnfinishedByteTable(const std::string& path) {
    std::string level;
    if (!platform::ReadFileBytes(path + ".iter", level) || level.size() != 4) return false;
    const uint32_t h = uint32_t(uint8_t(level[0])) | uint32_t(uint8_t(level[1])) << 8 |
                       uint32_t(uint8_t(level[2])) << 16 | uint32_t(uint8_t(level[3])) << 24;
    return h < 255 && !Exists(path + ".BIT_DATA");
}

} // namespace

int ReadFirstByteOfFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    const int c = std::fgetc(f);
    std::fclose(f);
    return c == EOF ? -1 : c;
}

int64_t GetGlobalRegisterQuota() {
    const int64_t q = g_nQuota.load(std::memory_order_relaxed);
    return q == kQuotaUnset ? RatioQuota() : q;
}

void SetGlobalRegisterQuota(int64_t bytes) {
    g_nQuota.store(bytes, std::memory_order_relaxed);
}

void ResetGlobalRegisterQuota() {
    g_nQuota.store(kQuotaUnset, std::memory_order_relaxed);
}

int64_t GetRegisterInMemoryLimit(bool generating) {
    const uint64_t m = platform::PhysicalMemoryBytes();
    return generating ? ClampToSigned(m / 4 * 3) : ClampToSigned(m / 2);
}

uint8_t GetDiskDataAnswer() {
    return g_nDiskDataAnswer.load();
}

void SetDiskDataAnswer(uint8_t answer) {
    g_nDiskDataAnswer.store(answer);
}

void BuildRegisterAgeTable(std::vector<TRegisterAge>& table) {
    TGlobalRegisterList& list = GlobalRegisterList();
    table.clear();
    std::lock_guard<platform::CriticalSection> registers(list.m_csRegisters);
    std::lock_guard<platform::CriticalSection> usage(list.m_csUsage);
    for (const auto& entry : list.m_mapRegisters) {
        TGlobalRegister* reg = entry.second;
        if (!reg) continue; // a failed type holds nothing to release
        TRegisterUsage& use = list.m_mapUsage[reg];
        table.push_back({reg->GetRegisterDataSize(), use.m_nUses, int64_t(use.m_nLastUseTick), reg});
    }
    std::sort(table.begin(), table.end(), [](const TRegisterAge& a, const TRegisterAge& b) {
        return a.m_nLastUseTick != b.m_nLastUseTick
                   ? a.m_nLastUseTick < b.m_nLastUseTick
                   : std::less<TGlobalRegister*>()(a.m_pRegister, b.m_pRegister);
    });
}

uint64_t GetRegisterMemoryUse() {
    TGlobalRegisterList& list = GlobalRegisterList();
    uint64_t sum = 0;
    {
        std::lock_guard<platform::CriticalSection> registers(list.m_csRegisters);
        for (const auto& entry : list.m_mapRegisters)
            if (entry.second) sum += entry.second->GetRegisterDataSize();
    }
    std::lock_guard<platform::CriticalSection> reservations(ReservationsLock());
    for (const auto& reservation : RegisterReservations())
        if (reservation.first) sum += reservation.second;
    return sum;
}

namespace {

// The quota test and the eviction, under the list's lock.
bool ReserveUnderTheListLock(uint64_t size, uint64_t key, int64_t quota) {
    TGlobalRegisterList& list = GlobalRegisterList();
    std::lock_guard<platform::CriticalSection> registers(list.m_csRegisters);
    uint64_t used;
    {
        std::lock_guard<platform::CriticalSection> reservations(ReservationsLock());
        RegisterReservations()[key] = size;
        used = list.GetMemoryOfOtherRegisters(key);
    }
    const int64_t free = FreeRoom(quota, used);
    if (free >= ClampToSigned(size)) return true;
    int64_t need = ClampToSigned(size) - free;
    std::vector<TRegisterAge> table;
    BuildRegisterAgeTable(table);
    std::vector<TGlobalRegister*> released;
    for (int round = 0; round < 3 && need > 0; ++round) {
        for (const TRegisterAge& entry : table) {
            TGlobalRegister* reg = entry.m_pRegister;
            if (std::find(released.begin(), released.end(), reg) != released.end()) continue;
            // Only a register nobody uses goes, taken out of both maps at once.
            if (IsRegisterLoadInProgress(reg->m_nKey) || !DetachIfUnused(reg)) continue;
            released.push_back(reg);
            need -= ClampToSigned(entry.m_nMemory);
            reg->Unload();
            delete reg;
            if (need <= 0) return true;
        }
    }
    return false;
}

} // namespace

bool ReserveRegisterMemory(uint64_t size, uint64_t key) {
    const int64_t quota = GetGlobalRegisterQuota();
    const bool room = ClampToSigned(size) < quota && ReserveUnderTheListLock(size, key, quota);
    if (!room) ShowQuotaMessageWhileGenerating();
    return room;
}

bool TGlobalRegister::LoadRegister(bool generating, bool force) {
    if (m_sPosType.empty()) return false;
    const uint64_t n = CountPositionsOfType();
    const int64_t quota = GetGlobalRegisterQuota();
    const uint8_t packedSetting = UseDataPackedForRandomAccess.load();
    const std::string p0 = GetRegisterFileName(REGISTER_FILE_PLAIN, false, false);
    const std::string p1 = GetRegisterFileName(REGISTER_FILE_LZ4, false, false);
    const std::string p2 = GetRegisterFileName(REGISTER_FILE_PACKED_LZW, false, false);
    const std::string p3 = GetRegisterFileName(REGISTER_FILE_PACKED_LZ4, false, false);
    const std::string r0 = GetRegisterFileName(REGISTER_FILE_PLAIN, false, true);
    const std::string r1 = GetRegisterFileName(REGISTER_FILE_LZ4, false, true);
    const std::string r2 = GetRegisterFileName(REGISTER_FILE_PACKED_LZW, false, true);
    const std::string r3 = GetRegisterFileName(REGISTER_FILE_PACKED_LZ4, false, true);

    // The whole-file compressed copies, then the plain files. -1: none of them
    // exists; otherwise the result of the load.
    auto compressedAndPlain = [&](bool& tight) -> int {
        for (const std::string* lz4 : {&p1, &r1}) {
            if (!Exists(*lz4)) continue;
            if (DecompressRegisterFile(*lz4)) return 1;
            tight = true;
        }
        for (const std::string* plain : {&r0, &p0})
            if (Exists(*plain)) return LoadPlainFile(*plain, generating, tight) ? 1 : 0;
        return -1;
    };

    // The table of a running generation is its work form (undecided marks,
    // the Black-to-move bits), and it is only in the data file the generator
    // writes: a finished copy beside it (".lz4", packed, under PrecalcPath)
    // would be another table. Its workers read and write it in memory, so the
    // settings that serve data from disk or packed do not apply to it.
    if (generating && m_setFixedSquares.empty() && GlobalRegisterList().IsWorkFormType(m_sPosType)) {
        if (!Exists(p0)) return false;
        bool tight = false;
        if (!LoadPlainFile(p0, true, tight)) return false;
        if (m_pDiskFile || !m_pData) {
            Unload();
            return false;
        }
        return true;
    }

    bool tight;
    bool tryCompressed;
    bool overQuota = false;
    if (GlobalRegisterForceDiskAccess.load() && !force) {
        tight = true;
        tryCompressed = false;
    } else if (generating) {
        tight = false;
        tryCompressed = true;
    } else if (ClampToSigned(n) >= quota) {
        tight = true;
        tryCompressed = false;
        overQuota = true;
    } else {
        TGlobalRegisterList& list = GlobalRegisterList();
        std::lock_guard<platform::CriticalSection> registers(list.m_csRegisters);
        uint64_t used;
        {
            std::lock_guard<platform::CriticalSection> reservations(ReservationsLock());
            RegisterReservations()[m_nKey] = n;
            used = list.GetMemoryOfOtherRegisters(m_nKey);
        }
        tight = !RoomFor(quota, used, n);
        tryCompressed = !tight;
        overQuota = tight;
    }
    if (overQuota) ShowQuotaMessageWhileGenerating();
    if (tryCompressed) {
        const int r = compressedAndPlain(tight);
        if (r >= 0) return r == 1;
    }
    // The packed files.
    if (packedSetting >= 2) {
        if (Exists(r2)) return LoadPackedRegister(r2, tight, false);
        if (Exists(p2)) return LoadPackedRegister(p2, tight, false);
    }
    if (packedSetting >= 3 && (Exists(r3) || Exists(p3))) return false;
    if (tight) {
        const int r = compressedAndPlain(tight);
        if (r >= 0) return r == 1;
        if (!generating || m_bBitMode) return false;
    }
    // A packed file unpacked into memory.
    if (packedSetting >= 2) return false;
    if (!((Exists(r2) && LoadPackedRegister(r2, tight, false)) ||
          (Exists(p2) && LoadPackedRegister(p2, tight, generating))))
        return false;
    RandomAccessLZWBuffer::TUnpackedTable table = m_pPackedBuffer->UnpackAll();
    if (!table.m_pData) {
        if (!generating) return false;
        uint8_t answer = GetDiskDataAnswer();
        if (answer == 255) {
            answer =
                platform::AskYesNo(PickText("Informacja", "Information", "Інформація"),
                                   "Not enough memory to load all the data unpacked.\n\nLet program use some "
                                   "data from disk and decompress?")
                    ? 1
                    : 0;
            SetDiskDataAnswer(answer);
        }
        return answer == 1;
    }
    if (AskIfSaveAfterDecompressAllToMem.load() &&
        platform::AskYesNo(PickText("Pytanie", "Question", "Питання"),
                           "Save full decompressed data file " + p0 + "?")) {
        if (WriteWholeFile(p0, table.m_pData.get(), table.m_nBytes))
            platform::ShowMessageBox("Info", "File saved.", platform::MessageKind::Information);
        else
            platform::ShowMessageBox(PickText("Informacja", "Information", "Інформація"),
                                     "Error saving file " + p0, platform::MessageKind::Information);
    }
    m_pPackedBuffer.reset();
    m_nPackedEntries = 0;
    AttachPlainData(std::move(table.m_pData), table.m_nBytes);
    return true;
}

bool TGlobalRegister::ApplyDataFileFlag(int flag) {
    const bool plainType = m_setFixedSquares.empty();
    if (plainType && GetNumberOfMen() >= 6) {
        m_bCombinations = flag >= 0 && (flag & REGISTER_FLAG_COMBINATIONS) ? 1 : 0;
        if (m_bCombinations && !InitCombinationMappings()) return false;
        ComputeStrides();
    }
    m_nEntrySize =
        flag >= 0 && (flag & REGISTER_FLAG_TWO_BYTE) && plainType && m_sPosType.size() >= 4 ? 2 : 1;
    return true;
}

bool TGlobalRegister::LoadPlainFile(const std::string& path, bool generating, bool& tight) {
    if (!ApplyDataFileFlag(ReadFirstByteOfFile(path))) return false;
    const bool twoByteType = m_setFixedSquares.empty() && m_sPosType.size() >= 4;
    const uint64_t n = CountPositionsOfType();
    const int64_t sizeKnown = SizeOf(path);
    const uint64_t s = sizeKnown < 0 ? std::numeric_limits<uint64_t>::max() : uint64_t(sizeKnown);
    if (s == n / 4) {
        // The 2-bit states of a generation. A finished generation renames its
        // value file over the data file, so outside a generation such a file
        // is always an unfinished one and holds no answers.
        if (!generating) return false;
        if (m_pValueFile) std::fclose(m_pValueFile);
        m_pValueFile = nullptr;
        m_pValueFile = std::fopen(GetRegisterFileName(REGISTER_FILE_PLAIN, true, false).c_str(), "r+b");
        if (!m_pValueFile) return false;
        try {
            for (auto* list : {&m_anPendingIndex, &m_anFlushIndex})
                list->reserve(16384);
            for (auto* list : {&m_anPendingValue, &m_anFlushValue})
                list->reserve(16384);
        } catch (const std::bad_alloc&) {
            std::fclose(m_pValueFile);
            m_pValueFile = nullptr;
            return false;
        }
        m_nValueFilePos = 0;
        m_bBitMode = 1;
        const int valueFlag = std::fgetc(m_pValueFile);
        if (valueFlag == EOF || std::fseek(m_pValueFile, 0, SEEK_SET) != 0) {
            std::fclose(m_pValueFile);
            m_pValueFile = nullptr;
            return false;
        }
        m_nEntrySize = (valueFlag & REGISTER_FLAG_TWO_BYTE) && twoByteType ? 2 : 1;
    } else {
        // A stopped generation of one byte per position leaves its work form
        // (undecided marks, the Black-to-move bit) under the table's name; its
        // level number says so (the finished table's is that of the final
        // pass, 255; a finished bit form's values stand beside its status
        // file). Read as a table its marks would be mates of a hundred moves.
        if (!generating && IsUnfinishedByteTable(path)) return false;
        m_bBitMode = 0;
        // The indexes number pawns over 48 squares whatever the flag says; a
        // file that does not cover them would be read past its end.
        const uint8_t pawns48 = m_bPawns48;
        m_bPawns48 = 1;
        const uint64_t reached = CountPositionsOfType();
        m_bPawns48 = pawns48;
        if (s != uint64_t(m_nEntrySize) * n) {
            platform::ShowMessageBox(WarningCaption(),
                                     "Data file size and/or its header seems improper:\n\n" + path +
                                         "\n\nFile size=" + std::to_string(s) +
                                         "\nExpected file size=" + std::to_string(uint64_t(m_nEntrySize) * n),
                                     platform::MessageKind::Warning);
            if (s < uint64_t(m_nEntrySize) * reached) return false;
        }
    }
    if (s >= uint64_t(std::max<int64_t>(GetGlobalRegisterQuota(), 0)) / 4 && s > 0 && !m_bBitMode &&
        !generating)
        return ServeFromDisk(path);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const int first = std::fgetc(file);
    if (first == EOF) {
        std::fclose(file);
        return false;
    }
    m_bPawns48 = m_bHasPawns && ((first & REGISTER_FLAG_PAWNS48) || m_bBitMode) ? 1 : 0;
    m_pData.reset();
    m_nDataBytes = 0;
    if (!m_bBitMode && (ClampToSigned(s) > GetRegisterInMemoryLimit(generating) || tight ||
                        !ReserveRegisterMemory(s, m_nKey))) {
        std::fclose(file);
        return ServeFromDisk(path);
    }
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[s]);
    if (!data) {
        std::fclose(file);
        return m_bBitMode ? false : ServeFromDisk(path);
    }
    data[0] = uint8_t(first);
    const bool complete = std::fread(data.get() + 1, 1, s - 1, file) == s - 1;
    std::fclose(file);
    if (!complete) return false;
    m_bPawns48 = (first & REGISTER_FLAG_PAWNS48) ? 1 : 0;
    m_nEntrySize = (first & REGISTER_FLAG_TWO_BYTE) && twoByteType ? 2 : 1;
    AttachPlainData(std::move(data), s);
    if (!m_bBitMode && !generating && m_nEntrySize == 1) {
        for (uint64_t i = 1; i < s; ++i)
            if (m_pData[i] == 255) {
                platform::ShowMessageBox(WarningCaption(),
                                         "Dane dla pozycji typu " + m_sPosType +
                                             " wyglądają na nie do końca wygenerowane.",
                                         platform::MessageKind::Information);
                break;
            }
    }
    RecompressRegister(path, 0);
    return true;
}

bool TGlobalRegister::ServeFromDisk(const std::string& path) {
    m_pData.reset();
    m_nDataBytes = 0;
    m_pDiskFile = std::fopen(path.c_str(), "rb");
    if (!m_pDiskFile) return false;
    const int64_t size = platform::FileSize(path);
    m_nDiskFileBytes = size < 0 ? 0 : uint64_t(size);
    RecompressRegister(path, 3);
    // Packing the run-coded form may have read the data into memory and
    // closed the file: the register then serves from its plain array.
    return m_pDiskFile != nullptr || m_pData != nullptr;
}

bool TGlobalRegister::DecompressRegisterFile(const std::string& path) {
    const uint64_t n = CountPositionsOfType();
    if (ClampToSigned(n) > GetRegisterInMemoryLimit(GlobalRegisterList().m_nGenerating.load() != 0) ||
        !ReserveRegisterMemory(n, m_nKey))
        return false;
    m_pData.reset();
    m_nDataBytes = 0;
    std::vector<uint8_t> decoded;
    if (!ReadCompressedFile(path, decoded) || decoded.empty()) return false;
    // The decoded bytes are the plain data file: its flag byte rules as in a
    // plain file, and the data are never the 2-bit states.
    const uint8_t flag = decoded[0];
    if (!ApplyDataFileFlag(flag)) return false;
    m_bPawns48 = (flag & REGISTER_FLAG_PAWNS48) ? 1 : 0;
    m_bBitMode = 0;
    const uint8_t pawns48 = m_bPawns48;
    m_bPawns48 = 1;
    const uint64_t reached = CountPositionsOfType();
    m_bPawns48 = pawns48;
    if (decoded.size() < uint64_t(m_nEntrySize) * reached) return false;
    if (decoded.size() > n && !ReserveRegisterMemory(decoded.size(), m_nKey)) return false;
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[decoded.size()]);
    if (!data) return false;
    std::memcpy(data.get(), decoded.data(), decoded.size());
    AttachPlainData(std::move(data), decoded.size());
    RecompressRegister(path, 0);
    // A maintainer of the customised version keeps the decoded bytes by
    // holding Ctrl and Shift while they load; a failed write is of no account.
    if (CustomizedVersion.load() && platform::Ui().IsKeyDown(platform::KeyControl) &&
        platform::Ui().IsKeyDown(platform::KeyShift))
        WriteWholeFile(path + ".unpacked", decoded.data(), decoded.size());
    return true;
}

bool TGlobalRegister::LoadPackedRegister(const std::string& path, bool diskBased, bool force) {
    RandomAccessLZWBuffer::TPackedTableHeader header;
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) return false;
        const bool read = std::fread(&header, sizeof header, 1, file) == 1;
        std::fclose(file);
        if (!read) return false;
    }
    const bool plainSeed = (header.m_nPackedSize & RandomAccessLZWBuffer::PACKED_PLAIN_SEED_BIT) != 0;
    const uint64_t packedSize = header.m_nPackedSize & ~RandomAccessLZWBuffer::PACKED_PLAIN_SEED_BIT;
    m_bCombinations = (header.m_nFlags & RandomAccessLZWBuffer::PACKED_FLAG_COMBINATION) ? 1 : 0;
    if (m_bCombinations && !InitCombinationMappings()) return false;
    ComputeStrides();
    const bool twoBytes =
        (header.m_nFlags & RandomAccessLZWBuffer::PACKED_FLAG_TWO_BYTE_ENTRIES) && m_sPosType.size() >= 4;
    std::unique_ptr<CRandomAccessPackedBufferBase> buffer;
    if (header.m_nEntriesPerBlock == 8192)
        buffer = twoBytes ? std::unique_ptr<CRandomAccessPackedBufferBase>(
                                new RandomAccessLZWBuffer::CLZWBuffer16x8192(plainSeed))
                          : std::unique_ptr<CRandomAccessPackedBufferBase>(
                                new RandomAccessLZWBuffer::CLZWBuffer8x8192(plainSeed));
    else
        buffer = twoBytes ? std::unique_ptr<CRandomAccessPackedBufferBase>(
                                new RandomAccessLZWBuffer::CLZWBuffer16x16384(plainSeed))
                          : std::unique_ptr<CRandomAccessPackedBufferBase>(
                                new RandomAccessLZWBuffer::CLZWBuffer8x16384(plainSeed));
    const int64_t quota = GetGlobalRegisterQuota();
    if (!buffer->LoadFromFile(path, diskBased || ClampToSigned(packedSize) > quota / 4)) return false;
    // The indexes reach every position of the type; a shorter table would be
    // asked past its end.
    m_nEntrySize = twoBytes ? 2 : 1;
    if (header.m_nEntryCount < CountPositionsOfType()) return false;
    if (!force && !ReserveRegisterMemory(buffer->GetMemoryUse(), m_nKey)) return false;
    m_pPackedBuffer = std::move(buffer);
    m_nPackedEntries = header.m_nEntryCount;
    m_bBitMode = 0;
    m_nBufferKind = REGISTER_PACKED;
    return true;
}
