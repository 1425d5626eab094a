#include "registers/board_text.h"

#include <cstring>

#include "chess/board/fen.h"

std::string PlacementText(const uint8_t* board) {
    TChessboard node{};
    std::memcpy(node.m_aBoard, board, 64);
    char buffer[kFenBufferSize];
    return ToFEN(node, buffer, true);
}

void MarkResultFilesPending(TChessProblem*) {}
