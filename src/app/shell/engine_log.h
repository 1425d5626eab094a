// The program log's line for a finished or stopped solve.
#pragma once
#include <string>

#include "chess/board/board.h"

namespace shell {

constexpr const char* kEngineCompleted = "Engine has completed: %s";
constexpr const char* kEngineStopped = "Engine stopped: %s";

// "<FEN> #<moves>[ (AllSolutions) ]: " + format, with the result text as its argument.
void LogEngineResult(const TChessboard& board, const char* format, const std::string& result,
                     bool allSolutions);

} // namespace shell
