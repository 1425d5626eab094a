// The options dialog: threads and multithreading levels, quick or safe mode,
// the memory ratios, the scheduler, the online-tablebase levels and the
// display and log switches. OK applies them to the running program; Save
// settings applies them and writes the options file; Cancel changes nothing.
#pragma once
#include <cstdint>
#include <string>

#include "app/dialogs/dialog_model.h"

namespace dialogs {

// Control ids of the options dialog.
enum : int {
    kOptThreads = 861, kOptLevels = 866, kOptQuick = 921, kOptSafe = 922, kOptTempRatio = 951,
    kOptTempRatioMemory = 952, kOptScheduler = 925, kOptCustomScheduler = 972, kOptMainVariantSort = 976,
    kOptObserver = 926, kOptPrecalcRatio = 969, kOptPrecalcRatioMemory = 970, kOptTablebaseLevels = 987,
    kOptClearRegister = 966, kOptPromptHeuristics = 940, kOptShowMainVariant = 973, kOptTrayNo = 982,
    kOptTrayYes = 983, kOptTrayCtrl = 984, kOptLogMoves = 986, kOptWarnNo = 989, kOptWarnYes = 990,
    kOptWarnStatus = 991, kOptManualOff = 995, kOptManualOn = 994, kOptSave = 955
};

// "3.2 GB" for 1000 MiB or more (tenths of GiB), else "819 MB".
std::string FormatMemoryLimitText(uint64_t bytes);
// The memory a ratio stands for (-1: the current limit) of the physical memory given.
std::string FormatTempRegMemoryLimit(int ratio, uint64_t physicalBytes);
std::string FormatPrecalcMemoryLimit(int ratio, uint64_t physicalBytes);

// A field of decimal digits only after its leading blanks (a lone 0 included).
bool ReadNumberField(const std::string& text, long long& value);

// The options dialog's model; physicalBytes is the memory the ratios stand for.
TDialogModel MakeOptionsDialog(uint64_t physicalBytes);
// Checks every field and assigns the settings; on the first invalid field it
// shows its message and leaves every setting as it was (false).
bool ApplyOptionsDialog(TDialogModel& model, uint64_t physicalBytes, bool& threadsChanged);
// The Options command.
void ShowOptionsDialog();

} // namespace dialogs
