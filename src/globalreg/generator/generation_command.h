// The generation command of the window without the window: the checks of
// the start position, the worker count, the run and its closing texts.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "chess/board/board.h"
#include "globalreg/generator/generator_loop.h"

class TChessProblem;

// The square of the only pawn standing on its promotion rank (a black pawn
// on rank 1, a white pawn on rank 8); 64 when there are two or more, 255
// when there is none.
uint8_t FindPawnOnPromotionRank(const TChessboard& board);

// What the window adds to a run: the workers per level, and its busy state
// (the solving mark, the busy indicator, the clock, the heuristics request),
// entered once the position is accepted and left when the run has ended.
struct TGenerationCommandHooks {
    uint64_t m_nThreads = 1;
    std::function<void(TChessProblem& problem)> m_pfnEnter;
    std::function<void(TChessProblem& problem)> m_pfnLeave;
    // Called once the generator's questions are answered and its levels are
    // about to run: the time before it is the user's, not the generation's.
    std::function<void(TChessProblem& problem)> m_pfnLevelsStart;
};

// Generates the register of the type of the problem's start position, with
// that type pinned in the register list for the run. Returns the
// generator's result, or 0 when the position is refused (after its
// information box); `statusText` gets "" after "Success", else "Failure" or
// "Cancelled" in the user's language, the status line the window shows.
int8_t RunGenerationCommand(TChessProblem& problem, GeneratorProgressCallback progress, std::string& statusText,
                            const TGenerationCommandHooks& hooks = {});
