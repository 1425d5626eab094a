#include "registers/register_files.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "platform/files.h"
#include "registers/block_compressor.h"
#include "registers/board_text.h"

namespace {

constexpr uint32_t MARKER_TAG = 0xFFFFFFFF;

void FillMarker(uint8_t* out, int64_t key) {
    std::memcpy(out, &MARKER_TAG, 4);
    std::memcpy(out + 4, &key, 8);
}

// A board every square of which holds a code a position can have.
bool IsPositionBoard(const uint8_t* board) {
    for (int i = 0; i < 64; ++i)
        if (!IsValidPieceCode(board[i])) return false;
    return true;
}

// The items of a load come from the file or from a decoded buffer.
class TItemSource {
  public:
    TItemSource(std::FILE* file, uint64_t size) : m_pFile(file), m_nRemaining(size) {}
    TItemSource(const uint8_t* data, uint64_t size) : m_pData(data), m_nRemaining(size) {}

    uint64_t Remaining() const { return m_nRemaining; }
    void Take(void* out, size_t n) {
        if (m_pFile) {
            if (std::fread(out, 1, n, m_pFile) != n)
                throw NotationError("Error reading file in TAggregatedTemporaryChessboardRegister::Load");
        } else {
            std::memcpy(out, m_pData, n);
            m_pData += n;
        }
        m_nRemaining -= n;
    }
    // True when the data begins with `n` zero bytes; reads nothing.
    bool StartsWithZeros(size_t n) {
        std::vector<uint8_t> head(n);
        if (m_pFile) {
            long at = std::ftell(m_pFile);
            if (std::fread(head.data(), 1, n, m_pFile) != n)
                throw NotationError("Error reading file in TAggregatedTemporaryChessboardRegister::Load");
            std::fseek(m_pFile, at, SEEK_SET);
        } else {
            std::memcpy(head.data(), m_pData, n);
        }
        return std::all_of(head.begin(), head.end(), [](uint8_t b) { return b == 0; });
    }
    void Skip(uint64_t n) {
        if (m_pFile)
            std::fseek(m_pFile, static_cast<long>(n), SEEK_CUR);
        else
            m_pData += n;
        m_nRemaining -= n;
    }

  private:
    std::FILE* m_pFile = nullptr;
    const uint8_t* m_pData = nullptr;
    uint64_t m_nRemaining;
};

bool IsCompressedMagic(const uint8_t* magic) {
    return std::memcmp(magic, "LZ4 ", 4) == 0 || std::memcmp(magic, "LZ4e", 4) == 0 ||
           std::memcmp(magic, "lz4 ", 4) == 0 || std::memcmp(magic, "lz4e", 4) == 0;
}

std::mutex g_csLoadLog;
std::FILE* g_pLoadLog = nullptr;
uint64_t g_nLoadLogRows = 0;

} // namespace

// ---------------------------------------------------------------- saving

bool TAggregatedTemporaryChessboardRegister::SaveExact(std::FILE* file, uint64_t limit, uint64_t& written,
                                                       uint16_t level) {
    auto writeMarker = [&](int64_t key) {
        uint8_t marker[REGISTER_MARKER_SIZE];
        FillMarker(marker, key);
        if (std::fwrite(marker, sizeof marker, 1, file) != 1)
            throw NotationError("Cannot write in TAggregatedTemporaryChessboardRegister::SaveExact");
        written += sizeof marker;
    };
    writeMarker(0);
    if (!TTemporaryChessboardRegister<0>::SaveExact(file, limit, written, level)) return false;
    for (auto& [key, sub] : m_Subregisters) {
        if (!sub) continue;
        writeMarker(key);
        if (!sub->SaveExact(file, limit, written, level)) return false;
    }
    return true;
}

bool TAggregatedTemporaryChessboardRegister::SerializeExact(uint8_t* buffer, uint64_t size, uint64_t& written,
                                                            uint16_t level) {
    auto putMarker = [&](int64_t key) {
        if (written + REGISTER_MARKER_SIZE > size) return false;
        FillMarker(buffer + written, key);
        written += REGISTER_MARKER_SIZE;
        return true;
    };
    if (!putMarker(0) || !TTemporaryChessboardRegister<0>::SerializeExact(buffer, size, written, level)) return false;
    for (auto& [key, sub] : m_Subregisters) {
        if (!sub) continue;
        if (!putMarker(key) || !sub->SerializeExact(buffer, size, written, level)) return false;
    }
    return true;
}

