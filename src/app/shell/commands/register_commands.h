// The Advanced menu's tools: the current problem's temporary register
// (empty, save, load), the verification of precalculated data, the position
// identifier and the regression test.
#pragma once
#include <cstdint>
#include <string>

class TChessProblem;

namespace shell {

// StartDirectory + "/SavedTmpRegisterData/" + the start board's identifier,
// ".", its upper-case mask and ".tmpReg".
std::string DefaultTemporaryRegisterPath(TChessProblem& problem);

void ClearTemporaryRegister();                 // 177
// Asks the save dialog for the size limit and compression first.
void SaveTemporaryRegister(bool chooseFile);   // 178, 193
void LoadTemporaryRegister(bool chooseFile);   // 179, 194
void VerifyGeneratedData(bool partial);        // 188, 206
// The register of the start position's type, generated on the window thread
// as a solve of the current problem (stop and pause reach it).
void PrecalculatePositionType();               // 172
void VerifyDataFilesOnDisk(bool resume);       // 189, 199
void ShowPositionId();                         // 183
void StartRegressionTest(bool quick);          // 184, 215

} // namespace shell
