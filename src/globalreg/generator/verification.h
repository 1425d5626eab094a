// Verification of generated register data: every stored value of a type is
// checked against the value worked out from the stored values of the
// positions two plies on; faults go to a failure log and can be fixed in the
// data file and in memory. The pass runs over the whole index space on the
// physical cores and obeys the problem's control value like a solve.
#pragma once
#include <cstdint>
#include <string>

#include "chess/board/board.h"
#include "globalreg/generator/generation_command.h"

class TChessProblem;

// While set, the verification asks nothing, shows no box, switches the slow
// data options off for its run and never fixes data.
void SetVerificationUnattended(bool unattended);
bool IsVerificationUnattended();

// Verifies the register of the shown position's type (complete data, or with
// `partial` data of an unfinished generation). Runs on the window thread,
// which keeps pumping the window's events; returns the number of faults found.
uint64_t PrecalcVerifyThreadProc(TChessProblem& problem, TChessboard& shown, bool partial);

// The data files on disk: every position type of three to seven men, group
// by group; lists the types whose data are missing and, with `verify`,
// verifies every type present unattended (from the type of `startBoard`
// on when one is given). The hooks' enter and leave frame each verification,
// so the window counts the problem as being solved meanwhile (stop and pause
// reach the run) and refreshes its menus; their thread count is not used.
void VerifyPrecalcFilesOnDisk(bool verify, TChessProblem& problem, TChessboard& shown, const TChessboard* startBoard,
                              const TGenerationCommandHooks& hooks = {});

// Steps a type text of `length` letters to the next material combination
// (letters ordered Q R B N P q r b n p, non-decreasing, the first one White's;
// P and p only with `pawns`). False when there is none.
bool NextMaterialCombination(size_t length, std::string& text, bool pawns);
// Types that are never reported as missing (they hold no mate worth a table).
bool IsMaterialCombinationSkipped(const std::string& text);

// The failure logs of a type's verification, first and second pass.
std::string VerificationLogName(const std::string& typeText, bool secondPass);