bool SaveLevels(TAggregatedTemporaryChessboardRegister& reg, std::FILE* file, uint64_t limit, uint64_t& written,
                uint16_t top, uint16_t& failedLevel) {
    for (int level = top; level >= 1; level -= 2) {
        if (!reg.SaveExact(file, limit, written, uint16_t(level))) {
            failedLevel = uint16_t(level);
            return false;
        }
    }
    return true;
}

bool SerializeLevels(TAggregatedTemporaryChessboardRegister& reg, uint8_t* buffer, uint64_t size, uint64_t& written,
                     uint16_t top, uint16_t& failedLevel) {
    for (int level = top; level >= 1; level -= 2) {
        if (!reg.SerializeExact(buffer, size, written, uint16_t(level))) {
            failedLevel = uint16_t(level);
            return false;
        }
    }
    return true;
}

uint64_t CompressedSaveBufferBytes(uint32_t limitMiB) {
    return std::min<uint64_t>(uint64_t(limitMiB) * 5 << 20, uint64_t(1) << 30);
}

TTmpRegSaveResult SaveTemporaryRegisterFile(TAggregatedTemporaryChessboardRegister& reg, const std::string& path,
                                            uint32_t limitMiB, bool compress, uint16_t top) {
    TTmpRegSaveResult result;
    platform::AtomicFile file(path);
    if (!file.IsOpen()) return result;
    uint64_t written = 0;
    std::vector<uint8_t> stream;
    if (compress) {
        try {
            stream.resize(CompressedSaveBufferBytes(limitMiB));
        } catch (const std::bad_alloc&) {
            compress = false;
        }
    }
    std::vector<uint8_t> packed;
    if (compress) {
        result.m_bComplete = SerializeLevels(reg, stream.data(), stream.size(), written, top, result.m_nFailedLevel);
        // No compressed block: the levels are still saved, uncompressed.
        compress = CompressLZ4Parallel(stream.data(), written, packed);
        stream = {};
        written = 0;
        result.m_nFailedLevel = compress ? result.m_nFailedLevel : 0;
    }
    if (compress) {
        // A block the disk cut short is a failed write, as a short raw write is.
        if (!file.Write(packed.data(), packed.size())) throw NotationError("Error writing");
        result.m_nBytes = packed.size();
    } else {
        result.m_bComplete = SaveLevels(reg, file.Get(), uint64_t(limitMiB) << 20, written, top, result.m_nFailedLevel);
        result.m_nBytes = written;
    }
    // The last buffered bytes reach the disk only here: their failure is a failed write too.
    if (!file.Commit()) throw NotationError("Error writing");
    result.m_bWritten = true;
    return result;
}

// ---------------------------------------------------------------- loading

void LogTmpRegLoad(uint16_t mate, uint16_t noMate, uint32_t lo, uint32_t hi, const uint8_t* board) {
    std::lock_guard<std::mutex> serial(g_csLoadLog);
    if (!g_pLoadLog) g_pLoadLog = std::fopen("TmpRegLoad.log", "a");
    if (!g_pLoadLog) return;
    if (g_nLoadLogRows == 0) std::fputs("nMovesMate/Doubtful,nMovesNoMate/NotDoubtful,Heuristics,HeurParams,FEN\n", g_pLoadLog);
    std::fprintf(g_pLoadLog, "%d,%d,%d,%d,%s\n", int(int16_t(mate)), int(int16_t(noMate)), int(int32_t(lo)),
                 int(int32_t(hi)), PlacementText(board).c_str());
    if ((++g_nLoadLogRows & 0xFFFF) == 0) {
        std::fclose(g_pLoadLog);
        g_pLoadLog = nullptr;
    } else {
        std::fflush(g_pLoadLog);
    }
}

namespace {

// Where in the data the first record of no position begins, or -1: the
// items are read as a load reads them, and nothing is stored.
int64_t FirstRecordOfNoPosition(TItemSource& source) {
    const uint64_t total = source.Remaining();
    uint8_t item[REGISTER_RECORD_SIZE];
    while (source.Remaining() >= 4) {
        const uint64_t at = total - source.Remaining();
        source.Take(item, 4);
        if (std::memcmp(item, &MARKER_TAG, 4) == 0) {
            if (source.Remaining() < 8) break;
            source.Take(item + 4, 8);
            continue;
        }
        if (source.Remaining() < 64) break;
        source.Take(item + 4, 64);
        if (!IsPositionBoard(item + 4)) return int64_t(at);
    }
    return -1;
}

} // namespace

