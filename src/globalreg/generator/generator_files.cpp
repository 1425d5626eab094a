#include "globalreg/generator/generator_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "chess/board/texts.h"
#include "globalreg/files/lzw_buffer.h"
#include "globalreg/files/register_files.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_loading.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/system.h"

namespace {

constexpr uint64_t kLargeWritePiece = 0x8000000; // 128 MiB
constexpr size_t kWidenBlock = 0x1000000;         // 16 MiB

// A rename retried after 0, 100 and 200 ms.
bool RenameWithRetries(const std::string& from, const std::string& to) {
    static constexpr uint32_t kPauses[] = {0, 100, 200};
    for (int attempt = 0;; ++attempt) {
        if (platform::RenameFile(from, to)) return true;
        if (attempt == 3) return false;
        platform::SleepMs(kPauses[attempt]);
    }
}

bool WriteInPieces(std::FILE* f, const uint8_t* data, uint64_t size) {
    for (uint64_t done = 0; done < size;) {
        const uint64_t piece = std::min(size - done, kLargeWritePiece);
        if (std::fwrite(data + done, 1, piece, f) != piece) return false;
        done += piece;
    }
    return true;
}

enum class TWriteOutcome { Written, NotOpened, Short };

// `error` gets the errno of a failure (0 when it had none).
TWriteOutcome WriteLevelNumber(const std::string& path, uint16_t level, int& error) {
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = errno;
        return TWriteOutcome::NotOpened;
    }
    const uint32_t v = level;
    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    const bool written = std::fwrite(bytes, 1, 4, f) == 4;
    const bool closed = std::fclose(f) == 0;
    error = errno;
    return closed && written ? TWriteOutcome::Written : TWriteOutcome::Short;
}

// A file of the generation that could not be written: its name and why, in
// the user's language. Every failed save says it, in both forms: a save that
// ends the run without a word leaves the user with a bare "Failure".
void ShowFileError(std::string text, int error) {
    const std::string reason = FileFailureReason(error);
    if (!reason.empty()) text += "\n" + reason;
    platform::ShowMessageBox(PickText("Błąd", "Error", "Помилка"), text, platform::MessageKind::Error);
}

void ShowWriteError(TWriteOutcome outcome, const std::string& path, int error) {
    ShowFileError((outcome == TWriteOutcome::NotOpened
                       ? PickText("Nie można otworzyć pliku do zapisu: ", "Cannot open file to write: ",
                                  "Не вдається відкрити файл для запису: ")
                       : PickText("Błąd zapisu do pliku: ", "Error writing to file: ", "Помилка запису файлу: ")) +
                      path,
                  error);
}

// Writes the queued values of the bit form and empties the queue.
bool FlushQueuedValues(TGlobalRegister& reg) {
    if (!reg.m_pValueFile) return false;
    std::lock_guard<platform::CriticalSection> pending(reg.m_csPending);
    std::lock_guard<platform::CriticalSection> flush(reg.m_csFlush);
    if (!reg.WritePendingValues(false)) return false;
    reg.m_anPendingIndex.clear();
    reg.m_anPendingValue.clear();
    return std::fflush(reg.m_pValueFile) == 0;
}

} // namespace

std::string FileFailureReason(int error) {
    const std::string own = FileWriteFailureReason(error);
    return own.empty() && error ? std::string(std::strerror(error)) : own;
}

TGenerationFiles MakeGenerationFiles(const TGlobalRegister& target) {
    TGenerationFiles f;
    f.m_sData = target.GetRegisterFileName(REGISTER_FILE_PLAIN, false, false);
    f.m_sDetails = target.GetRegisterFileName(REGISTER_FILE_PLAIN, true, false);
    f.m_sIter = f.m_sData + ".iter";
    f.m_sMarker = f.m_sData + ".SAVE_PENDING";
    f.m_sStatus = f.m_sData + ".BIT_DATA";
    f.m_sLz4 = target.GetRegisterFileName(REGISTER_FILE_LZ4, false, false);
    if (!ChangePackedSuffix(f.m_sData, true, f.m_sPackedLzw)) f.m_sPackedLzw.clear();
    return f;
}

