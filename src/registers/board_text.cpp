#include "registers/board_text.h"

#include "chess/board.h"

std::string PlacementText(const uint8_t* board) {
    std::string text;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            uint8_t code = board[rank * 8 + file];
            if (code == EMPTY) {
                ++empty;
                continue;
            }
            if (empty) text += char('0' + empty);
            empty = 0;
            text += g_aCodeToLetter[code];
        }
        if (empty) text += char('0' + empty);
        if (rank) text += '/';
    }
    return text;
}

std::string PositionIdentityText(const uint8_t* board) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 64; ++i) {
        text += digits[board[i] >> 4];
        text += digits[board[i] & 15];
    }
    return text;
}

std::string PositionsFileName(const std::string& identity) { return "SolvedProblemsDB/" + identity + ".cspdb"; }

std::string ResultFileName(const std::string& identity) { return "SolvedProblemsDB/" + identity + ".cpdb"; }

void MarkResultFilesPending(TChessProblem*) {}
