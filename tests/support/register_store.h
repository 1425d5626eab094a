// Helpers of the global-register tests: a start-up folder of their own with
// the options and the quota put back afterwards, data files written by the
// test, and boards of given indexes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "chess/board/board.h"
#include "globalreg/store/global_register.h"
#include "support/temp_dir.h"

// Points the register files at a fresh folder (with a "Precalc" folder in
// it), empties the list of loaded registers, and restores everything after.
class TRegisterFolder {
  public:
    TRegisterFolder();
    ~TRegisterFolder();
    TRegisterFolder(const TRegisterFolder&) = delete;
    TRegisterFolder& operator=(const TRegisterFolder&) = delete;

    std::string Path(const std::string& name) const { return m_Dir.File(name); }
    std::string Precalc(const std::string& name) const { return m_Dir.File("Precalc/" + name); }

  private:
    TempDir m_Dir;
    uint8_t m_nPacked, m_nForceDisk, m_nRecompression, m_nAskSave, m_nRatio, m_nDiskAnswer;
};

// A plain data file: N entries of one byte (entry 0 the flag byte), every
// entry `fill` unless listed.
std::vector<uint8_t> PlainRegisterData(uint64_t count, uint8_t flag, uint8_t fill,
                                       const std::vector<std::pair<uint64_t, uint8_t>>& values = {});
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The first index at or after `from` that is a position of the type, and its board.
uint64_t PositionIndexFrom(const TGlobalRegister& reg, uint64_t from);
TChessboard BoardOfIndex(const TGlobalRegister& reg, uint64_t index);