uint8_t GenerationFlagByte(const TGlobalRegister& reg) {
    uint8_t flag = 0;
    if (reg.m_bHasPawns) flag |= REGISTER_FLAG_PAWNS48;
    if (reg.m_bCombinations) flag |= REGISTER_FLAG_COMBINATIONS;
    if (reg.m_nEntrySize == 2) flag |= REGISTER_FLAG_TWO_BYTE;
    return flag;
}

bool SaveGenerationLevel(TGlobalRegister& working, uint16_t level, const TGenerationFiles& files,
                         uint64_t tableBytes, bool bitForm) {
    const uint8_t flag = GenerationFlagByte(working);
    if (bitForm) {
        errno = 0;
        if ((level == 1 && (flag & (REGISTER_FLAG_PAWNS48 | REGISTER_FLAG_COMBINATIONS)) &&
             !working.SetBitData(0, flag)) ||
            !FlushQueuedValues(working)) {
            ShowWriteError(TWriteOutcome::Short, files.m_sDetails, errno);
            return false;
        }
    }
    if (!working.m_pData || working.m_nDataBytes < tableBytes) return false;
    // Index 0 is no position: it carries the flag byte that the loader reads.
    if (bitForm)
        working.m_pData[0] = uint8_t((working.m_pData[0] & ~3) | (flag & 3));
    else
        working.m_pData[0] = flag;

    // The marker stands while the level is written: a crash leaves it behind.
    // It goes up before the old table is moved aside, so no moment exists in
    // which the table is gone and nothing says so.
    errno = 0;
    const bool markerMade = platform::CreateEmptyFileIfMissing(files.m_sMarker);
    const int markerError = errno;
    if (!markerMade && !platform::FileExists(files.m_sMarker)) {
        ShowWriteError(TWriteOutcome::NotOpened, files.m_sMarker, markerError);
        return false;
    }
    // The previous table becomes the data backup (the old backup deleted):
    // it stays on disk while the new one is written.
    platform::BackupFile(files.m_sData, true);
    errno = 0;
    std::FILE* f = std::fopen(files.m_sData.c_str(), "wb");
    if (!f) {
        ShowWriteError(TWriteOutcome::NotOpened, files.m_sData, errno);
        return false;
    }
    const bool written = WriteInPieces(f, working.m_pData.get(), tableBytes);
    if (std::fclose(f) != 0 || !written) {
        ShowWriteError(TWriteOutcome::Short, files.m_sData, errno);
        return false;
    }
    if (bitForm && working.m_nEntrySize == 1 && (level == 509 || level == 510)) {
        std::fclose(working.m_pValueFile);
        working.m_pValueFile = nullptr;
        errno = 0;
        if (!WidenDetailsFile(files.m_sDetails, files.m_sDetails + ".BAK")) {
            ShowWriteError(TWriteOutcome::Short, files.m_sDetails, errno);
            return false;
        }
        working.m_pValueFile = std::fopen(files.m_sDetails.c_str(), "r+b");
        if (!working.m_pValueFile) {
            ShowWriteError(TWriteOutcome::NotOpened, files.m_sDetails, errno);
            return false;
        }
        working.m_nValueFilePos = 0;
        working.m_nEntrySize = 2;
        // The whole flag byte, pawn bit too: this entry becomes the data file's first byte, whose pawn bit the loader reads.
        if (!working.SetBitData(0, GenerationFlagByte(working)) || !FlushQueuedValues(working)) {
            ShowWriteError(TWriteOutcome::Short, files.m_sDetails, errno);
            return false;
        }
    }
    // The level number comes last, in both forms, and every failure above
    // leaves the marker standing: a level number written before its table, or
    // a marker removed after a short table, would let a resumed run start from
    // a table that is missing or cut short.
    int iterationError = 0;
    const TWriteOutcome iteration = WriteLevelNumber(files.m_sIter, level, iterationError);
    if (iteration != TWriteOutcome::Written) {
        ShowWriteError(iteration, files.m_sIter, iterationError);
        return false;
    }
    platform::RemoveFile(files.m_sMarker);
    return true;
}

