#include "search/heuristics/special_needs_interim.h"

#include "chess/board/lines.h"
#include "chess/movegen/movegen_white.h"

bool CanWhitePieceMoveToSquare(const TChessboard& node, int file, int rank, uint8_t* out) {
    const int target = SquareOf(file, rank);
    TMove moves[64];
    for (int s = 0; s < 64; ++s) {
        const uint8_t piece = node.m_aBoard[s];
        if (!IsWhitePiece(piece) || piece == WK) continue;
        const uint8_t n = GenerateWhitePieceMoves(node, s, moves);
        for (uint8_t i = 0; i < n; ++i) {
            if (moves[i].to != target) continue;
            if (MoveExposesWhiteKing(node, FileOf(s), RankOf(s), file, rank)) break;
            if (out) *out = uint8_t(s);
            return true;
        }
    }
    return false;
}
