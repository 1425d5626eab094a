#include "app/shell/engine_log.h"

#include "chess/board/fen.h"
#include "platform/program_log.h"

namespace shell {

void LogEngineResult(const TChessboard& board, const char* format, const std::string& result,
                     bool allSolutions) {
    char buffer[kFenBufferSize];
    std::string line = ToFEN(board, buffer, false, 1);
    line += " #" + std::to_string(board.m_nPlies / 2 + 1);
    if (allSolutions) line += " (AllSolutions) ";
    line += ": ";
    line += format;
    platform::WriteGuiLog(line.c_str(), result.c_str());
}

} // namespace shell
