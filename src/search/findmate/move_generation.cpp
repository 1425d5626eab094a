#include "search/findmate/move_generation.h"

#include "chess/movegen/evasions.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"

namespace findmate {

uint8_t GenerateAllWhiteMoves(const TChessboard& node, TMove* moves) {
    if (node.m_chWhiteCheck != -1) return GenerateWhiteEvasions(node, moves);
    uint8_t n = 0;
    for (int s = 0; s < 64; ++s)
        if (IsWhitePiece(node.m_aBoard[s])) n = uint8_t(n + GenerateWhitePieceMoves(node, s, moves + n));
    return n;
}

uint8_t GenerateAllBlackMoves(const TChessboard& node, TMove* moves) {
    if (node.m_chBlackCheck != -1) return GenerateBlackEvasions(node, moves);
    uint8_t n = 0;
    for (int s = 0; s < 64; ++s)
        if (IsBlackPiece(node.m_aBoard[s])) n = uint8_t(n + GenerateBlackPieceMoves(node, s, moves + n));
    return n;
}

} // namespace findmate
