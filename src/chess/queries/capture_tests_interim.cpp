#include "chess/queries/capture_tests_interim.h"

#include "chess/movegen/legality.h"
#include "chess/queries/captures.h"

uint8_t FindWhiteCapturesOnSquare(TChessboard& node, int file, int rank, uint8_t* out) {
    TMove moves[32];
    uint8_t n = GenerateWhiteCapturesOnSquare(node, moves, rank * 8 + file);
    n = FilterLegalWhiteMoves(node, moves, n);
    uint8_t count = 0;
    for (uint8_t i = 0; i < n; ++i) {
        bool listed = false;
        for (uint8_t k = 0; k < count && !listed; ++k)
            listed = out[k] == moves[i].from;
        if (!listed) out[count++] = moves[i].from;
    }
    return count;
}

bool IsMovedBlackPieceEnPrise(TChessboard& node) {
    const int to = node.m_LastMove.to;
    if (to > 63 || node.m_LastMove.IsNull() || !IsBlackPiece(node.m_aBoard[to])) return false;
    return CanWhiteCaptureOn(node, to & 7, to >> 3);
}