void TAggregatedTemporaryChessboardRegister::Load(std::FILE* file, uint32_t bucketCount, uint64_t fileSize,
                                                  bool logging) {
    const long start = std::ftell(file);
    uint8_t magic[4];
    if (fileSize < 4 || std::fread(magic, 1, 4, file) != 4) throw NotationError("Error - data file is empty.");

    std::vector<uint8_t> decoded;
    const bool compressed = IsCompressedMagic(magic);
    if (compressed) {
        std::vector<uint8_t> packed;
        try {
            packed.resize(fileSize + 16);
        } catch (const std::bad_alloc&) {
            throw NotationError("Error allocating memory");
        }
        std::memcpy(packed.data(), magic, 4);
        if (std::fread(packed.data() + 4, 1, fileSize - 4, file) != fileSize - 4) throw NotationError("Error reading file");
        if (!DecompressLZ4(packed.data(), fileSize, decoded))
            throw NotationError("An error occurred during LZ4 decompression.");
        packed = std::vector<uint8_t>();
        if (logging) {
            if (std::FILE* copy = std::fopen("UncompressedTmpRegLoadData.tmpReg", "wb")) {
                std::fwrite(decoded.data(), 1, decoded.size(), copy);
                std::fclose(copy);
            }
        }
    }
    auto items = [&] {
        std::unique_ptr<TItemSource> source;
        if (compressed) {
            source = std::make_unique<TItemSource>(decoded.data(), decoded.size());
        } else {
            std::fseek(file, start, SEEK_SET);
            source = std::make_unique<TItemSource>(file, fileSize);
        }
        return source;
    };

    // The whole file is read once before anything is stored: a file that is
    // no register (text written over it, a damaged square) would otherwise
    // put boards of no position, or counts of no proof, into the register.
    {
        std::unique_ptr<TItemSource> check = items();
        const uint64_t total = check->Remaining();
        if (check->Remaining() >= 66 && check->StartsWithZeros(66)) check->Skip(std::min<uint64_t>(68, check->Remaining()));
        const uint64_t skipped = total - check->Remaining();
        const int64_t bad = FirstRecordOfNoPosition(*check);
        if (bad >= 0) {
            const std::string at = std::to_string(uint64_t(bad) + skipped);
            throw NotationError(
                PickText("To nie jest plik rejestru tymczasowego albo plik jest uszkodzony: rekord od bajtu ",
                         "This is not a temporary register file, or the file is damaged: the record at byte ",
                         "Це не файл тимчасового реєстру, або файл пошкоджено: запис із байта ") +
                at +
                (compressed ? PickText(" danych po rozpakowaniu", " of the unpacked data", " розпакованих даних")
                            : std::string()) +
                PickText(" nie zawiera pozycji szachowej. Nic z pliku nie wczytano.",
                         " holds no chess position. Nothing was read from the file.",
                         " не містить шахової позиції. З файлу нічого не прочитано."));
        }
    }

    SetCapacity(bucketCount, true);
    std::unique_ptr<TItemSource> source = items();
    // A leading run of 66 zero bytes marks a first record to skip.
    if (source->Remaining() >= 66 && source->StartsWithZeros(66)) source->Skip(std::min<uint64_t>(68, source->Remaining()));

    int64_t key = 0;
    uint8_t item[REGISTER_RECORD_SIZE];
    while (source->Remaining() >= 4) {
        source->Take(item, 4);
        uint16_t mate, noMate;
        std::memcpy(&mate, item, 2);
        std::memcpy(&noMate, item + 2, 2);
        if (mate == 0xFFFF && noMate == 0xFFFF) {
            if (source->Remaining() < 8) break;
            source->Take(&key, 8);
            continue;
        }
        if (source->Remaining() < 64) break;
        uint8_t* board = item + 4;
        source->Take(board, 64);
        const uint32_t lo = uint32_t(uint64_t(key)), hi = uint32_t(uint64_t(key) >> 32);
        if (mate != 0) {
            if (key == 0)
                Add(mate, board, true);
            else
                AddToSubregister(mate, board, lo, hi, 0);
        }
        if (noMate != 0) {
            if (key == 0)
                Add(noMate, board, false);
            else
                AddToSubregister(noMate, board, lo, hi, 1);
        }
        if (logging) LogTmpRegLoad(mate, noMate, lo, hi, board);
    }
}

void LoadTemporaryRegisterFile(TAggregatedTemporaryChessboardRegister& reg, const std::string& path,
                               uint32_t bucketCount, bool logging) {
    long long size = platform::FileSize(path);
    std::FILE* file = size < 0 ? nullptr : std::fopen(path.c_str(), "rb");
    if (!file) throw NotationError("Error reading file");
    struct TCloser {
        std::FILE* f;
        ~TCloser() { std::fclose(f); }
    } closer{file};
    reg.Load(file, bucketCount, uint64_t(size), logging);
}
