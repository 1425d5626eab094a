// After a plain data file has been loaded, the user may be offered to turn
// it into a random-access form so that later runs can keep the type in
// memory compressed: the run-coded form, the LZW packed form or the LZ4e
// bucket form, up to the form AskForGlobalRegisterRecompression allows.
#include <cstdio>
#include <new>

#include "chess/board/texts.h"
#include "globalreg/files/bucket_file.h"
#include "globalreg/files/lzw_buffer.h"
#include "globalreg/files/register_files.h"
#include "globalreg/files/run_coded.h"
#include "globalreg/store/global_register.h"
#include "platform/prompt.h"
#include "services/options.h"

namespace {

const char* QuestionCaption() {
    return PickText("Pytanie", "Question", "Питання");
}
const char* InformationCaption() {
    return PickText("Informacja", "Information", "Інформація");
}

void ShowInformation(const std::string& text) {
    platform::ShowMessageBox(InformationCaption(), text, platform::MessageKind::Information);
}

uint16_t PackedFlags(const TGlobalRegister& reg) {
    uint16_t flags = reg.m_bCombinations ? RandomAccessLZWBuffer::PACKED_FLAG_COMBINATION : 0;
    if (reg.m_nEntrySize == 2) flags |= RandomAccessLZWBuffer::PACKED_FLAG_TWO_BYTE_ENTRIES;
    return flags;
}

} // namespace

void TGlobalRegister::RecompressRegister(const std::string& path, int level) {
    const uint8_t setting = AskForGlobalRegisterRecompression.load();
    if (setting == 0) return;
    const size_t letters = m_sPosType.size();
    if (level >= 1 && letters == 3) {
        const std::string question =
            std::string(LanguageId() == 0
                            ? "Czy przygotować spakowaną wersję (simple for random access) danych pliku "
                            : "Should prepare a compressed version (simple for random access) of file ") +
            path;
        if (platform::AskYesNo(QuestionCaption(), question) && PackSimpleRandomAccess(path))
            ShowInformation(LanguageId() == 0 ? "Gotowe" : "Done");
    }
    if (m_nBufferKind != REGISTER_PLAIN_ARRAY) return;
    const uint64_t n = CountPositionsOfType();
    if (setting >= 2 && level >= 2 && letters >= 3) {
        const std::string question =
            std::string(LanguageId() == 0
                            ? "Czy przygotować spakowaną wersję (LZW for random access) danych pliku "
                            : "Should prepare a compressed version (LZW for random access) of file") +
            path;
        if (platform::AskYesNo(QuestionCaption(), question)) {
            std::unique_ptr<CRandomAccessPackedBufferBase> buffer;
            if (m_nEntrySize == 1)
                buffer = std::make_unique<RandomAccessLZWBuffer::CLZWWriter8>();
            else
                buffer = std::make_unique<RandomAccessLZWBuffer::CLZWWriter16>();
            std::string target;
            bool done = false;
            if (m_pDiskFile) {
                done = ChangePackedSuffix(path, true, target) && std::fseek(m_pDiskFile, 0, SEEK_SET) == 0 &&
                       buffer->CompressFile(target, m_pDiskFile, n, PackedFlags(*this));
            } else if (m_pData && m_nDataBytes >= n * m_nEntrySize) {
                done = buffer->Pack(n, m_pData.get(), false, 0, 0, 1) &&
                       ChangePackedSuffix(path, true, target) &&
                       buffer->SaveToFile(target, true, PackedFlags(*this));
            }
            if (!done) ShowInformation("Wystąpił błąd.");
        }
    }
    if (setting >= 3 && level >= 3 && letters >= 3) {
        const std::string question =
            "Czy przygotować spakowaną wersję (LZ4e for random access) danych pliku " + path;
        if (platform::AskYesNo(QuestionCaption(), question) && m_pDiskFile) {
            std::string target;
            if (!ChangePackedSuffix(path, false, target) || std::fseek(m_pDiskFile, 0, SEEK_SET) != 0 ||
                !RandomAccessLZWBuffer::CompressRegisterBuckets(target, m_pDiskFile, n, PackedFlags(*this)))
                ShowInformation(LanguageId() == 0 ? "Wystąpił błąd." : "An error occurred.");
        }
    }
}

bool TGlobalRegister::PackSimpleRandomAccess(const std::string& path) {
    const uint64_t n = CountPositionsOfType();
    if (!m_pData && m_pDiskFile) {
        const char* errorCaption = PickText("Błąd", "Error", "Помилка");
        std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[n ? n : 1]);
        if (!data) {
            platform::ShowMessageBox(errorCaption, "Not enough memory", platform::MessageKind::Information);
            return false;
        }
        if (std::fseek(m_pDiskFile, 0, SEEK_SET) != 0 || std::fread(data.get(), 1, n, m_pDiskFile) != n) {
            platform::ShowMessageBox(
                errorCaption, LanguageId() == 0 ? "Błąd odczytu danych" : "Error reading data from disk",
                platform::MessageKind::Information);
            return false;
        }
        std::fclose(m_pDiskFile);
        m_pDiskFile = nullptr;
        m_nDiskFileBytes = 0;
        AttachPlainData(std::move(data), n);
    }
    if (!m_pData || m_nDataBytes < n || m_nEntrySize != 1) return false;
    std::vector<uint8_t> coded;
    try {
        if (!EncodeRunCoded(m_pData.get(), n, coded)) return false;
    } catch (const std::bad_alloc&) {
        ShowInformation(LanguageId() == 0 ? "Wystąpił błąd" : "An error occurred");
        return false;
    }
    char ratio[64];
    std::snprintf(ratio, sizeof ratio, "Possible mem.save ratio = %0.2f%%. Continue?",
                  double(coded.size()) * 100.0 / double(n));
    if (!platform::AskYesNo(QuestionCaption(), ratio)) return false;
    std::string target;
    if (!ChangePackedSuffix(path, false, target) ||
        !WriteCompressedFile(coded.data(), coded.size(), target)) {
        ShowInformation(LanguageId() == 0 ? "Wystąpił błąd" : "An error occurred");
        return false;
    }
    return true;
}
