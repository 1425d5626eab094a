// The driver of one generation of the global register: the table of the
// position type of a problem's start position, built level by level of
// plies on worker threads, saved after every level so that a stopped run
// resumes, and compressed at the end.
#pragma once
#include <cstdint>
#include <functional>

#include "globalreg/generator/generator_loop.h"

class TChessProblem;

// 1 success, 0 failure, -1 cancelled by the user or stopped, -2 when a
// level ended without every worker reporting. Runs on the calling (window)
// thread, which pumps the window's events while the workers run. At most
// 64 workers. Every failure names its cause in a box. `levelsStart`, when
// set, is called once the user's questions are answered, before the first
// level runs (the window starts its clock there). `longestMate`, when given,
// gets the longest mate (in moves) that a successful run decided from level 1
// on; 0 when the run resumed later and did not see every level.
int8_t GenerateGlobalRegister(TChessProblem& problem, GeneratorProgressCallback progress, uint64_t threads,
                              const std::function<void()>& levelsStart = {}, uint16_t* longestMate = nullptr);

// The path of a start position with a pawn on its promotion square, which
// the generator does not handle: the error list emptied, the loaded
// registers unloaded, the root's heuristics cleared. Always 0 (failure).
int8_t ResetGeneratorState(TChessProblem& problem);

// From how many men (kings included) a type is generated in the bit form,
// which keeps two status bits per index in memory and the values on disk
// (default 6; the five-man type "PPp" always). Lower it for a machine short
// of memory.
void SetBitFormFromMen(uint8_t men);
uint8_t GetBitFormFromMen();