bool WidenDetailsFile(const std::string& name, const std::string& backupName) {
    if (platform::FileExists(backupName)) platform::BackupFile(backupName, false);
    if (!platform::RenameFile(name, backupName)) return false;
    std::FILE* in = std::fopen(backupName.c_str(), "rb");
    if (!in) {
        platform::RenameFile(backupName, name);
        return false;
    }
    std::FILE* out = std::fopen(name.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        platform::RenameFile(backupName, name);
        return false;
    }
    std::vector<uint8_t> block(kWidenBlock), wide(2 * kWidenBlock);
    bool ok = true;
    for (size_t got; ok && (got = std::fread(block.data(), 1, block.size(), in)) > 0;) {
        for (size_t i = 0; i < got; ++i) {
            wide[2 * i] = block[i];
            wide[2 * i + 1] = 0;
        }
        ok = std::fwrite(wide.data(), 1, 2 * got, out) == 2 * got;
    }
    ok = !std::ferror(in) && ok;
    std::fclose(in);
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        platform::RemoveFile(name);
        platform::RenameFile(backupName, name);
    }
    return ok;
}

int8_t FinishGeneration(TGlobalRegister& working, TGlobalRegisterUse& workingUse, TChessboard& root,
                        bool allDecidedEnded, const TGenerationFiles& files, uint8_t pieces, bool bitForm,
                        bool fixedSquares) {
    if (allDecidedEnded && !bitForm && working.m_pData)
        WriteCompressedFile(working.m_pData.get(), working.m_nDataBytes, files.m_sLz4);
    if (working.m_pValueFile) {
        FlushQueuedValues(working);
        std::fclose(working.m_pValueFile);
        working.m_pValueFile = nullptr;
    }
    workingUse.Reset();
    if (bitForm) {
        ReleaseGlobalRegisterOfPosition(root);
        // A failed rename is no success: the data file would still hold the
        // work form, which the store must not load as the finished table.
        const auto renameFailed = [](const std::string& from, const std::string& to, int error) {
            ShowFileError(PickText("Nie można zmienić nazwy pliku ", "Cannot rename file ",
                                   "Не вдається перейменувати файл ") +
                              from + PickText(" na ", " to ", " на ") + to,
                          error);
            return int8_t(0);
        };
        errno = 0;
        if (!platform::RenameFile(files.m_sData, files.m_sStatus))
            return renameFailed(files.m_sData, files.m_sStatus, errno);
        errno = 0;
        if (!RenameWithRetries(files.m_sDetails, files.m_sData))
            return renameFailed(files.m_sDetails, files.m_sData, errno);
    }
    if (pieces >= 5 && !fixedSquares && !files.m_sPackedLzw.empty()) {
        const int flag = ReadFirstByteOfFile(files.m_sData);
        if (flag >= 0) {
            const bool twoBytes = (flag & REGISTER_FLAG_TWO_BYTE) != 0;
            std::unique_ptr<CRandomAccessPackedBufferBase> buffer;
            if (twoBytes)
                buffer = std::make_unique<RandomAccessLZWBuffer::CLZWWriter16>();
            else
                buffer = std::make_unique<RandomAccessLZWBuffer::CLZWWriter8>();
            const long long size = platform::FileSize(files.m_sData);
            std::FILE* in = std::fopen(files.m_sData.c_str(), "rb");
            bool done = false;
            if (in && size > 0) {
                const uint16_t flags = uint16_t(flag & (REGISTER_FLAG_COMBINATIONS | REGISTER_FLAG_TWO_BYTE));
                done = buffer->CompressFile(files.m_sPackedLzw, in, uint64_t(size) / (twoBytes ? 2 : 1), flags);
            }
            if (in) std::fclose(in);
            if (!done)
                platform::ShowMessageBox(PickText("Informacja", "Information", "Інформація"),
                                         LanguageId() == 0 ? "Wystąpił błąd podczas kompresowania danych."
                                                           : "An error occurred during data compression",
                                         platform::MessageKind::Information);
        }
    }
    return 1;
}
