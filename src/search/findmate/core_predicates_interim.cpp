#include "search/findmate/core_predicates_interim.h"

#include "chess/predicates/short_mate.h"
#include "chess/queries/captures.h"

bool IsMateInFour(TChessboard& node) {
    return IsShortMate(node) != 0;
}

uint8_t GetLossOfLastMovedWhitePiece(TChessboard& node, int) {
    const int to = node.m_LastMove.to;
    if (to > 63 || node.m_LastMove.IsNull()) return 0;
    const uint8_t code = node.m_aBoard[to];
    if (!IsWhitePiece(code) || code == WK) return 0;
    return IsCapturableByBlack(node, to) ? PieceValue(code) : 0;
}
