// interim: stand-ins for the move-text, last-move-text and checkmate routines
// until the kernel provides them (this file goes then).
#include <cstring>

#include "chess/checkmate.h"
#include "chess/last_move_text.h"
#include "chess/move_text.h"

TChessboard* MakeMove(TChessboard* node, const std::string& text, TMoveTextCallback callback) {
    return nullptr;
}

void GetLastMoveNotation(const TChessboard& node, char* buffer) {
    if (!node.m_pPrev) {
        buffer[0] = 0;
        return;
    }
    LastMoveToText(node, buffer);
}

uint8_t IsCheckmate(TChessboard* node, bool withKind) {
    return 0;
}
