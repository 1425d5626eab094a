#include "support/register_store.h"

#include <cstdio>
#include <filesystem>

#include "globalreg/files/register_files.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_loading.h"
#include "globalreg/types/position_types.h"
#include "services/options.h"
#include "support/board_builder.h"

TRegisterFolder::TRegisterFolder()
    : m_nPacked(UseDataPackedForRandomAccess.load()), m_nForceDisk(GlobalRegisterForceDiskAccess.load()),
      m_nRecompression(AskForGlobalRegisterRecompression.load()),
      m_nAskSave(AskIfSaveAfterDecompressAllToMem.load()), m_nRatio(MaxMemRatioForPrecalculatedData.load()),
      m_nDiskAnswer(GetDiskDataAnswer()) {
    UnloadRegisterParts(false);
    std::filesystem::create_directories(m_Dir.File("Precalc"));
    SetRegisterStartupFolder(m_Dir.Path());
    SetGlobalRegisterQuota(int64_t(64) << 20);
    GlobalRegisterForceDiskAccess = 0;
    AskForGlobalRegisterRecompression = 0;
    AskIfSaveAfterDecompressAllToMem = 0;
}

TRegisterFolder::~TRegisterFolder() {
    UnloadRegisterParts(false);
    UseDataPackedForRandomAccess = m_nPacked;
    GlobalRegisterForceDiskAccess = m_nForceDisk;
    AskForGlobalRegisterRecompression = m_nRecompression;
    AskIfSaveAfterDecompressAllToMem = m_nAskSave;
    MaxMemRatioForPrecalculatedData = m_nRatio;
    SetDiskDataAnswer(m_nDiskAnswer);
    ResetGlobalRegisterQuota();
    SetRegisterStartupFolder(std::filesystem::current_path().string());
}

std::vector<uint8_t> PlainRegisterData(uint64_t count, uint8_t flag, uint8_t fill,
                                       const std::vector<std::pair<uint64_t, uint8_t>>& values) {
    std::vector<uint8_t> data(count, fill);
    data[0] = flag;
    for (const auto& [index, value] : values)
        data[index] = value;
    return data;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

uint64_t PositionIndexFrom(const TGlobalRegister& reg, uint64_t from) {
    TChessboard b{};
    InitNewBoardFields(b);
    for (uint64_t i = from; i < reg.CountPositionsOfType(); ++i)
        if (reg.SetPositionFromIndexAnyType(i, b)) return i;
    return kNoPositionIndex;
}

TChessboard BoardOfIndex(const TGlobalRegister& reg, uint64_t index) {
    TChessboard b{};
    InitNewBoardFields(b);
    InitForGenerator(b, reg.m_sPosType);
    reg.SetPositionFromIndexAnyType(index, b);
    return b;
}
