#include "registers/board_text.h"

#include <cstring>

#include "chess/board/fen.h"
// Calls up: the pending mark of the result files is kept on the problem.
#include "problems/problem.h"

std::string PlacementText(const uint8_t* board) {
    TChessboard node{};
    std::memcpy(node.m_aBoard, board, 64);
    char buffer[kFenBufferSize];
    return ToFEN(node, buffer, true);
}

void MarkResultFilesPending(TChessProblem* problem) {
    if (problem) problem->m_bResultFilesPending.store(1, std::memory_order_relaxed);
}
